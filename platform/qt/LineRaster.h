#pragma once
// Private: the pixels of a one-pixel line on the integer grid. The line from a
// to b covers a and leaves out b, whatever its direction, and between its ends
// it covers the same pixels as the line from b to a, so that a line redrawn
// backwards lands on itself. Each step goes one pixel along the major axis;
// the minor coordinate is the exact one rounded half up (toward larger
// coordinates), computed with integers only.

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace line_raster {

// floor(num / den) and its remainder 0 <= rem < den, for den > 0.
inline std::int64_t FloorDiv(__int128 num, std::int64_t den, std::int64_t& rem) {
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    rem = static_cast<std::int64_t>(r);
    return static_cast<std::int64_t>(q);
}

// Narrows [first, last] (step indices) to the steps whose minor coordinate,
// m0 + i * dm / steps rounded, can fall in [lo, hi]; one step of slack on
// each side covers the rounding of the floating-point bound.
inline void NarrowToMinorRange(std::int64_t m0, std::int64_t dm, std::int64_t steps,
                               std::int64_t lo, std::int64_t hi, std::int64_t& first,
                               std::int64_t& last) {
    const double slope = static_cast<double>(dm) / static_cast<double>(steps);
    double a = (static_cast<double>(lo - m0) - 0.5) / slope;
    double b = (static_cast<double>(hi - m0) + 0.5) / slope;
    if (a > b) {
        std::swap(a, b);
    }
    const double limit = static_cast<double>(steps);
    a = std::clamp(std::floor(a) - 1.0, -1.0, limit);
    b = std::clamp(std::ceil(b) + 1.0, -1.0, limit);
    first = std::max(first, static_cast<std::int64_t>(a));
    last = std::min(last, static_cast<std::int64_t>(b));
}

}  // namespace line_raster

// Calls plot(x, y, i) for every pixel of the line from a to b (device pixels)
// that lies inside clip, with i the pixel's step index from a (0 for a).
// Returns the number of steps of the whole line, clipped or not: the length a
// dash pattern advances by.
template <typename Plot>
std::int64_t RasteriseLine(QPoint a, QPoint b, const QRect& clip, Plot&& plot) {
    using line_raster::FloorDiv;
    const std::int64_t dx = std::int64_t{b.x()} - a.x();
    const std::int64_t dy = std::int64_t{b.y()} - a.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0 || clip.isEmpty()) {
        return steps;
    }
    const std::int64_t major0 = xMajor ? a.x() : a.y();
    const std::int64_t minor0 = xMajor ? a.y() : a.x();
    const std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t dm = xMajor ? dy : dx;
    const std::int64_t majorLo = xMajor ? clip.left() : clip.top();
    const std::int64_t majorHi = xMajor ? clip.right() : clip.bottom();
    const std::int64_t minorLo = xMajor ? clip.top() : clip.left();
    const std::int64_t minorHi = xMajor ? clip.bottom() : clip.right();

    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (majorStep > 0) {
        first = std::max(first, majorLo - major0);
        last = std::min(last, majorHi - major0);
    } else {
        first = std::max(first, major0 - majorHi);
        last = std::min(last, major0 - majorLo);
    }
    if (dm == 0 && (minor0 < minorLo || minor0 > minorHi)) {
        return steps;
    }
    if (dm != 0) {
        line_raster::NarrowToMinorRange(minor0, dm, steps, minorLo, minorHi, first, last);
    }
    if (first > last) {
        return steps;
    }
    // minor(i) = minor0 + floor((2 i dm + steps) / (2 steps)), stepped incrementally.
    const std::int64_t den = 2 * steps;
    std::int64_t rem = 0;
    std::int64_t q = FloorDiv(__int128{2} * first * dm + steps, den, rem);
    std::int64_t major = major0 + majorStep * first;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minor0 + q;
        if (minor >= minorLo && minor <= minorHi) {
            if (xMajor) {
                plot(static_cast<int>(major), static_cast<int>(minor), i);
            } else {
                plot(static_cast<int>(minor), static_cast<int>(major), i);
            }
        }
        major += majorStep;
        rem += 2 * dm;
        if (rem >= den) {
            ++q;
            rem -= den;
        } else if (rem < 0) {
            --q;
            rem += den;
        }
    }
    return steps;
}
