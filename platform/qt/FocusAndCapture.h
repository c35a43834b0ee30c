#pragma once
// Private: the keyboard focus, the active top-level window and the mouse
// capture, each moved with the messages that tell the windows.

#include "platform/qt/WindowHandle.h"

namespace platform_qt {

HWND FocusWindow();
// Moves the focus with WM_KILLFOCUS / WM_SETFOCUS; syncs Qt's focus when
// moveQtFocus.
void ChangeFocus(HWND hwnd, bool moveQtFocus);
HWND ActiveWindow();
// Activates a top-level window with WM_ACTIVATE to the old and the new one;
// raises its frame too when raiseInQt.
void ChangeActive(HWND topLevel, UINT state, bool raiseInQt);
HWND CaptureWindow();
void SetCaptureWindow(HWND hwnd);
// A window is going: focus, activation and capture forget it.
void ForgetWindow(HWND hwnd);

}  // namespace platform_qt
