#pragma once
// Private core of the window layer: the handle registry, message dispatch
// with its current-message stack, deferred release of window objects, the
// queue of posted messages, key state and window activation.

#include <QApplication>
#include <QPoint>
#include <functional>
#include <optional>

#include "platform/qt/WindowGlue.h"

class QKeyEvent;
class QWidget;

namespace platform_qt {

// ---- handles ------------------------------------------------------------
HWND NewHandle(CWnd* wnd);
bool IsLive(HWND hwnd);
// Ends a handle: it names no window any more; its memory goes once the
// current event has been handled.
void RetireHandle(HWND hwnd);
// Frees the menu bar and the system menu of a window that is going.
void DestroyWindowMenus(HWND hwnd);
// How many menus are alive; tests count them, since a freed menu's address
// may come back as the next menu's handle.
size_t LiveMenuCount();
// Every live handle, in creation order.
std::vector<HWND> LiveHandles();
// Makes widget (and its children without a handle) report as hwnd.
void BindWidget(const QWidget* widget, HWND hwnd);
HWND TopLevelOf(HWND hwnd);
bool IsTopLevel(HWND hwnd);
// The frame widget of a top-level window (the client widget's window).
QWidget* FrameOf(HWND hwnd);

// Runs once, inside the next CreateEx, after the widgets exist and before
// WM_CREATE: a dialog sets its font, background and menu there.
void SetCreateHook(std::function<void(HWND)> prepare);
std::function<void(HWND)> TakeCreateHook();
// Creates the template controls' makers on first use.
void RegisterStandardControlsOnce();

// ---- dispatch -------------------------------------------------------------
// Calls the window procedure of hwnd's object (a sent message); 0 when the
// handle names no live window.
LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A queued message: runs the pre-translation and, unless that consumed it,
// dispatches it. Returns true when it was consumed. fromQt marks a message
// made from a Qt event: passToQt then tells whether it reached default
// processing; rewritten tells whether the pre-translation changed it.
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
// True while dispatch for the object at p (its most-derived address) runs.
bool IsInDispatch(const void* p);
// Counts a call into the object at addr (its most-derived address) like a
// dispatch; the last End releases an object deleted meanwhile.
void BeginObjectCall(void* addr);
void EndObjectCall(void* addr);
void DeferRelease(void* p);

DWORD MessageTime();
MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- keys and mouse -------------------------------------------------------
UINT VirtualKeyOf(int qtKey);
UINT VirtualKeyOfEvent(const QKeyEvent& event);
// Records the key and button state that comes with a queued input message.
void RecordInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
void RecordKey(UINT vk, bool down);
UINT MouseFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Overrides the physical key state (tests); empty to read the real one.
void SetPhysicalKeyStateOverride(std::function<bool(int vk)> isDown);

void StartTimer(HWND hwnd, UINT_PTR id, UINT elapse);
bool StopTimer(HWND hwnd, UINT_PTR id);

// The cursor position in screen pixels; tests may pin it (nullopt: the real one).
QPoint CursorPos();
void SetCursorOverride(std::optional<QPoint> pos);

HWND CaptureWindow();
void SetCaptureWindow(HWND hwnd);

// ---- focus and activation -------------------------------------------------
HWND FocusWindow();
// Moves the focus with WM_KILLFOCUS / WM_SETFOCUS; syncs Qt's focus when
// moveQtFocus.
void ChangeFocus(HWND hwnd, bool moveQtFocus);
HWND ActiveWindow();
// Raises a widget where the window system can (the offscreen one cannot).
void RaiseFrame(QWidget* widget);
// Activates a top-level window with WM_ACTIVATE to the old and the new one.
void ChangeActive(HWND topLevel, UINT state, bool raiseInQt);
// A window is going: focus, activation and capture forget it.
void ForgetWindow(HWND hwnd);

// ---- the Qt application ---------------------------------------------------
// Our QApplication: it turns input events into window messages before any
// widget sees them.
class PlatformApplication : public QApplication {
public:
    PlatformApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool TranslateKey(QWidget* receiver, QEvent* event);
    bool TranslateMouse(QWidget* receiver, QEvent* event);
    bool TranslateWheel(QWidget* receiver, QEvent* event);
    bool TranslateFocus(QWidget* receiver, QEvent* event);
    bool DeliverInput(QObject* receiver, QEvent* event, MSG& msg);
};

}  // namespace platform_qt
