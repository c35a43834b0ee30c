#pragma once
// Private: the drawing of a device context on its surface, for CDC. Each
// call is one primitive in the device context's pixels with its attributes;
// where a memory frame's pixels are at hand, one-pixel lines, solid fills
// and opaque texts are written into them directly.

#include <string>

#include "platform/Handles.h"
#include "platform/String.h"
#include "platform/Types.h"

namespace platform_qt {

// Device pixels per client pixel of what the device context draws on.
double DeviceRatioOf(HDC h);

// Ends a memory DC's own painter so that its pixels can be read or replaced.
void EndPainting(HDC h);

// The segments of a polyline with the DC's pen: each covers its first point
// and leaves out its last.
void StrokePolyline(HDC h, const POINT* points, int count);
// One such segment; apart from the polyline, so that the line drawing of the
// pen can be compiled for exactly two points.
void StrokeLine(HDC h, POINT from, POINT to);

// The device contexts' one font: the advance of a UTF-8 text, and the height
// of a line, in pixels.
int TextWidth(const std::string& utf8);
int TextHeight();
// Text with its top-left corner at (x, y), on its background cell when the
// background mode is opaque.
void DrawTextAt(HDC h, int x, int y, const CString& text);
// The same, width pixels wide, clipped to clip.
void DrawTextClipped(HDC h, int x, int y, const std::string& utf8, int width, const RECT& clip);

void FillSolid(HDC h, const RECT& rc, COLORREF cr);
// Inverts every second pixel of the rectangle's border.
void InvertFocusPixels(HDC h, const RECT& rc);
// CLR_INVALID where the pixel is outside the surface or out of reach.
COLORREF SetPixelAt(HDC h, int x, int y, COLORREF cr);
COLORREF PixelAt(HDC h, int x, int y);
// Copies a memory DC's pixels; false where there is nothing to copy or draw on.
bool CopyPixels(HDC target, int x, int y, int width, int height, HDC source, int xSource,
                int ySource);
bool DrawIconAt(HDC h, int x, int y, HICON icon);

}  // namespace platform_qt
