// The keyboard focus, the active window and the mouse capture.
#include "platform/qt/FocusAndCapture.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/qt/Dispatch.h"
#include "platform/qt/Handles.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

// The stored handle is tested at each reading, so callers get either a live window or null.
HWND CaptureWindow() {
    HWND capture = State().capture;
    return IsLive(capture) ? capture : nullptr;
}

void SetCaptureWindow(HWND hwnd) {
    State().capture = hwnd;
}

HWND FocusWindow() {
    HWND focus = State().focus;
    return IsLive(focus) ? focus : nullptr;
}

void ChangeFocus(HWND hwnd, bool moveQtFocus) {
    // Null is allowed and takes the focus from every window; a dead handle changes nothing.
    if (hwnd && !IsLive(hwnd))
        return;
    HWND old = FocusWindow();
    if (moveQtFocus && hwnd && hwnd->qt->widget)
        hwnd->qt->widget->setFocus(Qt::OtherFocusReason);
    if (old == hwnd)
        return;
    // Set before the messages go out, so that a WM_KILLFOCUS handler asking for the focus already
    // finds the new window.
    State().focus = hwnd;
    if (old)
        Dispatch(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed hwnd or moved the focus elsewhere; WM_SETFOCUS
    // would then be untrue.
    if (hwnd && IsLive(hwnd) && State().focus == hwnd) {
        HWND top = TopLevelOf(hwnd);
        if (top && top != hwnd)
            top->lastFocus = hwnd;
        Dispatch(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

void RaiseFrame(QWidget* widget) {
    // The platform name is asked once. On "offscreen" top-level widgets are not raised, while
    // child widgets still are.
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise || !widget->isWindow())
        widget->raise();
}

HWND ActiveWindow() {
    HWND active = State().active;
    return IsLive(active) ? active : nullptr;
}

void ChangeActive(HWND topLevel, UINT state, bool raiseInQt) {
    if (topLevel && !IsLive(topLevel))
        return;
    // Comes before the comparison with the old window, so that activating the active window again
    // still raises its frame.
    if (raiseInQt && topLevel) {
        if (QWidget* frame = FrameOf(topLevel)) {
            RaiseFrame(frame);
            if (frame->isVisible())
                frame->activateWindow();
        }
    }
    HWND old = ActiveWindow();
    if (old == topLevel)
        return;
    State().active = topLevel;
    if (old) {
        Dispatch(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(topLevel));
    }
    // As with the focus, the old window's handler may have activated another window or destroyed
    // this one.
    if (topLevel && IsLive(topLevel) && State().active == topLevel) {
        Dispatch(topLevel, WM_ACTIVATE, MAKEWPARAM(state, topLevel->minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    }
}

// Clears the records without sending messages, because the window going away can no longer receive
// them.
void ForgetWindow(HWND hwnd) {
    PlatformState& s = State();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
    if (s.capture == hwnd)
        s.capture = nullptr;
}

}  // namespace platform_qt
