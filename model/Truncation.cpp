/*
 * Clamps a double before casting it; NaN is tested apart because it fails both range comparisons.
 */
#include "model/Truncation.h"

#include <climits>
#include <cmath>

int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
