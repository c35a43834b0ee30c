#pragma once
// The coordinate system a point is given in. Every point built by this program
// uses the first value; the others are kept only so that the value type has room.

enum ECoordinateSystem {
    COORDINATE_SYSTEM_DEFAULT = 0,
};
