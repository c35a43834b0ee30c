#pragma once
// Private: the input state that messages carry: the keys and buttons down
// when the current input message was made, the physical keyboard, and the
// cursor position.

#include <functional>
#include <optional>

#include "platform/Types.h"

namespace platform_qt {

void RecordKey(UINT vk, bool down);
// Overrides the physical key state (tests); empty to read the real one.
void SetPhysicalKeyStateOverride(std::function<bool(int vk)> isDown);

// The cursor position in screen pixels; tests may pin it (nullopt: the real one).
POINT CursorPos();
void SetCursorOverride(std::optional<POINT> pos);

}  // namespace platform_qt
