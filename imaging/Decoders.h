#pragma once
// The decoders behind CImage::Load. Each fills level 0 of out, its format and
// its resolution, and refuses, from the sizes the file declares, an image
// whose decode would hold more at its peak (the decoder's buffers, the kept
// pixels and their pyramid) than the limits admit.

#include <cstdint>

#include "imaging/ImageData.h"
#include "imaging/ImageFile.h"
#include "imaging/LoadError.h"
#include "imaging/LoadLimits.h"

class CTiffLayout;

enum class FileFormat { Unknown, Tiff, Bmp, Jpeg };

// The format by the first bytes of the file.
FileFormat SniffFormat(const unsigned char* head, std::size_t length);

LoadError DecodeJpeg(const CImageFile& file, const CLoadLimits& limits, CImageData& out);
// A JPEG at 1 / 2^kJpegPreviewShift of its size, for a first look: level 0
// of out is of that shift, and out's width and height are the image's.
constexpr int kJpegPreviewShift = 3;
LoadError DecodeJpegPreview(const CImageFile& file, const CLoadLimits& limits, CImageData& out);
// The size a JPEG's header declares; false when it cannot be read.
bool ReadJpegSize(const CImageFile& file, std::uint64_t& width, std::uint64_t& height);
// TIFF and BMP, through Qt's readers.
LoadError DecodeTiff(const CImageFile& file, const CLoadLimits& limits, CImageData& out);
LoadError DecodeBmp(const CImageFile& file, const CLoadLimits& limits, CImageData& out);

// Any TIFF that libtiff can read, as 32-bit colour: the fallback where Qt's
// TIFF reader gives up.
LoadError DecodeTiffAsColour(const CImageFile& file, const CTiffLayout& layout,
                             const CLoadLimits& limits, CImageData& out);

// An 8-bit grey TIFF of many strips (CTiffLayout::HasParallelGreyStrips),
// its strips decoded on several threads.
LoadError DecodeTiffStrips(const CImageFile& file, const CTiffLayout& layout,
                           const CLoadLimits& limits, CImageData& out);

// Bytes of a compact level: rows padded to 4 bytes; saturates instead of overflowing.
std::uint64_t CompactBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel);
