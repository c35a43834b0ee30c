#pragma once
// Display units, their conversion factors and the number text of length labels.

#include "platform/String.h"

// Display unit indices, in the order of the settings dialog's unit list.
constexpr int UNIT_CM = 0;
constexpr int UNIT_M = 1;
constexpr int UNIT_MM = 2;
constexpr int UNIT_PIXEL = 3;
constexpr int UNIT_INCH = 4;
constexpr int UNIT_FEET = 5;
constexpr int UNIT_COUNT = 6;

// Millimetre-to-unit factors. Inch and feet are the program's historic rounded
// constants, kept so that labels read exactly as they always have.
constexpr double MM_TO_CM = 0.1;
constexpr double MM_TO_M = 0.001;
constexpr double MM_TO_MM = 1.0;
constexpr double MM_TO_INCH = 0.03937;
constexpr double MM_TO_FEET = 0.003279;
// Exactly 1 / 25.4: the pixel factor alone goes back through the true inch.
constexpr double MM_TO_INCH_EXACT = 0.03937007874015748;

// Units per inch, for pixel counts and ruler lengths (pixel has none).
constexpr double INCH_TO_CM = 2.54;
constexpr double INCH_TO_M = 0.0254;
constexpr double INCH_TO_MM = 25.4;
constexpr double INCH_TO_INCH = 1.0;
constexpr double INCH_TO_FEET = 0.0833;

// The unit's name; empty for an index outside 0 to 5.
CString UnitName(int unit);
// The index of a name, compared byte for byte and case-sensitive; UNIT_PIXEL
// for a name that matches none.
int UnitFromName(const CString& name);

// Millimetre-to-unit factor; for UNIT_PIXEL from the resolution in dots per
// inch (mean of both axes). 0.0 for an index outside 0 to 5.
double UnitFactorFromMillimetres(int unit, double dpiX, double dpiY);
// Units per inch; 0.0 for UNIT_PIXEL and for an index outside 0 to 5.
double UnitsPerInch(int unit);

// The number of a label: value printed with 0 to 6 decimals ("%.0f" .. "%.6f");
// empty for decimals outside 0 to 6.
CString FormatLabelNumber(double value, int decimals);
