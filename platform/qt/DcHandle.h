#pragma once
// Private: what an HDC stands for. A device context draws through a QPainter:
// the paint event's painter for a paint DC, or its own painter on the selected
// bitmap for a memory DC, opened on first use and ended when the bitmap is
// deselected (or its pixels are shared and about to be reached directly). A window DC outside
// painting has no surface (Qt paints widgets only in their paint events): it serves to make
// compatible memory DCs and bitmaps, and its drawing calls do nothing.

#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/DC.h"
#include "platform/Pen.h"
#include "platform/qt/BitmapData.h"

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
    QPoint pos;  // current position of MoveTo / LineTo
};

struct HDC__ {
    enum class Kind { Memory, Paint, Window };

    explicit HDC__(Kind k);
    ~HDC__();

    Kind kind;
    // What a fresh device context has selected: a black pen and a white brush.
    CPen stockPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush stockBrush{RGB(255, 255, 255)};
    DcAttributes attr;
    std::vector<DcAttributes> saved;

    // Memory DC: the selected bitmap. The initial one is owned here.
    CBitmap initialBitmap;
    CBitmap* pBitmap = nullptr;
    std::shared_ptr<BitmapData> bitmap;

    // Paint DC: the painter of the current paint event, owned by the window.
    QPainter* pExternalPainter = nullptr;

    // The CDC that FromHandle hands out when no CDC owns this handle.
    CDC* pOwner = nullptr;
    std::unique_ptr<CDC> pTemporary;

    // The painter to draw with; null where there is nothing to draw on.
    QPainter* Painter();
    // Ends the memory DC's own painter so that its pixels can be read or replaced.
    void EndPainting();
    // The selected bitmap's image for direct pixel access, which may mix with
    // the painter's drawing; null if none.
    QImage* Image();

private:
    std::unique_ptr<QPainter> m_pPainter;
};

// Creates a paint DC over a painter that the caller keeps open while the DC lives.
HDC CreatePaintDCHandle(QPainter* pPainter);
// Creates a window DC without a surface.
HDC CreateWindowDCHandle();
// Deletes a handle made by one of the two above.
void DeleteDCHandle(HDC hDC);
