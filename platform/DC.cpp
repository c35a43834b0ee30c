// CDC over QPainter. Every primitive sets the painter's pen or brush from the
// DC's attributes just before drawing, so the attributes stay plain values
// that SaveDC can copy and a deleted CPen can never be reached through.
// In a memory frame, whose pixels are at hand, one-pixel lines, solid fills
// and opaque texts are written into the pixels directly: the image window
// draws hundreds of them on every pointer move, and the painter's setup for
// each costs more than the pixels themselves.

#include "platform/DC.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/System.h"
#include "platform/qt/DcHandle.h"
#include "platform/qt/IconData.h"
#include "platform/qt/LineRaster.h"
#include "platform/qt/TextCache.h"

namespace {

QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

COLORREF FromQRgb(QRgb rgb) {
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QRect ToQRect(const RECT& rc) {
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

TextCache& Texts() {
    return TextCache::Shared();
}

QRgb ToQRgb(COLORREF cr) {
    return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// A pen wider than one pixel, drawn by the painter's stroker.
QPen ToQPen(int nStyle, int nWidth, COLORREF cr) {
    QPen pen(ToQColor(cr));
    pen.setWidth(nWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (nStyle == PS_DASH) {
        pen.setDashPattern({18, 6});
    } else if (nStyle == PS_DOT) {
        pen.setDashPattern({3, 3});
    }
    return pen;
}

std::string ToStdString(const CString& s) {
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

QString ToQString(const CString& s) {
    return QString::fromUtf8(s.GetString(), s.GetLength());
}

}  // namespace

CDC::CDC() = default;

CDC::~CDC() {
    if (m_bOwnsHandle) {
        DeleteDC();
    } else if (m_hDC && m_hDC->pOwner == this) {
        m_hDC->pOwner = nullptr;
    }
}

CDC* CDC::FromHandle(HDC hDC) {
    if (!hDC) {
        return nullptr;
    }
    if (hDC->pOwner) {
        return hDC->pOwner;
    }
    if (!hDC->pTemporary) {
        hDC->pTemporary = std::make_unique<CDC>();
        hDC->pTemporary->m_hDC = hDC;
    }
    return hDC->pTemporary.get();
}

bool CDC::Attach(HDC hDC) {
    if (m_hDC || !hDC) {
        return false;
    }
    m_hDC = hDC;
    if (!hDC->pOwner) {
        hDC->pOwner = this;
    }
    m_bOwnsHandle = false;
    return true;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h && h->pOwner == this) {
        h->pOwner = nullptr;
    }
    m_hDC = nullptr;
    m_bOwnsHandle = false;
    return h;
}

void CDC::AttachOwned(HDC hDC) {
    if (m_bOwnsHandle) {
        DeleteDC();
    }
    m_hDC = hDC;
    m_bOwnsHandle = hDC != nullptr;
    if (hDC) {
        hDC->pOwner = this;
    }
}

bool CDC::CreateCompatibleDC(CDC* /*pDC*/) {
    if (m_hDC) {
        return false;
    }
    m_hDC = new HDC__(HDC__::Kind::Memory);
    m_hDC->pOwner = this;
    m_bOwnsHandle = true;
    return true;
}

bool CDC::DeleteDC() {
    if (!m_hDC || !m_bOwnsHandle) {
        return false;
    }
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_bOwnsHandle = false;
    DeleteDCHandle(h);
    return true;
}

CPen* CDC::SelectObject(CPen* pPen) {
    if (!m_hDC || !pPen || !pPen->IsCreated()) {
        return nullptr;
    }
    DcAttributes& a = m_hDC->attr;
    CPen* previous = a.pPen;
    a.pPen = pPen;
    a.nPenStyle = pPen->GetStyle();
    a.nPenWidth = pPen->GetWidth();
    a.crPen = pPen->GetColor();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (!m_hDC || !pBrush || !pBrush->IsCreated()) {
        return nullptr;
    }
    DcAttributes& a = m_hDC->attr;
    CBrush* previous = a.pBrush;
    a.pBrush = pBrush;
    a.bBrushNull = pBrush->IsNull();
    a.crBrush = pBrush->GetColor();
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (!m_hDC || m_hDC->kind != HDC__::Kind::Memory || !pBitmap || !pBitmap->IsCreated()) {
        return nullptr;
    }
    m_hDC->EndPainting();
    CBitmap* previous = m_hDC->pBitmap;
    m_hDC->pBitmap = pBitmap;
    m_hDC->bitmap = pBitmap->Data();
    return previous;
}

int CDC::SaveDC() {
    if (!m_hDC) {
        return 0;
    }
    m_hDC->saved.push_back(m_hDC->attr);
    return static_cast<int>(m_hDC->saved.size());
}

bool CDC::RestoreDC(int nSavedDC) {
    if (!m_hDC || m_hDC->saved.empty()) {
        return false;
    }
    auto& saved = m_hDC->saved;
    int level = nSavedDC < 0 ? static_cast<int>(saved.size()) + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > static_cast<int>(saved.size())) {
        return false;
    }
    m_hDC->attr = saved[static_cast<size_t>(level - 1)];
    saved.resize(static_cast<size_t>(level - 1));
    return true;
}

COLORREF CDC::SetTextColor(COLORREF cr) {
    if (!m_hDC) {
        return CLR_INVALID;
    }
    return std::exchange(m_hDC->attr.crText, cr);
}

COLORREF CDC::GetTextColor() const {
    return m_hDC ? m_hDC->attr.crText : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF cr) {
    if (!m_hDC) {
        return CLR_INVALID;
    }
    return std::exchange(m_hDC->attr.crBk, cr);
}

COLORREF CDC::GetBkColor() const {
    return m_hDC ? m_hDC->attr.crBk : CLR_INVALID;
}

int CDC::SetBkMode(int nMode) {
    if (!m_hDC || (nMode != TRANSPARENT && nMode != OPAQUE)) {
        return 0;
    }
    return std::exchange(m_hDC->attr.nBkMode, nMode);
}

int CDC::GetBkMode() const {
    return m_hDC ? m_hDC->attr.nBkMode : 0;
}

CPoint CDC::MoveTo(int x, int y) {
    if (!m_hDC) {
        return CPoint();
    }
    QPoint previous = std::exchange(m_hDC->attr.pos, QPoint(x, y));
    return CPoint(previous.x(), previous.y());
}

CPoint CDC::GetCurrentPosition() const {
    return m_hDC ? CPoint(m_hDC->attr.pos.x(), m_hDC->attr.pos.y()) : CPoint();
}

namespace {

// How a one-pixel pen colours the steps of a line, counted from its first
// point: a dash is 18 on and 6 off, a dot 3 on and 3 off; off steps take the
// background colour when it is opaque and keep what was there otherwise.
struct OnePixelPen {
    QRgb on = 0;
    QRgb off = 0;
    bool paintsOff = false;
    int onSteps = 0;
    int period = 0;  // 0: solid
};

OnePixelPen OnePixelPenOf(const DcAttributes& a) {
    OnePixelPen pen;
    pen.on = ToQRgb(a.crPen);
    pen.off = ToQRgb(a.crBk);
    if (a.nPenStyle == PS_DASH || a.nPenStyle == PS_DOT) {
        pen.onSteps = a.nPenStyle == PS_DASH ? 18 : 3;
        pen.period = pen.onSteps + (a.nPenStyle == PS_DASH ? 6 : 3);
        pen.paintsOff = a.nBkMode == OPAQUE;
    }
    return pen;
}

// Visits every pixel of the polyline inside clip (device pixels) with the
// colour it takes; the dash pattern runs on across the corners.
template <typename Visit>
void ForEachPolylinePixel(const QPoint* points, int count, const QRect& clip,
                          const OnePixelPen& pen, Visit visit) {
    if (pen.period == 0) {
        for (int k = 0; k + 1 < count; ++k) {
            RasteriseLine(points[k], points[k + 1], clip,
                          [&](int x, int y, std::int64_t) { visit(x, y, pen.on); });
        }
        return;
    }
    std::int64_t phase = 0;
    for (int k = 0; k + 1 < count; ++k) {
        // The place in the pattern, counted on from one pixel to the next and
        // found afresh (a division) only where the clip skipped steps.
        std::int64_t next = -1;
        int place = 0;
        auto placeOf = [&](std::int64_t i) {
            place = i == next ? (place + 1 == pen.period ? 0 : place + 1)
                              : static_cast<int>((phase + i) % pen.period);
            next = i + 1;
            return place;
        };
        const std::int64_t steps =
            RasteriseLine(points[k], points[k + 1], clip, [&](int x, int y, std::int64_t i) {
                if (placeOf(i) < pen.onSteps) {
                    visit(x, y, pen.on);
                } else if (pen.paintsOff) {
                    visit(x, y, pen.off);
                }
            });
        phase = (phase + steps) % pen.period;
    }
}

// The bitmap of a memory DC that drawing may write straight into: one whose
// pixels are 32-bit words 0xAARRGGBB.
QImage* DirectPixels(HDC h) {
    QImage* image = h->kind == HDC__::Kind::Memory ? h->Image() : nullptr;
    if (!image || image->isNull()) {
        return nullptr;
    }
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return image;
        default:
            return nullptr;
    }
}

void StrokeIntoPixels(QImage& image, const QPoint* points, int count, const OnePixelPen& pen) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    ForEachPolylinePixel(points, count, image.rect(), pen, [&](int x, int y, QRgb rgb) {
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
    });
}

// The same pixels through a painter whose pixels are out of reach: gathered
// per colour and set as points, which the painter does not smooth or extend.
void StrokeThroughPainter(QPainter& p, const QPoint* points, int count, const OnePixelPen& pen) {
    const QPaintDevice* device = p.device();
    QRect clip = device ? QRect(0, 0, device->width(), device->height()) : QRect();
    if (p.hasClipping()) {
        clip &= p.clipBoundingRect().toAlignedRect();
    }
    std::vector<QPoint> on;
    std::vector<QPoint> off;
    ForEachPolylinePixel(points, count, clip, pen, [&](int x, int y, QRgb rgb) {
        (rgb == pen.on ? on : off).emplace_back(x, y);
    });
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor::fromRgb(pen.off), 0));
    p.drawPoints(off.data(), static_cast<int>(off.size()));
    p.setPen(QPen(QColor::fromRgb(pen.on), 0));
    p.drawPoints(on.data(), static_cast<int>(on.size()));
    p.restore();
}

// Wide pens keep the painter's stroker, with round ends and mitred corners.
void StrokeWide(QPainter& p, const QPoint* points, int count, const DcAttributes& a) {
    p.setBrush(Qt::NoBrush);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (a.nPenStyle != PS_SOLID && a.nBkMode == OPAQUE) {
        p.setPen(ToQPen(PS_SOLID, a.nPenWidth, a.crBk));
        p.drawPolyline(points, count);
    }
    p.setPen(ToQPen(a.nPenStyle, a.nPenWidth, a.crPen));
    p.drawPolyline(points, count);
}

// Draws the segments of a polyline with the DC's pen. One-pixel pens are
// rasterised here, so that every segment covers its first point and leaves
// out its last in every direction, on every kind of device context.
void StrokePolyline(HDC h, const QPoint* points, int count) {
    const DcAttributes& a = h->attr;
    if (a.nPenStyle == PS_NULL || count < 2) {
        return;
    }
    if (a.nPenWidth <= 1) {
        if (QImage* image = DirectPixels(h)) {
            StrokeIntoPixels(*image, points, count, OnePixelPenOf(a));
            return;
        }
    }
    QPainter* p = h->Painter();
    if (!p) {
        return;
    }
    if (a.nPenWidth <= 1) {
        StrokeThroughPainter(*p, points, count, OnePixelPenOf(a));
    } else {
        StrokeWide(*p, points, count, a);
    }
}

}  // namespace

bool CDC::LineTo(int x, int y) {
    if (!m_hDC) {
        return false;
    }
    QPoint points[2] = {m_hDC->attr.pos, QPoint(x, y)};
    StrokePolyline(m_hDC, points, 2);
    m_hDC->attr.pos = points[1];
    return true;
}

bool CDC::Polyline(const POINT* pPoints, int nCount) {
    if (!m_hDC || !pPoints || nCount < 2) {
        return false;
    }
    // Polylines are short (markers, ruler bodies): a small local copy is cheap.
    QPoint local[16];
    std::vector<QPoint> heap;
    QPoint* points = local;
    if (nCount > 16) {
        heap.resize(static_cast<size_t>(nCount));
        points = heap.data();
    }
    for (int i = 0; i < nCount; ++i) {
        points[i] = QPoint(pPoints[i].x, pPoints[i].y);
    }
    StrokePolyline(m_hDC, points, nCount);
    return true;
}

CSize CDC::GetTextExtent(const CString& str) const {
    return CSize(Texts().Width(ToStdString(str)), Texts().Height());
}

namespace {

// Text with its top-left corner at (x, y), on its background cell when opaque.
void DrawTextAt(HDC h, int x, int y, const QString& text, int width) {
    QPainter* p = h->Painter();
    if (!p) {
        return;
    }
    const DcAttributes& a = h->attr;
    const QRgb bk = ToQRgb(a.crBk);
    Texts().DrawInPlace(*p, x, y, text, width, ToQRgb(a.crText),
                        a.nBkMode == OPAQUE ? &bk : nullptr);
}

// Copies a cell into the pixels, clipped to them.
void CopyCell(QImage& image, int x, int y, const QImage& cell) {
    const QRect target = QRect(x, y, cell.width(), cell.height()) & image.rect();
    if (target.isEmpty()) {
        return;
    }
    const auto bytes = static_cast<size_t>(target.width()) * sizeof(QRgb);
    for (int row = target.top(); row <= target.bottom(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(cell.constScanLine(row - y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::memcpy(to + target.left(), from + (target.left() - x), bytes);
    }
}

// An opaque text from its cached cell; false where the cell cannot stand in.
// Cells are frame pixels (RGB32): on the screen or on pictures of another
// format the glyphs may be smoothed otherwise, so those draw in place.
bool DrawCachedText(HDC h, int x, int y, const CString& str) {
    const DcAttributes& a = h->attr;
    QImage* image = a.nBkMode == OPAQUE ? DirectPixels(h) : nullptr;
    if (!image || image->format() != QImage::Format_RGB32) {
        return false;
    }
    const QImage* cell = Texts().OpaqueCell(ToStdString(str), ToQRgb(a.crText), ToQRgb(a.crBk));
    if (!cell) {
        return false;
    }
    CopyCell(*image, x, y, *cell);
    return true;
}

}  // namespace

bool CDC::TextOut(int x, int y, const CString& str) {
    if (!m_hDC) {
        return false;
    }
    if (!DrawCachedText(m_hDC, x, y, str)) {
        DrawTextAt(m_hDC, x, y, ToQString(str), Texts().Width(ToStdString(str)));
    }
    return true;
}

int CDC::DrawText(const CString& str, const RECT& rc, UINT nFormat) {
    if (!m_hDC) {
        return 0;
    }
    // Single-line layout only: the callers draw button captions and labels.
    QString text = ToQString(str);
    if (!(nFormat & DT_SINGLELINE)) {
        text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    const int height = Texts().Height();
    const int width = Texts().Width(text.toStdString());
    int x = rc.left;
    if (nFormat & DT_CENTER) {
        x = rc.left + (rc.right - rc.left - width) / 2;
    } else if (nFormat & DT_RIGHT) {
        x = rc.right - width;
    }
    int y = rc.top;
    if ((nFormat & DT_VCENTER) && (nFormat & DT_SINGLELINE)) {
        y = rc.top + (rc.bottom - rc.top - height) / 2;
    }
    if (QPainter* p = m_hDC->Painter()) {
        p->save();
        p->setClipRect(ToQRect(rc), Qt::IntersectClip);
        DrawTextAt(m_hDC, x, y, text, width);
        p->restore();
    }
    return height;
}

namespace {

// The grid and the rulers fill hundreds of one-pixel strips per frame: a
// loop over the rows beats the painter's setup for each of them.
void FillIntoPixels(QImage& image, const QRect& rc, QRgb rgb) {
    const QRect r = rc & image.rect();
    if (r.isEmpty()) {
        return;
    }
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), r.width(), rgb);
    }
}

}  // namespace

void CDC::FillSolidRect(const RECT& rc, COLORREF cr) {
    if (!m_hDC || rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    if (QImage* image = DirectPixels(m_hDC)) {
        FillIntoPixels(*image, ToQRect(rc), ToQRgb(cr));
        return;
    }
    QPainter* p = m_hDC->Painter();
    if (!p) {
        return;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(ToQRect(rc), ToQColor(cr));
}

void CDC::FillRect(const RECT& rc, CBrush* pBrush) {
    if (pBrush && pBrush->IsCreated() && !pBrush->IsNull()) {
        FillSolidRect(rc, pBrush->GetColor());
    }
}

void CDC::FrameRect(const RECT& rc, CBrush* pBrush) {
    if (!pBrush || !pBrush->IsCreated() || pBrush->IsNull()) {
        return;
    }
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    COLORREF cr = pBrush->GetColor();
    FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), cr);
    FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), cr);
    FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), cr);
    FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), cr);
}

namespace {

// The border pixels of a focus rectangle: every second one, starting at the
// corner, each once even where a side is one pixel long.
template <typename Visit>
void ForEachFocusPixel(const RECT& rc, Visit visit) {
    auto visitIfEven = [&](int x, int y) {
        if (((x - rc.left) + (y - rc.top)) % 2 == 0) {
            visit(x, y);
        }
    };
    for (int x = rc.left; x < rc.right; ++x) {
        visitIfEven(x, rc.top);
        if (rc.bottom - 1 > rc.top) {
            visitIfEven(x, rc.bottom - 1);
        }
    }
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
        visitIfEven(rc.left, y);
        if (rc.right - 1 > rc.left) {
            visitIfEven(rc.right - 1, y);
        }
    }
}

}  // namespace

void CDC::DrawFocusRect(const RECT& rc) {
    if (!m_hDC || rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    if (QImage* image = m_hDC->Image()) {
        QRect bounds = image->rect();
        ForEachFocusPixel(rc, [&](int x, int y) {
            if (bounds.contains(x, y)) {
                auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
                row[x] = 0xFF000000u | (~row[x] & 0x00FFFFFFu);
            }
        });
        return;
    }
    if (QPainter* p = m_hDC->Painter()) {
        p->save();
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        ForEachFocusPixel(rc, [&](int x, int y) { p->fillRect(x, y, 1, 1, Qt::white); });
        p->restore();
    }
}

namespace {

struct EdgeColors {
    COLORREF topLeft;
    COLORREF bottomRight;
};

EdgeColors OuterColors(UINT nEdge, bool soft) {
    if (nEdge & BDR_RAISEDOUTER) {
        return {GetSysColor(soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
    }
    return {GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT)};
}

EdgeColors InnerColors(UINT nEdge, bool soft) {
    if (nEdge & BDR_RAISEDINNER) {
        return {GetSysColor(soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)};
    }
    return {GetSysColor(soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// One ring of a 3-D edge, one pixel wide, on the sides that flags name.
void DrawEdgeRing(CDC& dc, const CRect& r, EdgeColors colors, UINT nFlags) {
    if (nFlags & BF_TOP) {
        dc.FillSolidRect(CRect(r.left, r.top, r.right - 1, r.top + 1), colors.topLeft);
    }
    if (nFlags & BF_LEFT) {
        dc.FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom - 1), colors.topLeft);
    }
    if (nFlags & BF_BOTTOM) {
        dc.FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), colors.bottomRight);
    }
    if (nFlags & BF_RIGHT) {
        dc.FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), colors.bottomRight);
    }
}

}  // namespace

bool CDC::DrawEdge(RECT& rc, UINT nEdge, UINT nFlags) {
    if (!m_hDC) {
        return false;
    }
    bool soft = (nFlags & BF_SOFT) != 0;
    CRect r(rc);
    if (nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        DrawEdgeRing(*this, r, OuterColors(nEdge, soft), nFlags);
        r.DeflateRect(1, 1);
    }
    if (nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        DrawEdgeRing(*this, r, InnerColors(nEdge, soft), nFlags);
        r.DeflateRect(1, 1);
    }
    if (nFlags & BF_MIDDLE) {
        FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
    }
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF cr) {
    if (!m_hDC) {
        return CLR_INVALID;
    }
    if (QImage* image = m_hDC->Image()) {
        if (!image->rect().contains(x, y)) {
            return CLR_INVALID;
        }
        reinterpret_cast<QRgb*>(image->scanLine(y))[x] =
            qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
        return cr;
    }
    if (QPainter* p = m_hDC->Painter()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->fillRect(x, y, 1, 1, ToQColor(cr));
        return cr;
    }
    return CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const {
    QImage* image = m_hDC ? m_hDC->Image() : nullptr;
    if (!image || !image->rect().contains(x, y)) {
        return CLR_INVALID;
    }
    return FromQRgb(reinterpret_cast<const QRgb*>(image->constScanLine(y))[x]);
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC || dwRop != SRCCOPY) {
        return false;
    }
    HDC src = pSrcDC->m_hDC;
    if (src->kind != HDC__::Kind::Memory || !src->bitmap) {
        return false;
    }
    QPainter* p = m_hDC->Painter();
    if (!p) {
        return false;
    }
    // The source painter stays open: reading its image does not disturb it.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QRect(x, y, nWidth, nHeight), src->bitmap->image,
                 QRect(xSrc, ySrc, nWidth, nHeight));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

bool CDC::DrawIcon(int x, int y, HICON hIcon) {
    QPainter* p = m_hDC ? m_hDC->Painter() : nullptr;
    if (!p || !hIcon) {
        return false;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(x, y, hIcon->large);
    return true;
}

bool GetDCPixelBuffer(HDC hdc, PixelBuffer& out) {
    QImage* image = hdc ? hdc->Image() : nullptr;
    if (!image || image->isNull()) {
        return false;
    }
    out.bits = reinterpret_cast<std::uint32_t*>(image->bits());
    out.width = image->width();
    out.height = image->height();
    out.strideBytes = static_cast<int>(image->bytesPerLine());
    return true;
}

void DrawPixelBuffer(HDC hdc, int x, int y, const PixelBuffer& pixels) {
    QPainter* p = hdc ? hdc->Painter() : nullptr;
    if (!p || !pixels.bits || pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    // Wraps the caller's pixels without copying them.
    QImage source(reinterpret_cast<const uchar*>(pixels.bits), pixels.width, pixels.height,
                  pixels.strideBytes, QImage::Format_RGB32);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(x, y, source);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}
