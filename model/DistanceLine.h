#pragma once
// One measured distance: its id, its end points in image pixels from the
// top-left corner, and its length in millimetres as measured (never recomputed).

#include "model/2DLineSegment.h"
#include "model/2DVector.h"
#include "model/LineColorList.h"

class CDistanceLine {
public:
    CDistanceLine() = default;
    CDistanceLine(const CDistanceLine&) = default;
    CDistanceLine& operator=(const CDistanceLine&) = default;
    virtual ~CDistanceLine() = default;

    // id < 1 → false, unchanged.
    bool SetId(int id);
    int GetId() const { return m_nId; }

    // Segment in image pixels, length in millimetres; length < 0 → false, unchanged.
    bool SetSegment(const C2DLineSegment& segment, double length);
    // Always true.
    bool GetSegment(C2DLineSegment& segment, double& length) const;
    double GetLength() const { return m_dLength; }

    // True if the flag changed.
    bool SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }

    void SetColors(const CLineColorList& colors) { m_colors = colors; }
    CLineColorList GetColors() const { return m_colors; }

    // Point and tolerance in image pixels.
    bool HitTest(const C2DVector& point, double tolerance) const;

private:
    int m_nId = -1;
    C2DLineSegment m_segment;
    double m_dLength = -1.0;
    bool m_bSelected = false;
    CLineColorList m_colors;
};
