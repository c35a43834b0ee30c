#pragma once
// Private: the pictures behind an HICON, and their form for Qt windows.

#include <QIcon>
#include <QImage>

#include "platform/Icon.h"

struct HICON__ {
    QImage large;  // 32 x 32, or the largest picture of the id
    QImage small;  // 16 x 16, or the large one when the id has no small picture
};

// Both sizes as one QIcon, for window and tray icons; empty for a null handle.
QIcon ToQIcon(HICON hIcon);
