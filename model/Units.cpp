#include "model/Units.h"

#include <charconv>

namespace {

// In index order.
const char* const kUnitNames[UNIT_COUNT] = {"cm", "m", "mm", "pixel", "inch", "feet"};
const double kMillimetreFactors[UNIT_COUNT] = {MM_TO_CM, MM_TO_M,    MM_TO_MM,
                                               0.0,      MM_TO_INCH, MM_TO_FEET};
const double kPerInchFactors[UNIT_COUNT] = {INCH_TO_CM, INCH_TO_M,    INCH_TO_MM,
                                            0.0,        INCH_TO_INCH, INCH_TO_FEET};
constexpr int kMaxDecimals = 6;

bool IsUnit(int unit) {
    return unit >= 0 && unit < UNIT_COUNT;
}

}  // namespace

CString UnitName(int unit) {
    return IsUnit(unit) ? CString(kUnitNames[unit]) : CString();
}

int UnitFromName(const CString& name) {
    for (int unit = 0; unit < UNIT_COUNT; ++unit) {
        if (name == kUnitNames[unit])
            return unit;
    }
    return UNIT_PIXEL;
}

double UnitFactorFromMillimetres(int unit, double dpiX, double dpiY) {
    if (unit == UNIT_PIXEL)
        return (dpiX + dpiY) * 0.5 * MM_TO_INCH_EXACT;
    return IsUnit(unit) ? kMillimetreFactors[unit] : 0.0;
}

double UnitsPerInch(int unit) {
    return IsUnit(unit) ? kPerInchFactors[unit] : 0.0;
}

CString FormatLabelNumber(double value, int decimals) {
    if (decimals < 0 || decimals > kMaxDecimals)
        return CString();
    // to_chars writes what "%.*f" writes in the C locale (both round the
    // exact binary value), several times faster: every rendering and the
    // measurement list format one label per line, thousands of them.
    char digits[64];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (written.ec == std::errc())
        return CString(digits, static_cast<int>(written.ptr - digits));
    CString text;
    // "%.*f" with 0 to 6 is exactly "%.0f" to "%.6f".
    text.Format("%.*f", decimals, value);
    return text;
}
