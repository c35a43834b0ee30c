#pragma once
// Private: what an HDC stands for. A device context draws through a QPainter:
// the paint event's painter for a paint DC, or its own painter on the selected
// bitmap for a memory DC, opened on first use and ended when the bitmap is
// deselected (or its pixels are shared and about to be reached directly). A window DC outside
// painting has no surface (Qt paints widgets only in their paint events): it serves to make
// compatible memory DCs and bitmaps, and its drawing calls do nothing.
//
// The attributes and the selected objects are plain data here; the painters
// are the Qt side's (platform/qt/DcPainting.h).

#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/DC.h"
#include "platform/Pen.h"

struct BitmapData;

namespace platform_qt {
struct DcPainters;
}

struct DcAttributes {
    CPen* pPen = nullptr;  // returned by SelectObject; never dereferenced
    int nPenStyle = PS_SOLID;
    int nPenWidth = 1;
    COLORREF crPen = RGB(0, 0, 0);
    CBrush* pBrush = nullptr;
    bool bBrushNull = false;
    COLORREF crBrush = RGB(255, 255, 255);
    COLORREF crText = RGB(0, 0, 0);
    COLORREF crBk = RGB(255, 255, 255);
    int nBkMode = OPAQUE;
    POINT pos;  // current position of MoveTo / LineTo
};

struct HDC__ {
    enum class Kind { Memory, Paint, Window };

    explicit HDC__(Kind k);
    ~HDC__();
    HDC__(const HDC__&) = delete;
    HDC__& operator=(const HDC__&) = delete;

    Kind kind;
    // Window DC: device pixels per client pixel of the window's screen.
    double windowRatio = 1.0;
    // What a fresh device context has selected: a black pen and a white brush.
    CPen stockPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush stockBrush{RGB(255, 255, 255)};
    DcAttributes attr;
    std::vector<DcAttributes> saved;

    // Memory DC: the selected bitmap. The initial one is owned here.
    CBitmap initialBitmap;
    CBitmap* pBitmap = nullptr;
    std::shared_ptr<BitmapData> bitmap;

    // The CDC that FromHandle hands out when no CDC owns this handle.
    CDC* pOwner = nullptr;
    std::unique_ptr<CDC> pTemporary;

    std::unique_ptr<platform_qt::DcPainters> painters;
};

// Creates a window DC without a surface, for a screen of this device pixel ratio.
HDC CreateWindowDCHandle(double ratio = 1.0);
// Deletes a handle made by CreateWindowDCHandle or CreatePaintDCHandle.
void DeleteDCHandle(HDC hDC);
