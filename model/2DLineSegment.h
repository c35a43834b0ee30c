#pragma once
// An ordered pair of end points. The order matters: project files store the
// points in it, and a distance line's label sits at the second point.

#include "model/2DCoordinate.h"

class C2DLineSegment {
public:
    C2DLineSegment() = default;
    C2DLineSegment(const C2DCoordinate& a, const C2DCoordinate& b) : m_a(a), m_b(b) {}
    C2DLineSegment(const C2DLineSegment&) = default;
    C2DLineSegment& operator=(const C2DLineSegment&) = default;
    virtual ~C2DLineSegment() = default;

    void SetEndPoints(const C2DCoordinate& a, const C2DCoordinate& b);
    // a is the first point given, b the second.
    void GetEndPoints(C2DCoordinate& a, C2DCoordinate& b) const;

private:
    C2DCoordinate m_a;
    C2DCoordinate m_b;
};
