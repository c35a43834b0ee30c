#pragma once
// Why a calibration was refused, and the short sentence the user reads
// about it.

#include "platform/String.h"

enum class CalibrationResult {
    Done,
    NoSingleLine,  // not exactly one distance line selected
    LineTooShort,  // the line is shorter than kMinCalibrationPixels image pixels
    BadLength,     // the true length is not a positive finite number
    BadUnit,       // no unit of length: outside 0 to 5, or "pixel"
    NoResolution,  // the image has no resolution to scale
    OutOfRange,    // the resolution it would give lies outside what a project can hold
};

// Shorter lines would calibrate more noise of the picking than scale.
constexpr double kMinCalibrationPixels = 10.0;

// The calibrated resolutions a project file holds with enough digits: it
// writes them with six decimals.
constexpr double kMinCalibratedDpi = 0.01;
constexpr double kMaxCalibratedDpi = 10000000.0;

// True for a resolution a calibration may give, kMinCalibratedDpi to kMaxCalibratedDpi.
inline bool IsCalibratedDpi(double dpi) {
    return dpi >= kMinCalibratedDpi && dpi <= kMaxCalibratedDpi;
}

// The Japanese sentence for a refusal; empty for Done.
CString CalibrationResultText(CalibrationResult result);
