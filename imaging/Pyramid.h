#pragma once
// The pyramid of halved levels that shrinking draws from. Each level averages
// 2 × 2 pixels of the one before (box filter); the first level of a bilevel
// image is built straight from its bits as 8-bit grey.

#include "imaging/ImageData.h"

// Appends levels to data until the smallest is 1 × 1. Uses up to `threads`
// threads; false when memory ran out (data then keeps level 0 only).
bool BuildPyramid(CImageData& data, int threads);
