// What the image window draws over the image: distance lines and the
// measurement in progress (through the measurement set), rulers, the ruler
// at the pointer, the grid and the comment. Everything is in client pixels.

#include <algorithm>
#include <cmath>
#include <string>

#include "model/Truncation.h"
#include "model/Units.h"
#include "platform/DC.h"
#include "platform/Pen.h"
#include "view/ImageWnd.h"

namespace {

constexpr COLORREF kRulerColor = RGB(255, 0, 0);
constexpr COLORREF kSelectedRulerColor = RGB(255, 255, 255);
constexpr int kRulerWidth = 15;  // client pixels across the body
constexpr int kLiveLengthGap = 15;
constexpr int kCommentLeft = 20;
constexpr int kCommentBottomGap = 40;
constexpr int kCommentLineStep = 20;

// Tick length in client pixels of the j-th tick.
int TickLength(int j) {
    if (j % 10 == 0)
        return 10;
    if (j % 5 == 0)
        return 8;
    return 5;
}

// The one-pixel segment from (x0, y0) to (x1, y1) without its last pixel, in
// the selected pen.
void DrawSegment(CDC* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

}  // namespace

// ---- distance lines and the measurement in progress --------------------------

// translation and kx, ky map image pixels onto client pixels for the image
// part actually drawn, so lines stay on the pixels they were measured on.
bool CImageWnd::ComputeLineTransform(C2DCoordinate& translation, double& kx, double& ky) {
    CRect dst;
    CRect src;
    if (!m_pRecord || !ComputeDrawRects(dst, src) || src.Width() == 0 || src.Height() == 0)
        return false;
    kx = static_cast<double>(dst.Width()) / src.Width();
    ky = static_cast<double>(dst.Height()) / src.Height();
    translation.x = dst.left - src.left * kx;
    translation.y = dst.top - src.top * ky;
    return true;
}

void CImageWnd::DrawDistanceLines(CDC* pDC) {
    C2DCoordinate translation;
    double kx = 0.0;
    double ky = 0.0;
    if (ComputeLineTransform(translation, kx, ky))
        m_pRecord->GetMeasurementSet().DrawLines(pDC, translation, kx, ky);
}

CString CImageWnd::FormatLiveLength(const C2DVector& from, const C2DVector& to) const {
    double value = m_pRecord->GetMeasurementSet().MeasureMillimetres(from, to) *
                   m_pRecord->CurrentUnitFactor();
    if (m_pRecord->GetUnit() != UNIT_PIXEL)
        value *= m_pRecord->GetScale();
    CString text = FormatLabelNumber(value, m_pRecord->GetDecimals());
    if (m_pRecord->GetShowUnit())
        text += UnitName(m_pRecord->GetUnit());
    return text;
}

void CImageWnd::DrawMeasurementInProgress(CDC* pDC) {
    C2DCoordinate translation;
    double kx = 0.0;
    double ky = 0.0;
    if (!ComputeLineTransform(translation, kx, ky))
        return;
    const CMeasurementSet& set = m_pRecord->GetMeasurementSet();
    set.DrawPendingLine(pDC, translation, kx, ky);
    C2DVector point;
    if (set.GetPointCount() != 1 || !set.GetPoint(0, point))
        return;
    CPoint p0;
    ImageToClient(point, p0);
    POINT q;
    GetCursorPos(q);
    ScreenToClient(q);
    // The rubber band keeps the painting context's own pen.
    pDC->MoveTo(p0);
    pDC->LineTo(q.x, q.y);
    C2DCoordinate c;
    if (ClientPointToCoordinate(CPoint(q.x, q.y), c))
        pDC->TextOut(q.x + kLiveLengthGap, q.y, FormatLiveLength(point, c));
}

// ---- grid ------------------------------------------------------------------------

void CImageWnd::DrawGrid(CDC* pDC, double spacing, int unit, COLORREF color, int style) {
    if (!m_pRecord)
        return;
    const double z = m_dZoom;
    double step = spacing * z;
    if (unit != UNIT_PIXEL) {
        const double perInch = UnitsPerInch(unit);
        if (perInch <= 0.0)
            return;
        const C2DVector& dpi = m_pRecord->GetResolution();
        const int r = TruncateToInt((dpi.x + dpi.y) * 0.5);
        step = spacing / m_pRecord->GetScale() / perInch * r * z;
    }
    if (!(step > 1.0))
        return;

    const double W = m_pRecord->GetWidth();
    const double H = m_pRecord->GetHeight();
    const double left = (m_rcView.Width() - W * z) * 0.5 + m_dOffsetX * z;
    const double top = (m_rcView.Height() - H * z) * 0.5 + m_dOffsetY * z;
    const double right = left + W * z;
    const double bottom = top + H * z;

    CPen pen;
    if (!pen.CreatePen(style, 1, color))
        return;
    CPen* previous = pDC->SelectObject(&pen);
    const double gx = m_ptGridOriginScreen.x;
    const double gy = m_ptGridOriginScreen.y;
    // Lines beyond the view would be clipped anyway; they are skipped so that
    // a high zoom does not walk the whole zoomed image. A line at y draws row
    // TruncateToInt(y), visible for -1 < y < height.
    const double vw = m_rcView.Width();
    const double vh = m_rcView.Height();
    auto horizontal = [&](double y) {
        if (y > -1.0 && y < vh)
            DrawSegment(pDC, TruncateToInt(left), TruncateToInt(y), TruncateToInt(right),
                        TruncateToInt(y));
    };
    auto vertical = [&](double x) {
        if (x > -1.0 && x < vw)
            DrawSegment(pDC, TruncateToInt(x), TruncateToInt(top), TruncateToInt(x),
                        TruncateToInt(bottom));
    };
    // From the origin outward: first toward the top (left), then toward the
    // bottom (right), each stopping at the image's edge or the view's.
    const double kFirstUp = std::max(0.0, std::floor((gy - vh) / step));
    for (double k = kFirstUp; gy - k * step >= top && gy - k * step > -1.0; ++k)
        horizontal(gy - k * step);
    const double kFirstDown = std::max(1.0, std::floor((-1.0 - gy) / step));
    for (double k = kFirstDown; gy + k * step <= bottom && gy + k * step < vh; ++k)
        horizontal(gy + k * step);
    const double kFirstLeft = std::max(0.0, std::floor((gx - vw) / step));
    for (double k = kFirstLeft; gx - k * step >= left && gx - k * step > -1.0; ++k)
        vertical(gx - k * step);
    const double kFirstRight = std::max(1.0, std::floor((-1.0 - gx) / step));
    for (double k = kFirstRight; gx + k * step <= right && gx + k * step < vw; ++k)
        vertical(gx + k * step);
    pDC->SelectObject(previous);
    Invalidate(FALSE);
}

// ---- rulers ------------------------------------------------------------------------

double CImageWnd::ScreenLength(double length, int unit, bool vertical) const {
    if (unit == UNIT_PIXEL)
        return length * m_dZoom;
    const double perInch = UnitsPerInch(unit);
    if (perInch <= 0.0)
        return 0.0;  // no such unit: not drawn
    const C2DVector& dpi = m_pRecord->GetResolution();
    const double d = vertical ? dpi.y : dpi.x;
    return d * (length / (m_pRecord->GetScale() * perInch)) * m_dZoom;
}

bool CImageWnd::RulerTouchesImage(int x, int y, double length, bool vertical) {
    const double w = kRulerWidth;
    const double corners[4][2] = {
        {x + 0.0, y + 0.0},
        {vertical ? x + w : x + 0.0, vertical ? y + 0.0 : y - w},
        {vertical ? x + w : x + length, vertical ? y + length : y - w},
        {vertical ? x + 0.0 : x + length, vertical ? y + length : y + 0.0}};
    for (const auto& corner : corners) {
        double ix = 0.0;
        double iy = 0.0;
        if (ClientToImage(corner[0], corner[1], ix, iy) && ix >= 1.0 && iy >= 1.0)
            return true;
    }
    return false;
}

void CImageWnd::DrawRulerBody(CDC* pDC, int x, int y, double length, bool vertical) {
    const int w = kRulerWidth;
    if (vertical) {
        const int end = TruncateToInt(y + length);
        DrawSegment(pDC, x, y, x, end);
        DrawSegment(pDC, x, y, x + w, y);
        DrawSegment(pDC, x, end, x + w, end);
        DrawSegment(pDC, x + w, y, x + w, end);
    } else {
        const int end = TruncateToInt(x + length);
        DrawSegment(pDC, x, y, end, y);
        DrawSegment(pDC, x, y, x, y - w);
        DrawSegment(pDC, end, y, end, y - w);
        DrawSegment(pDC, x, y - w, end, y - w);
    }
}

void CImageWnd::DrawRulerTicks(CDC* pDC, int x, int y, int count, double step, bool vertical) {
    // Only the ticks that can land in the view are drawn: a short tick
    // spacing at a high zoom would otherwise walk far beyond it.
    const double anchor = vertical ? y : x;
    const double extent = vertical ? m_rcView.Height() : m_rcView.Width();
    const double first = std::max(1.0, std::floor((-anchor - 1.0) / step));
    const double last =
        std::min(static_cast<double>(count), std::ceil((extent - anchor + 1.0) / step));
    for (int j = static_cast<int>(first); j <= last; ++j) {
        const int along = TruncateToInt(j * step);
        const int len = TickLength(j);
        if (vertical)
            DrawSegment(pDC, x, y + along, x + len, y + along);
        else
            DrawSegment(pDC, x + along, y, x + along, y - len);
    }
}

// (x, y): the ruler's anchor in client pixels.
void CImageWnd::DrawRulerShape(CDC* pDC, const RulerEntry& ruler, int x, int y, COLORREF color) {
    const double n = ruler.m_dLength / ruler.m_dTick;
    const double length = ScreenLength(ruler.m_dLength, ruler.m_nUnit, ruler.m_bVertical);
    const double tick = ruler.m_nUnit == UNIT_PIXEL ? ruler.m_dTick * m_dZoom : length / n;
    CPen pen(PS_SOLID, 1, color);
    CPen* previous = pDC->SelectObject(&pen);
    const CString label = CString::Formatted("%.3f", ruler.m_dLength) + UnitName(ruler.m_nUnit);
    const int half = TruncateToInt(length / 2);
    if (ruler.m_bVertical)
        pDC->TextOut(x + kRulerWidth + 1, y + half, label);
    else
        pDC->TextOut(x + half, y + 1, label);
    DrawRulerBody(pDC, x, y, length, ruler.m_bVertical);
    if (tick < length && tick >= 1.0)
        DrawRulerTicks(pDC, x, y, TruncateToInt(n), tick, ruler.m_bVertical);
    pDC->SelectObject(previous);
    Invalidate(FALSE);
}

void CImageWnd::DrawRuler(CDC* pDC, const RulerEntry& ruler) {
    if (!m_pRecord)
        return;
    const double length = ScreenLength(ruler.m_dLength, ruler.m_nUnit, ruler.m_bVertical);
    if (!(length > 1.0))
        return;
    UpdateOrigin();
    const int x = TruncateToInt(ruler.m_dX * m_dZoom + m_dOriginX);
    const int y = TruncateToInt(ruler.m_dY * m_dZoom + m_dOriginY);
    if (!RulerTouchesImage(x, y, length, ruler.m_bVertical))
        return;
    DrawRulerShape(pDC, ruler, x, y, ruler.m_bSelected ? kSelectedRulerColor : kRulerColor);
}

void CImageWnd::DrawRulers(CDC* pDC) {
    if (!m_pRecord)
        return;
    for (const RulerEntry& ruler : m_pRecord->GetRulers())
        DrawRuler(pDC, ruler);
}

void CImageWnd::DrawRulerAtPointer(CDC* pDC, double length, double tick, int unit, bool vertical) {
    if (!m_pRecord)
        return;
    const RulerEntry ruler{length, tick, unit, vertical};
    if (!(ScreenLength(length, unit, vertical) > 1.0))
        return;
    POINT q;
    GetCursorPos(q);
    ScreenToClient(q);
    double ix = 0.0;
    double iy = 0.0;
    if (!ClientToImage(q.x, q.y, ix, iy) || ix < 1.0 || iy < 1.0)
        return;
    DrawRulerShape(pDC, ruler, q.x, q.y, kRulerColor);
}

// ---- comment ---------------------------------------------------------------------

void CImageWnd::DrawComment(CDC* pDC) {
    if (!m_pRecord)
        return;
    const std::string& text = m_pRecord->GetComment().str();
    const int b = m_rcView.bottom;
    const int lineHeight = pDC->GetTextExtent("A").cy;
    // From the last line upward; an empty line keeps its place. Lines above
    // the view are not written: every earlier line would lie higher still.
    size_t end = text.size();
    for (int i = 0;; ++i) {
        const int y = b - kCommentBottomGap - kCommentLineStep * i;
        if (y + lineHeight <= 0)
            break;
        const size_t cr = end == 0 ? std::string::npos : text.rfind('\r', end - 1);
        const size_t start = cr == std::string::npos ? 0 : cr + 1;
        CString line(text.substr(start, end - start));
        line.Trim("\r\n");
        pDC->TextOut(kCommentLeft, y, line);
        if (cr == std::string::npos)
            break;
        end = cr;
    }
}
