#pragma once
// A 2-D point: a vector tagged with the coordinate system it is given in.

#include "model/2DVector.h"
#include "model/CoordinateSystem.h"

class C2DCoordinate : public C2DVector {
public:
    // The origin; arrays of points are built this way and filled before use.
    C2DCoordinate() = default;
    // The origin, to be filled through x and y.
    explicit C2DCoordinate(ECoordinateSystem system) : m_eSystem(system) {}
    C2DCoordinate(double px, double py, ECoordinateSystem system = COORDINATE_SYSTEM_DEFAULT)
        : C2DVector(px, py), m_eSystem(system) {}

    ECoordinateSystem GetCoordinateSystem() const { return m_eSystem; }

private:
    ECoordinateSystem m_eSystem = COORDINATE_SYSTEM_DEFAULT;
};
