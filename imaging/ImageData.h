#pragma once
// The decoded pixels of one file with their pyramid and resolution. Immutable
// once built, so that several image objects (a window and its loupe) can share
// one decode.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/PixelLevel.h"

class CImageData {
public:
    std::string format;  // "tiff", "bmp" or "jpeg"
    int dpiX = 72;
    int dpiY = 72;
    // levels[0] is the image as decoded; levels[k] is halved k times
    // (grey for bilevel images).
    std::vector<CPixelLevel> levels;

    // Keeps the memory behind levels alive.
    std::vector<std::shared_ptr<void>> owners;

    const CPixelLevel& Full() const { return levels.front(); }
    // Bytes held by the pixels of every level.
    std::uint64_t PixelBytes() const;
};
