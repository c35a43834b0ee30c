#pragma once
// Private: the registered pictures as images.

#include <QImage>

#include "platform/Types.h"

// The largest picture of an id as Format_RGB32 (transparent XPM pixels become
// the button face); a null image for an unknown id.
QImage LoadPicture(UINT nID);

// Maps the three grey tones of a picture to the 3-D system colours in place
// (the LR_LOADMAP3DCOLORS load).
void Map3DColors(QImage& image);
