#pragma once
// Private: window timers, each a Qt timer per window and id whose expiry is
// a queued WM_TIMER.

#include "platform/qt/WindowHandle.h"

namespace platform_qt {

// Starts (or restarts) the timer id of a live window.
void StartTimer(HWND hwnd, UINT_PTR id, UINT elapse);
bool StopTimer(HWND hwnd, UINT_PTR id);
// Stops every timer of a window that is going.
void StopAllTimers(HWND hwnd);

}  // namespace platform_qt
