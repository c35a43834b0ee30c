#pragma once
// The colours that more than one window of the viewer shows.

#include "platform/Types.h"

namespace res {

// The background of the image windows' and the control panel's status bars.
constexpr COLORREF kStatusBarColor = RGB(180, 180, 180);

}  // namespace res
