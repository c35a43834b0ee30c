#pragma once
// Where an image's resolution comes from: a part of its file, nothing (the
// resolution is the one assumed for files that state none) or a calibration
// made by the user on a line of known length.

#include "platform/String.h"

enum class ResolutionSource {
    TiffTags,           // the TIFF resolution tags
    BmpPixelsPerMetre,  // a BMP's pixels per metre
    Jfif,               // a JPEG's JFIF density
    Exif,               // a JPEG's EXIF resolution
    Assumed,            // the file states none: 72 dpi assumed
    Calibration,        // set by calibrating on a distance line
};

// Short Japanese name of the source for the measurement table.
CString ResolutionSourceText(ResolutionSource source);

// The unit pane of the image window's status bar: "単位：" and the unit name,
// then the source in full-width brackets: the file's dpi ("（400 dpi）", or
// "（300×200 dpi）" for unequal axes), "（解像度不明 72 dpi）" or "（校正済）".
// unit is the display unit's name; dpiX and dpiY the resolution of the file.
CString UnitPaneText(const CString& unit, ResolutionSource source, int dpiX, int dpiY);

// Shown once when an image whose file states no resolution is opened.
constexpr const char kAssumedResolutionNotice[] =
    "この画像には解像度の記録がありません。校正するまで長さは72 dpiとして計算されます。";
