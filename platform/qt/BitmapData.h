#pragma once
// Private: the pixels of a CBitmap, shared with the device contexts it is selected into.

#include <QImage>

struct BitmapData {
    QImage image;  // Format_RGB32; device pixels, carrying their device pixel ratio
    // The size in client pixels: the image's own size divided by the ratio
    // and rounded up may differ by one at a ratio like 1.5.
    int width = 0;
    int height = 0;
};
