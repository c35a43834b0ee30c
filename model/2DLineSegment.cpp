/*
 * Stores and returns both end points by copy, in the order given.
 */
#include "model/2DLineSegment.h"

void C2DLineSegment::SetEndPoints(const C2DCoordinate& a, const C2DCoordinate& b) {
    m_a = a;
    m_b = b;
}

void C2DLineSegment::GetEndPoints(C2DCoordinate& a, C2DCoordinate& b) const {
    a = m_a;
    b = m_b;
}
