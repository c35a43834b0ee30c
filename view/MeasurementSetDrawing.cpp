// The measurement set's own drawing: its distance lines with end markers and
// labels, and the measurement in progress. All positions are client pixels,
// reached from image pixels through ToClient's translation and scale.

#include <algorithm>
#include <climits>

#include "model/MeasurementSet.h"
#include "platform/DC.h"
#include "platform/Pen.h"
#include "platform/PixelBuffer.h"

namespace {

constexpr COLORREF kMarkerColor = RGB(255, 0, 0);
constexpr int kLineMarkerSize = 3;
constexpr int kPendingMarkerSize = 5;
constexpr int kLabelModeHidden = 2;
constexpr int kLabelModeAll = 0;

// The drawing surface in client pixels, for skipping what cannot show on it;
// unbounded where the device context does not tell its size.
CRect SurfaceOf(CDC* pDC) {
    PixelBuffer pixels;
    if (GetDCPixelBuffer(pDC->GetSafeHdc(), pixels))
        return CRect(0, 0, pixels.width, pixels.height);
    return CRect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
}

// Whether anything inside the box (inclusive corners) can land on the surface.
bool Touches(const CRect& surface, int left, int top, int right, int bottom) {
    return right >= surface.left && left < surface.right && bottom >= surface.top &&
           top < surface.bottom;
}

}  // namespace

void CMeasurementSet::DrawEndMarker(CDC* pDC, int x, int y, int size) {
    CPen pen(PS_SOLID, 1, kMarkerColor);
    CPen* previous = pDC->SelectObject(&pen);
    const POINT triangle[4] = {{x, y}, {x - size, y - 2 * size}, {x + size, y - 2 * size}, {x, y}};
    pDC->Polyline(triangle, 4);
    pDC->SelectObject(previous);
}

void CMeasurementSet::DrawLines(CDC* pDC, const C2DCoordinate& translation, double kx,
                                double ky) const {
    if (m_nLabelMode == kLabelModeHidden)
        return;
    // At high zooms most lines lie beyond the frame, and at low zooms a
    // drawing's thousands of lines crowd into it: what cannot show on the
    // frame is not drawn, not even given a pen or a label text.
    const CRect surface = SurfaceOf(pDC);
    const int labelHeight = pDC->GetTextExtent(CString("0")).cy;
    for (const auto& entry : m_lines) {
        const CDistanceLine& line = entry.second;
        C2DLineSegment segment;
        double length = 0.0;
        line.GetSegment(segment, length);
        C2DCoordinate a;
        C2DCoordinate b;
        segment.GetEndPoints(a, b);
        CPoint pa;
        CPoint pb;
        ToClient(a, pa, translation, kx, ky);
        ToClient(b, pb, translation, kx, ky);
        auto markerShows = [&](const CPoint& p) {
            return Touches(surface, p.x - kLineMarkerSize, p.y - 2 * kLineMarkerSize,
                           p.x + kLineMarkerSize, p.y);
        };
        const bool markerA = markerShows(pa), markerB = markerShows(pb);
        const bool segmentShows = Touches(surface, std::min(pa.x, pb.x), std::min(pa.y, pb.y),
                                          std::max(pa.x, pb.x), std::max(pa.y, pb.y));
        // A label grows right and down from its corner at pb.
        const bool labelled = m_nLabelMode == kLabelModeAll || line.IsSelected();
        const bool labelMayShow = labelled && pb.x < surface.right && pb.y < surface.bottom &&
                                  pb.y + labelHeight > surface.top;
        if (!markerA && !markerB && !segmentShows && !labelMayShow)
            continue;

        CPen pen(PS_SOLID, 1, line.IsSelected() ? m_crSelectedLine : m_crLine);
        CPen* previous = pDC->SelectObject(&pen);
        if (markerA)
            DrawEndMarker(pDC, pa.x, pa.y, kLineMarkerSize);
        if (markerB)
            DrawEndMarker(pDC, pb.x, pb.y, kLineMarkerSize);
        if (segmentShows) {
            pDC->MoveTo(pa);
            pDC->LineTo(pb);
        }
        if (labelMayShow) {
            const CString label = FormatLength(length);
            if (pb.x >= surface.left || pb.x + pDC->GetTextExtent(label).cx > surface.left)
                pDC->TextOut(pb.x, pb.y, label);
        }
        pDC->SelectObject(previous);
    }
}

void CMeasurementSet::DrawPendingLine(CDC* pDC, const C2DCoordinate& translation, double kx,
                                      double ky) const {
    CPoint client[2];
    for (size_t i = 0; i < m_points.size(); ++i) {
        CPoint c;
        ToClient(m_points[i], c, translation, kx, ky);
        DrawEndMarker(pDC, c.x, c.y, kPendingMarkerSize);
        if (i < 2)
            client[i] = c;
    }
    if (m_points.size() != 2)
        return;
    // The pending line keeps the device context's own pen: it is drawn on the
    // screen over the frame, never into it.
    pDC->MoveTo(client[0]);
    pDC->LineTo(client[1]);
    pDC->TextOut(client[1].x, client[1].y, FormatLength(m_dPendingLength));
}
