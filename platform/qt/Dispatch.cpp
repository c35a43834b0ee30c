// Message dispatch: sent messages, queued messages with their
// pre-translation, and the stack of messages being handled.
#include "platform/qt/Dispatch.h"

#include <QWidget>

#include "platform/CrossProcessWindows.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "platform/qt/DeferredRelease.h"
#include "platform/qt/Handles.h"
#include "platform/qt/InputState.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

// The first call sets the zero point and so returns 0. The steady clock is unaffected by changes
// to the system time. The cast to 32 bits wraps after about 49.7 days, so two stamps are to be
// compared by their unsigned difference.
DWORD MessageTime() {
    auto& start = State().clockStart;
    const auto now = std::chrono::steady_clock::now();
    if (!start)
        start = now;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now - *start).count());
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = MessageTime();
    msg.pt = CursorPos();
    return msg;
}

namespace {

LRESULT RunFrame(DispatchFrame& frame) {
    CWnd* wnd = frame.hwnd->wnd;
    if (!wnd)
        return 0;
    // Declared before the frame is pushed, so it ends after the pop: a handler may delete wnd, and
    // its memory stays until this call has returned. The cast yields the most-derived address, the
    // key that the counts use.
    DepthGuard guard(dynamic_cast<void*>(wnd));
    State().frames.push_back(&frame);
    const LRESULT result = wnd->WindowProc(frame.msg.message, frame.msg.wParam, frame.msg.lParam);
    State().frames.pop_back();
    return result;
}

// Calls f with dispatch counted for wnd, so that deleting wnd inside f is safe.
template <class F>
bool Guarded(CWnd* wnd, F f) {
    DepthGuard guard(dynamic_cast<void*>(wnd));
    return f();
}

// The liveness test is repeated here because PreTranslateMessage may just have destroyed the
// window that the walk stands on.
HWND ParentOrOwner(HWND hwnd) {
    return IsLive(hwnd) ? hwnd->parent : nullptr;
}

}  // namespace

LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(hwnd))
        return 0;
    DispatchFrame frame{hwnd, MakeMsg(hwnd, message, wParam, lParam), false, false};
    return RunFrame(frame);
}

const MSG* CurrentMessageOf(HWND hwnd) {
    const auto& frames = State().frames;
    // Innermost first: when a window is sent a message while handling another, the newer one is
    // found. The pointer leads into that dispatch's frame and ends with it.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if ((*it)->hwnd == hwnd)
            return &(*it)->msg;
    }
    return nullptr;
}

void PassCurrentToQt(HWND hwnd, UINT message) {
    const auto& frames = State().frames;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if ((*it)->hwnd != hwnd)
            continue;
        // Just the innermost frame of hwnd counts. If a WM_KEYDOWN handler sends its own window
        // another message, default processing of that one finds fromQt false and leaves the key's
        // frame unmarked.
        if ((*it)->fromQt && (*it)->msg.message == message)
            (*it)->passToQt = true;
        return;
    }
}

bool WalkPreTranslateTree(MSG& msg) {
    CWnd* mainWnd = AfxGetMainWnd();
    bool visitedMain = false;
    for (HWND h = msg.hwnd; IsLive(h); h = ParentOrOwner(h)) {
        CWnd* wnd = h->wnd;
        if (wnd && Guarded(wnd, [&] { return wnd->PreTranslateMessage(&msg) != FALSE; })) {
            return true;
        }
        // The walk ends at the main window, which has had its turn by now; the flag keeps it from
        // being asked twice.
        if (wnd && wnd == mainWnd) {
            visitedMain = true;
            break;
        }
    }
    // The main window sees the messages of windows outside its own tree too.
    if (msg.hwnd && mainWnd && !visitedMain && IsLive(mainWnd->m_hWnd)) {
        return Guarded(mainWnd, [&] { return mainWnd->PreTranslateMessage(&msg) != FALSE; });
    }
    return false;
}

bool PreTranslate(MSG& msg) {
    // Pre-translation can nest when a handler runs its own message loop, so the outer message is
    // put back afterwards.
    const MSG* previous = State().preTranslating;
    State().preTranslating = &msg;
    CWinApp* app = AfxGetApp();
    const bool consumed = app ? app->PreTranslateMessage(&msg) != FALSE : WalkPreTranslateTree(msg);
    State().preTranslating = previous;
    return consumed;
}

QueuedResult DeliverQueued(MSG& msg, bool fromQt) {
    QueuedResult result;
    // Pre-translation may change msg in place. A changed message no longer matches the Qt event,
    // so its frame gets fromQt false and the event is not passed on.
    const MSG original = msg;
    if (PreTranslate(msg)) {
        result.consumed = true;
        return result;
    }
    result.rewritten = msg.hwnd != original.hwnd || msg.message != original.message ||
                       msg.wParam != original.wParam || msg.lParam != original.lParam;
    // Pre-translation may have destroyed the window, or put another handle into the message.
    if (!IsLive(msg.hwnd))
        return result;
    DispatchFrame frame{msg.hwnd, msg, fromQt && !result.rewritten, false};
    RunFrame(frame);
    result.passToQt = frame.passToQt;
    return result;
}

}  // namespace platform_qt

using namespace platform_qt;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(hwnd))
        return cross_process::IsProxy(hwnd) ? cross_process::Send(hwnd, message, wParam, lParam) : 0;
    // Painting at once goes through a real paint event, where the painter is.
    if (message == WM_PAINT && !hwnd->qt->painter && hwnd->qt->widget) {
        hwnd->qt->widget->repaint();
        return 0;
    }
    return Dispatch(hwnd, message, wParam, lParam);
}

const MSG* GetCurrentMessage() {
    // A dispatched message takes precedence over one in pre-translation; with neither, the result
    // is null.
    if (!State().frames.empty())
        return &State().frames.back()->msg;
    return State().preTranslating;
}
