#pragma once
// The drawing core: stretches a rectangle of image pixels onto a rectangle of
// a pixel buffer. Shrinking reads one pyramid level, the coarsest whose pixels
// are no larger than a destination pixel (for colour, the one nearest a
// destination pixel in size), and each destination pixel is the box of 2 × 2
// of its pixels from the one under its top-left corner; enlarging shows each
// image pixel as a sharp block.

#include "imaging/ImageData.h"
#include "platform/PixelBuffer.h"
#include "platform/Types.h"

// dst in buffer pixels (clipped to the buffer here), src in image pixels from
// the top-left corner. Destination pixel (x, y) shows the image from
// src.left + (x − dst.left) × src width ÷ dst width, as the window maps it;
// destination pixels whose source lies outside the image stay untouched.
void RenderImage(const CImageData& image, PixelBuffer& buffer, const RECT& dst, const RECT& src);
