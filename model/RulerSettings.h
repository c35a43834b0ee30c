#pragma once
// The settings from which the image window builds the next ruler it places.

#include "model/Units.h"

struct RulerSettings {
    double m_dLength = 100.0;  // in m_nUnit
    double m_dTick = 10.0;     // tick spacing in m_nUnit
    int m_nUnit = UNIT_PIXEL;
    bool m_bVertical = false;

    bool operator==(const RulerSettings& o) const {
        return m_dLength == o.m_dLength && m_dTick == o.m_dTick && m_nUnit == o.m_nUnit &&
               m_bVertical == o.m_bVertical;
    }
    bool operator!=(const RulerSettings& o) const { return !(*this == o); }
};
