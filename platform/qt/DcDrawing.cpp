// The drawing of device contexts over QPainter. Every primitive sets the
// painter's pen or brush from the DC's attributes just before drawing, so the
// attributes stay plain values that SaveDC can copy and a deleted CPen can
// never be reached through. In a memory frame, whose pixels are at hand,
// one-pixel lines, solid fills and opaque texts are written into the pixels
// directly: the image window draws hundreds of them on every pointer move,
// and the painter's setup for each costs more than the pixels themselves.

#include "platform/qt/DcDrawing.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DC.h"
#include "platform/DeviceScale.h"
#include "platform/PixelBuffer.h"
#include "platform/qt/DcPainting.h"
#include "platform/qt/IconData.h"
#include "platform/qt/LineRaster.h"
#include "platform/qt/TextCache.h"

namespace platform_qt {

namespace {

QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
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

QPoint ToQPoint(const POINT& p) {
    return QPoint(p.x, p.y);
}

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

// A segment of a polyline in device pixels, and how many device pixels thick
// it is across its major axis (down for a mostly horizontal one, right for a
// mostly vertical one).
struct DeviceSegment {
    QPoint from;
    QPoint to;
    int thickness = 1;
    bool acrossY = true;
};

// At ratio 1 a segment is its own device segment.
struct UnitSegments {
    DeviceSegment operator()(QPoint a, QPoint b) const { return DeviceSegment{a, b}; }
};

// Above ratio 1 a one-pixel segment covers the device pixels of the client
// pixels it covers at ratio 1, and steps one device pixel at a time between
// them: as heavy as on a screen of ratio 1 (the image window's lines are
// meant to be seen over any picture) and as crisp as the screen allows, with
// no edge falling between device pixels. Along its major axis a segment
// runs from the block of its first client pixel to that of its last, taken
// from the side it comes from, so that the blocks of both ends are whole (the
// first) or untouched (the last) in either direction.
struct ScaledSegments {
    double ratio;
    int Device(int v) const { return ToDevicePixels(v, ratio); }
    int DeviceNext(int v) const { return v == INT_MAX ? Device(v) : Device(v + 1); }
    int Along(int v, bool backwards) const { return backwards ? DeviceNext(v) - 1 : Device(v); }
    DeviceSegment operator()(QPoint a, QPoint b) const {
        const std::int64_t dx = std::int64_t{b.x()} - a.x();
        const std::int64_t dy = std::int64_t{b.y()} - a.y();
        DeviceSegment s;
        s.acrossY = std::llabs(dx) >= std::llabs(dy);
        if (s.acrossY) {
            const bool backwards = dx < 0;
            s.from = QPoint(Along(a.x(), backwards), Device(a.y()));
            s.to = QPoint(Along(b.x(), backwards), Device(b.y()));
            s.thickness = DeviceNext(a.y()) - Device(a.y());
        } else {
            const bool backwards = dy < 0;
            s.from = QPoint(Device(a.x()), Along(a.y(), backwards));
            s.to = QPoint(Device(b.x()), Along(b.y(), backwards));
            s.thickness = DeviceNext(a.x()) - Device(a.x());
        }
        s.thickness = std::max(s.thickness, 1);
        return s;
    }
};

// The dash pattern of a one-pixel pen in device steps.
OnePixelPen ScaledPen(OnePixelPen pen, double ratio) {
    if (pen.period != 0) {
        const int on = std::max(1, static_cast<int>(std::lround(pen.onSteps * ratio)));
        pen.period = std::max(on + 1, static_cast<int>(std::lround(pen.period * ratio)));
        pen.onSteps = on;
    }
    return pen;
}

// Where a segment's steps may fall so that some of its pixels lie inside
// clip: a thick segment's steps reach into clip from above or from the left.
QRect StepClip(const DeviceSegment& s, const QRect& clip) {
    if (s.thickness == 1) {
        return clip;
    }
    const int reach = s.thickness - 1;
    return s.acrossY ? clip.adjusted(0, -reach, 0, 0) : clip.adjusted(-reach, 0, 0, 0);
}

// Visits the pixels of one device segment's step at (x, y): the step itself,
// or the run of them across the segment's major axis, inside clip.
template <typename Visit>
inline void VisitAcross(const DeviceSegment& s, const QRect& clip, int x, int y, QRgb rgb,
                        Visit& visit) {
    if (s.thickness == 1) {
        visit(x, y, rgb);
        return;
    }
    // QRect::contains is not inlined; this runs for every device pixel.
    for (int j = 0; j < s.thickness; ++j) {
        const int px = s.acrossY ? x : x + j;
        const int py = s.acrossY ? y + j : y;
        if (px >= clip.left() && px <= clip.right() && py >= clip.top() && py <= clip.bottom()) {
            visit(px, py, rgb);
        }
    }
}

// Visits every pixel of the polyline inside clip (device pixels) with the
// colour it takes; the dash pattern runs on across the corners. segmentOf
// maps a segment's client points to its device segment.
template <typename Visit, typename Segments = UnitSegments>
void ForEachPolylinePixel(const QPoint* points, int count, const QRect& clip,
                          const OnePixelPen& pen, Visit visit, Segments segmentOf = {}) {
    if (pen.period == 0) {
        for (int k = 0; k + 1 < count; ++k) {
            const DeviceSegment seg = segmentOf(points[k], points[k + 1]);
            RasteriseLine(seg.from, seg.to, StepClip(seg, clip), [&](int x, int y, std::int64_t) {
                VisitAcross(seg, clip, x, y, pen.on, visit);
            });
        }
        return;
    }
    std::int64_t phase = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const DeviceSegment seg = segmentOf(points[k], points[k + 1]);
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
            RasteriseLine(seg.from, seg.to, StepClip(seg, clip), [&](int x, int y, std::int64_t i) {
                if (placeOf(i) < pen.onSteps) {
                    VisitAcross(seg, clip, x, y, pen.on, visit);
                } else if (pen.paintsOff) {
                    VisitAcross(seg, clip, x, y, pen.off, visit);
                }
            });
        phase = (phase + steps) % pen.period;
    }
}

// The bitmap of a memory DC that drawing may write straight into: one whose
// pixels are 32-bit words 0xAARRGGBB.
QImage* DirectPixels(HDC h) {
    QImage* image = h->kind == HDC__::Kind::Memory ? ImageOf(h) : nullptr;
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

template <typename Segments = UnitSegments>
void StrokeIntoPixels(QImage& image, const QPoint* points, int count, const OnePixelPen& pen,
                      Segments segmentOf = {}) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    ForEachPolylinePixel(
        points, count, image.rect(), pen,
        [&](int x, int y, QRgb rgb) { reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb; },
        segmentOf);
}

// Lets a painter that draws in client pixels draw in device pixels: its own
// scale by the device pixel ratio is undone.
void DrawInDevicePixels(QPainter& p, double ratio) {
    if (ratio != 1.0) {
        p.setTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio), true);
    }
}

// The device pixels a painter may reach: its device, within its clip.
QRect DeviceClipOf(const QPainter& p, double ratio) {
    const QPaintDevice* device = p.device();
    QRect clip = device ? QRect(0, 0, ToDevicePixels(device->width(), ratio),
                                ToDevicePixels(device->height(), ratio))
                        : QRect();
    if (p.hasClipping()) {
        const QRectF bounds = p.clipBoundingRect();
        clip &= QRectF(bounds.topLeft() * ratio, bounds.size() * ratio).toAlignedRect();
    }
    return clip;
}

// The same pixels through a painter whose pixels are out of reach: gathered
// per colour and set as points, which the painter does not smooth or extend.
template <typename Segments = UnitSegments>
void StrokeThroughPainter(QPainter& p, const QPoint* points, int count, const OnePixelPen& pen,
                          double ratio = 1.0, Segments segmentOf = {}) {
    std::vector<QPoint> on;
    std::vector<QPoint> off;
    ForEachPolylinePixel(
        points, count, DeviceClipOf(p, ratio), pen,
        [&](int x, int y, QRgb rgb) { (rgb == pen.on ? on : off).emplace_back(x, y); }, segmentOf);
    p.save();
    DrawInDevicePixels(p, ratio);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor::fromRgb(pen.off), 0));
    p.drawPoints(off.data(), static_cast<int>(off.size()));
    p.setPen(QPen(QColor::fromRgb(pen.on), 0));
    p.drawPoints(on.data(), static_cast<int>(on.size()));
    p.restore();
}

void FillIntoPixels(QImage& image, const QRect& rc, QRgb rgb);

// A solid level or plumb device segment, as the grid and the rulers draw
// hundreds of, filled as the band it covers; false for any other.
bool FillStraightSegment(QImage& image, const DeviceSegment& s, QRgb rgb) {
    // The band from `from` up to `to` left out, in either direction.
    auto span = [](int from, int to) {
        return from <= to ? std::make_pair(from, to - 1) : std::make_pair(to + 1, from);
    };
    const int reach = s.thickness - 1;
    if (s.acrossY && s.from.y() == s.to.y()) {
        const auto [left, right] = span(s.from.x(), s.to.x());
        FillIntoPixels(image, QRect(QPoint(left, s.from.y()), QPoint(right, s.from.y() + reach)),
                       rgb);
        return true;
    }
    if (!s.acrossY && s.from.x() == s.to.x()) {
        const auto [top, bottom] = span(s.from.y(), s.to.y());
        FillIntoPixels(image, QRect(QPoint(s.from.x(), top), QPoint(s.from.x() + reach, bottom)),
                       rgb);
        return true;
    }
    return false;
}

// One-pixel pens above ratio 1, in the frame's pixels where they are at hand.
void StrokeAtRatio(HDC h, const QPoint* points, int count, const OnePixelPen& unitPen,
                   double ratio) {
    const OnePixelPen pen = ScaledPen(unitPen, ratio);
    const ScaledSegments segments{ratio};
    if (QImage* image = DirectPixels(h)) {
        if (pen.period != 0) {
            StrokeIntoPixels(*image, points, count, pen, segments);
            return;
        }
        for (int k = 0; k + 1 < count; ++k) {
            if (!FillStraightSegment(*image, segments(points[k], points[k + 1]), pen.on)) {
                StrokeIntoPixels(*image, points + k, 2, pen, segments);
            }
        }
    } else if (QPainter* p = PainterOf(h)) {
        StrokeThroughPainter(*p, points, count, pen, ratio, segments);
    }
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

// On a page the segments stay paths, so that they print sharp at any size:
// through the pixels' centres, one unit wide, with flat ends, so that each
// covers its first pixel and reaches the centre of its last.
void StrokeAsPath(QPainter& p, const QPoint* points, int count, const DcAttributes& a) {
    std::vector<QPointF> centres(static_cast<size_t>(count));
    std::transform(points, points + count, centres.begin(),
                   [](const QPoint& q) { return QPointF(q.x() + 0.5, q.y() + 0.5); });
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto stroke = [&](int style, COLORREF cr) {
        QPen pen = ToQPen(style, std::max(a.nPenWidth, 1), cr);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawPolyline(centres.data(), count);
    };
    if (a.nPenStyle != PS_SOLID && a.nBkMode == OPAQUE) {
        stroke(PS_SOLID, a.crBk);
    }
    stroke(a.nPenStyle, a.crPen);
    p.restore();
}

// Draws the segments of a polyline with the DC's pen. One-pixel pens are
// rasterised here, so that every segment covers its first point and leaves
// out its last in every direction, on every kind of device context.
void Stroke(HDC h, const QPoint* points, int count) {
    const DcAttributes& a = h->attr;
    if (a.nPenStyle == PS_NULL || count < 2) {
        return;
    }
    if (a.nPenWidth <= 1) {
        if (const double ratio = DeviceRatioOf(h); ratio != 1.0) {
            StrokeAtRatio(h, points, count, OnePixelPenOf(a), ratio);
            return;
        }
        if (QImage* image = DirectPixels(h)) {
            StrokeIntoPixels(*image, points, count, OnePixelPenOf(a));
            return;
        }
    }
    QPainter* p = PainterOf(h);
    if (!p) {
        return;
    }
    if (h->painters->vector) {
        StrokeAsPath(*p, points, count, a);
    } else if (a.nPenWidth <= 1) {
        StrokeThroughPainter(*p, points, count, OnePixelPenOf(a));
    } else {
        StrokeWide(*p, points, count, a);
    }
}

// Text with its top-left corner at (x, y), on its background cell when opaque.
void DrawTextInPlace(HDC h, int x, int y, const QString& text, int width) {
    QPainter* p = PainterOf(h);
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
// Above ratio 1 the cell holds the glyphs at the frame's device resolution.
bool DrawCachedText(HDC h, int x, int y, const CString& str) {
    const DcAttributes& a = h->attr;
    QImage* image = a.nBkMode == OPAQUE ? DirectPixels(h) : nullptr;
    if (!image || image->format() != QImage::Format_RGB32) {
        return false;
    }
    const double ratio = image->devicePixelRatio();
    const QImage* cell =
        Texts().OpaqueCell(ToStdString(str), ToQRgb(a.crText), ToQRgb(a.crBk), ratio);
    if (!cell) {
        return false;
    }
    CopyCell(*image, ToDevicePixels(x, ratio), ToDevicePixels(y, ratio), *cell);
    return true;
}

// The device pixels of a rectangle of client pixels.
QRect ToDeviceRect(const RECT& rc, double ratio) {
    const int left = ToDevicePixels(rc.left, ratio);
    const int top = ToDevicePixels(rc.top, ratio);
    return QRect(left, top, ToDevicePixels(rc.right, ratio) - left,
                 ToDevicePixels(rc.bottom, ratio) - top);
}

// The device pixels of client pixel (x, y).
QRect DeviceBlock(int x, int y, double ratio) {
    return ToDeviceRect(RECT{x, y, x + 1, y + 1}, ratio);
}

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

void StrokePolyline(HDC h, const POINT* points, int count) {
    // Polylines are short (markers, ruler bodies): a small local copy is cheap.
    QPoint local[16];
    std::vector<QPoint> heap;
    QPoint* copy = local;
    if (count > 16) {
        heap.resize(static_cast<size_t>(count));
        copy = heap.data();
    }
    std::transform(points, points + count, copy, ToQPoint);
    Stroke(h, copy, count);
}

void StrokeLine(HDC h, POINT from, POINT to) {
    const QPoint points[2] = {ToQPoint(from), ToQPoint(to)};
    Stroke(h, points, 2);
}

int TextWidth(const std::string& utf8) {
    return Texts().Width(utf8);
}

int TextHeight() {
    return Texts().Height();
}

void DrawTextAt(HDC h, int x, int y, const CString& text) {
    if (!DrawCachedText(h, x, y, text)) {
        DrawTextInPlace(h, x, y, ToQString(text), Texts().Width(ToStdString(text)));
    }
}

void DrawTextClipped(HDC h, int x, int y, const std::string& utf8, int width, const RECT& clip) {
    if (QPainter* p = PainterOf(h)) {
        p->save();
        p->setClipRect(ToQRect(clip), Qt::IntersectClip);
        DrawTextInPlace(h, x, y, QString::fromStdString(utf8), width);
        p->restore();
    }
}

// Above ratio 1 a fill covers whole device pixels, the same that lines and
// the image take for those client pixels.
void FillSolid(HDC h, const RECT& rc, COLORREF cr) {
    const double ratio = DeviceRatioOf(h);
    if (QImage* image = DirectPixels(h)) {
        FillIntoPixels(*image, ratio == 1.0 ? ToQRect(rc) : ToDeviceRect(rc, ratio), ToQRgb(cr));
        return;
    }
    QPainter* p = PainterOf(h);
    if (!p) {
        return;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (ratio == 1.0) {
        p->fillRect(ToQRect(rc), ToQColor(cr));
        return;
    }
    p->save();
    DrawInDevicePixels(*p, ratio);
    p->fillRect(ToDeviceRect(rc, ratio), ToQColor(cr));
    p->restore();
}

// Each client pixel of the border inverts its whole block of device pixels.
void InvertFocusPixels(HDC h, const RECT& rc) {
    if (QImage* image = ImageOf(h)) {
        const double ratio = image->devicePixelRatio();
        const QRect bounds = image->rect();
        ForEachFocusPixel(rc, [&](int x, int y) {
            const QRect block = ratio == 1.0 ? QRect(x, y, 1, 1) : DeviceBlock(x, y, ratio);
            for (int dy = block.top(); dy <= block.bottom(); ++dy) {
                for (int dx = block.left(); dx <= block.right(); ++dx) {
                    if (bounds.contains(dx, dy)) {
                        auto* row = reinterpret_cast<QRgb*>(image->scanLine(dy));
                        row[dx] = 0xFF000000u | (~row[dx] & 0x00FFFFFFu);
                    }
                }
            }
        });
        return;
    }
    if (QPainter* p = PainterOf(h)) {
        p->save();
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        ForEachFocusPixel(rc, [&](int x, int y) { p->fillRect(x, y, 1, 1, Qt::white); });
        p->restore();
    }
}

COLORREF SetPixelAt(HDC h, int x, int y, COLORREF cr) {
    if (QImage* image = ImageOf(h)) {
        const double ratio = image->devicePixelRatio();
        const QRect block = (ratio == 1.0 ? QRect(x, y, 1, 1) : DeviceBlock(x, y, ratio));
        if (!image->rect().contains(block.topLeft())) {
            return CLR_INVALID;
        }
        FillIntoPixels(*image, block, qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
        return cr;
    }
    if (QPainter* p = PainterOf(h)) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->fillRect(x, y, 1, 1, ToQColor(cr));
        return cr;
    }
    return CLR_INVALID;
}

// Above ratio 1, the first device pixel of the client pixel.
COLORREF PixelAt(HDC h, int x, int y) {
    QImage* image = ImageOf(h);
    if (!image) {
        return CLR_INVALID;
    }
    const double ratio = image->devicePixelRatio();
    const QPoint at(ToDevicePixels(x, ratio), ToDevicePixels(y, ratio));
    if (!image->rect().contains(at)) {
        return CLR_INVALID;
    }
    const QRgb rgb = reinterpret_cast<const QRgb*>(image->constScanLine(at.y()))[at.x()];
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

bool CopyPixels(HDC target, int x, int y, int width, int height, HDC source, int xSource,
                int ySource) {
    if (source->kind != HDC__::Kind::Memory || !source->bitmap) {
        return false;
    }
    QPainter* p = PainterOf(target);
    if (!p) {
        return false;
    }
    // The source painter stays open: reading its image does not disturb it.
    const QImage& image = source->bitmap->image;
    const double sourceRatio = image.devicePixelRatio();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    if (sourceRatio == 1.0) {
        p->drawImage(QRect(x, y, width, height), image, QRect(xSource, ySource, width, height));
    } else {
        const QRect from =
            ToDeviceRect(RECT{xSource, ySource, xSource + width, ySource + height}, sourceRatio);
        if (DeviceRatioOf(target) == sourceRatio) {
            // A frame made for this screen goes onto it one device pixel to one.
            p->save();
            DrawInDevicePixels(*p, sourceRatio);
            p->drawImage(ToDeviceRect(RECT{x, y, x + width, y + height}, sourceRatio), image, from);
            p->restore();
        } else {
            p->drawImage(QRect(x, y, width, height), image, from);
        }
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

bool DrawIconAt(HDC h, int x, int y, HICON icon) {
    QPainter* p = PainterOf(h);
    if (!p || !icon) {
        return false;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(x, y, icon->large);
    return true;
}

}  // namespace platform_qt

using namespace platform_qt;

bool GetDCPixelBuffer(HDC hdc, PixelBuffer& out) {
    QImage* image = hdc ? ImageOf(hdc) : nullptr;
    if (!image || image->isNull()) {
        return false;
    }
    out.bits = reinterpret_cast<std::uint32_t*>(image->bits());
    out.width = image->width();
    out.height = image->height();
    out.strideBytes = static_cast<int>(image->bytesPerLine());
    out.ratio = image->devicePixelRatio();
    return true;
}

void DrawPixelBuffer(HDC hdc, int x, int y, const PixelBuffer& pixels) {
    QPainter* p = hdc ? PainterOf(hdc) : nullptr;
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
