#pragma once
// The decoders behind CImage::Load. Each fills level 0 of out, its format and
// its resolution, and refuses an image whose pixels, kept compact, would take
// more than maxPixelBytes.

#include <cstdint>

#include "imaging/ImageData.h"
#include "imaging/LoadError.h"

enum class FileFormat { Unknown, Tiff, Bmp, Jpeg };

// The format by the first bytes of the file.
FileFormat SniffFormat(const unsigned char* head, std::size_t length);

LoadError DecodeJpeg(const char* path, std::uint64_t maxPixelBytes, CImageData& out);
// TIFF and BMP, through Qt's readers.
LoadError DecodeTiffOrBmp(const char* path, FileFormat format, std::uint64_t maxPixelBytes,
                          CImageData& out);

// Any TIFF that libtiff can read, as 32-bit colour: the fallback where Qt's
// TIFF reader gives up.
LoadError DecodeTiffAsColour(const char* path, std::uint64_t maxPixelBytes, CImageData& out);

// Bytes of a compact level: rows padded to 4 bytes; saturates instead of overflowing.
std::uint64_t CompactBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel);
