#pragma once
// The decoded pixels of one file with their pyramid and resolution. Immutable
// once built, so that several image objects (a window and its loupe) can share
// one decode.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/ImageInfo.h"
#include "imaging/PixelLevel.h"

class CImageData {
public:
    std::string format;  // "tiff", "bmp" or "jpeg"
    int dpiX = 72;
    int dpiY = 72;
    CImageInfo::Source dpiSource = CImageInfo::Source::None;
    // levels[0] is the image as decoded (for a preview, already reduced),
    // then the pyramid, each level half
    // the one before down to 1 × 1. A bilevel image has no level halved once:
    // its first grey level is quartered (shift 2), and drawing at the zooms
    // in between averages the bits of level 0.
    std::vector<CPixelLevel> levels;

    // Keeps the memory behind levels alive.
    std::vector<std::shared_ptr<void>> owners;

    // The image's size in pixels where levels[0] is not the image in full
    // but a preview of it (levels[0].shift above 0); 0 otherwise.
    int width = 0;
    int height = 0;

    const CPixelLevel& Full() const { return levels.front(); }
    int Width() const { return width > 0 ? width : levels.front().width; }
    int Height() const { return height > 0 ? height : levels.front().height; }
    // Bytes held by the pixels of every level.
    std::uint64_t PixelBytes() const;
};
