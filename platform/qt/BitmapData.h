#pragma once
// Private: the pixels of a CBitmap, shared with the device contexts it is selected into.

#include <QImage>

struct BitmapData {
    QImage image;  // Format_RGB32
};
