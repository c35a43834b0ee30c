#pragma once
// Client pixels on a screen with more device pixels than client pixels (a
// device pixel ratio above 1, such as 2 on a high-density screen or 1.25 on
// a scaled desktop). Coordinates stay client pixels everywhere above the
// platform; only a frame's pixels are device pixels. A client pixel edge
// maps to a device pixel edge by rounding up, so that neighbouring client
// pixels tile the device pixels without gaps or overlaps at any ratio, and
// the right edge of a frame w client pixels wide lands on its last device
// column, ceil(w × ratio).

#include <climits>
#include <cmath>

// The device pixel edge of a client pixel edge (or the first device pixel of
// a client pixel) at the given ratio.
inline int ToDevicePixels(int client, double ratio) {
    if (ratio == 1.0)
        return client;
    // The slack keeps a product that is whole in exact arithmetic (10 × 1.1)
    // from rounding up past it.
    const double device = std::ceil(client * ratio - 1e-6);
    if (device >= INT_MAX)
        return INT_MAX;
    return device <= INT_MIN ? INT_MIN : static_cast<int>(device);
}
