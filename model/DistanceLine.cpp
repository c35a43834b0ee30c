#include "model/DistanceLine.h"

#include <cmath>

#include "model/Truncation.h"

bool CDistanceLine::SetId(int id) {
    if (id < 1)
        return false;
    m_nId = id;
    return true;
}

bool CDistanceLine::SetSegment(const C2DLineSegment& segment, double length) {
    if (!(length >= 0.0))
        return false;
    m_segment = segment;
    m_dLength = length;
    return true;
}

bool CDistanceLine::GetSegment(C2DLineSegment& segment, double& length) const {
    segment = m_segment;
    length = m_dLength;
    return true;
}

bool CDistanceLine::SetSelected(bool selected) {
    if (m_bSelected == selected)
        return false;
    m_bSelected = selected;
    return true;
}

// Image pixels throughout.
bool CDistanceLine::HitTest(const C2DVector& point, double tolerance) const {
    C2DCoordinate a, b;
    m_segment.GetEndPoints(a, b);
    if ((point - a).GetNorm() == 0.0)
        return true;
    C2DVector ab = b - a;
    // A degenerate line can only be hit exactly at its end point.
    if (ab.x == 0.0 && ab.y == 0.0)
        return false;
    C2DVector direction;
    if (!ab.GetNormalizedVector(direction))
        return false;
    // Distance from the point to the infinite line through both ends.
    if (std::fabs(direction.GetCrossProduct(point - a)) > tolerance)
        return false;
    // Inside the circle with the segment as diameter; the product is truncated
    // so that points just outside (product below 1) still count, as they always have.
    return TruncateToInt((a - point).GetDotProduct(b - point)) <= 0;
}
