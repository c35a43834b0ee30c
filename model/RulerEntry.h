#pragma once
// One ruler placed on an image.

struct RulerEntry {
    double m_dLength = 0.0;    // in the ruler's own unit
    double m_dTick = 0.0;      // tick spacing in the ruler's own unit
    int m_nUnit = 0;           // unit index 0 to 5
    bool m_bVertical = false;  // true: runs downward from the anchor; false: to the right
    // Anchor in image pixels from the centre of the image (x right, y down).
    double m_dX = 0.0;
    double m_dY = 0.0;
    bool m_bSelected = false;
};
