#pragma once
// Private: message dispatch. A sent message calls the window procedure at
// once; a queued one (input, posted, timer) passes the pre-translation
// first. Each dispatch is a frame on a stack, so that Default() and
// GetCurrentMessage know the message being handled.

#include "platform/Messages.h"
#include "platform/qt/WindowHandle.h"

namespace platform_qt {

// The message dispatched to a window now. fromQt marks a message made from
// a Qt event; passToQt records that it reached default processing.
struct DispatchFrame {
    HWND hwnd;
    MSG msg;
    bool fromQt;
    bool passToQt;
};

// Calls the window procedure of hwnd's object (a sent message); 0 when the
// handle names no live window.
LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A queued message: runs the pre-translation and, unless that consumed it,
// dispatches it. fromQt marks a message made from a Qt event: passToQt then
// tells whether it reached default processing; rewritten tells whether the
// pre-translation changed it.
struct QueuedResult {
    bool consumed = false;
    bool rewritten = false;
    bool passToQt = false;
};
QueuedResult DeliverQueued(MSG& msg, bool fromQt = false);
// Runs the application's pre-translation (or the default walk).
bool PreTranslate(MSG& msg);
// The default walk: the window, its parents and owners, and the main window.
bool WalkPreTranslateTree(MSG& msg);
// The message being dispatched to hwnd now, or nullptr.
const MSG* CurrentMessageOf(HWND hwnd);
// Marks that the message now dispatched from a Qt event reached default
// processing, so that Qt gets the event too.
void PassCurrentToQt(HWND hwnd, UINT message);

// Milliseconds since the platform started.
DWORD MessageTime();
// A message stamped with the time and the cursor position.
MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform_qt
