#pragma once
// The pyramid of reduced levels that shrinking draws from. Each level averages
// 2 × 2 pixels of the one before (box filter). A bilevel image skips the level
// halved once, which as 8-bit grey would take twice the bits themselves: its
// first level is 8-bit grey quartered, each pixel the share of set bits in a
// block of 4 × 4.

#include <cstdint>
#include <memory>

#include "imaging/ImageData.h"

// Threads a load may run: the CPUs this process may run on, at most
// kMaxLoadThreads.
constexpr int kMaxLoadThreads = 8;
int LoadThreads();

// Appends levels to data until the smallest is 1 × 1. Uses up to `threads`
// threads; false when memory ran out (data then keeps level 0 only).
bool BuildPyramid(CImageData& data, int threads);

// A decoder may halve rows while they are still in the cache: the level
// halved once from a grey or colour level `in`, its pixels allocated (false
// when memory ran out), and rows [begin, end) of it made from the rows of `in`
// they cover (2y and 2y + 1, the last row of an odd height twice).
// BuildPyramid then goes on from there.
bool NewHalvedLevel(const CPixelLevel& in, CPixelLevel& out, std::shared_ptr<std::uint8_t>& pixels);
void HalveRows(const CPixelLevel& in, const CPixelLevel& out, std::uint8_t* pixels, int begin,
               int end);

// Bytes of the levels BuildPyramid appends to a level 0 of this size and kind;
// saturates instead of overflowing.
std::uint64_t PyramidBytes(std::uint64_t width, std::uint64_t height, PixelKind kind);

// Pixels along one axis of a level halved once more from one of `extent`.
inline int HalvedExtent(int extent) {
    return (extent + 1) / 2;
}
