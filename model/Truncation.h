#pragma once
// Truncation of real numbers toward zero, as labels, screen positions and hit
// tests need it, without the undefined behaviour of a plain cast for values
// that do not fit an int.

// Truncates toward zero; NaN gives 0, values beyond the int range give its limits.
int TruncateToInt(double value);
