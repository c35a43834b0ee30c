#pragma once
// Private: the registry of window handles. A handle names a window from
// NewHandle until RetireHandle; its memory outlives it until the current
// event has been handled, since frames of that event may still hold it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/qt/WindowHandle.h"

namespace platform_qt {

HWND NewHandle(CWnd* wnd);
bool IsLive(HWND hwnd);
// Ends a handle: it names no window any more; its memory goes once the
// current event has been handled.
void RetireHandle(HWND hwnd);
// Every live handle, in creation order.
std::vector<HWND> LiveHandles();
HWND TopLevelOf(HWND hwnd);
bool IsTopLevel(HWND hwnd);
// A top-level window of this process whose caption is exactly caption.
HWND FindTopLevel(const CString& caption);

// The number a live window is known by to other processes, 0 for none; the
// live window of a number, nullptr for none.
std::uint64_t SerialOf(HWND hwnd);
HWND HandleOfSerial(std::uint64_t serial);

// Runs once, inside the next CreateEx, after the widgets exist and before
// WM_CREATE: a dialog sets its font, background and menu there.
void SetCreateHook(std::function<void(HWND)> prepare);
std::function<void(HWND)> TakeCreateHook();

}  // namespace platform_qt
