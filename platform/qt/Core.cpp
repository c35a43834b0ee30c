/*
 * Gives Win32-style windows, messages, focus and timers a life on top of Qt. Qt's key, mouse,
 * wheel and focus events enter at PlatformApplication::notify; input becomes an MSG that goes
 * through pre-translation and then the target's WindowProc, and Qt sees the event afterwards only
 * if the handler asked for that. Posted messages and timers take the same queued path, while sent
 * messages skip pre-translation. Handles, the stack of running dispatches, call depths, key states
 * and the focus, active and capture windows are shared process-wide state without locks, so
 * everything here belongs to the GUI thread. Handlers may destroy windows at any point, so code
 * checks IsLive again after calling one.
 */
#include "platform/qt/Core.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Keys.h"
#include "platform/WinApp.h"

namespace platform_qt {

namespace {

// ---- handle registry ------------------------------------------------------

struct Registry {
    // Holds the same handles as liveSet, so both must change together: this one keeps the order,
    // the set makes IsLive a quick lookup.
    std::vector<HWND> live;  // creation order
    std::unordered_set<HWND> liveSet;
    // Several widgets may map to one handle, which is why RetireHandle scans every entry instead
    // of removing a single key.
    QHash<const QWidget*, HWND> byWidget;
};

Registry& Handles() {
    static Registry registry;
    return registry;
}

// ---- dispatch state -------------------------------------------------------

struct Frame {
    // A frame is one WindowProc call in progress. It lives on the stack of the function that
    // dispatches it, and Frames() holds a pointer to it only while the call runs.
    HWND hwnd;
    MSG msg;
    // True only for an input message that still matches the Qt event it came from; without it
    // PassCurrentToQt has no effect.
    bool fromQt;
    bool passToQt;
};

std::vector<Frame*>& Frames() {
    static std::vector<Frame*> frames;
    return frames;
}

// Counts the running calls per object, keyed by the address of the whole object. An entry exists
// only while its count is above zero, so IsInDispatch need only look for the key.
std::unordered_map<const void*, int>& Depths() {
    static std::unordered_map<const void*, int> depths;
    return depths;
}

// Memory blocks whose release waits until the last running call into them has returned.
std::unordered_set<void*>& PendingRelease() {
    static std::unordered_set<void*> pending;
    return pending;
}

// Counts a dispatch into the object at addr; releases a deferred object once
// the count drops to zero.
class DepthGuard {
public:
    explicit DepthGuard(void* addr) : m_addr(addr) { BeginObjectCall(addr); }
    ~DepthGuard() { EndObjectCall(m_addr); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    void* m_addr;
};

// The message now in pre-translation, which has no Frame yet; GetCurrentMessage falls back to it.
const MSG* g_preTranslating = nullptr;

// ---- key state ------------------------------------------------------------

std::array<bool, 256>& KeysAtMessage() {
    static std::array<bool, 256> keys{};
    return keys;
}

// While this is set it answers in place of Qt's live keyboard and mouse state; an empty function
// brings the live state back.
std::function<bool(int)>& PhysicalOverride() {
    static std::function<bool(int)> isDown;
    return isDown;
}

HWND g_capture = nullptr;
HWND g_focus = nullptr;
HWND g_active = nullptr;

QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    // The first call starts the clock, so message times count milliseconds from there; the
    // application's constructor calls it to put that point at startup.
    if (!clock.isValid())
        clock.start();
    return clock;
}

}  // namespace

// ---- handles ----------------------------------------------------------------

HWND NewHandle(CWnd* wnd) {
    HWND hwnd = new HWND__;
    hwnd->wnd = wnd;
    Handles().live.push_back(hwnd);
    Handles().liveSet.insert(hwnd);
    return hwnd;
}

// Looks the pointer up without dereferencing it, so it may be asked about null or about a handle
// already freed.
bool IsLive(HWND hwnd) {
    return hwnd && Handles().liveSet.count(hwnd) != 0;
}

void RetireHandle(HWND hwnd) {
    // A second call for the same handle ends here, which keeps the deletion below from being
    // queued twice.
    if (!IsLive(hwnd))
        return;
    Registry& r = Handles();
    r.liveSet.erase(hwnd);
    r.live.erase(std::remove(r.live.begin(), r.live.end(), hwnd), r.live.end());
    for (auto it = r.byWidget.begin(); it != r.byWidget.end();) {
        it = it.value() == hwnd ? r.byWidget.erase(it) : std::next(it);
    }
    // Focus, activation and capture must let go before the memory is freed, or a later handle at
    // the same address could pass for the old window.
    ForgetWindow(hwnd);
    // Frames of the current event may still hold the pointer.
    QMetaObject::invokeMethod(
        qApp, [hwnd] { delete hwnd; }, Qt::QueuedConnection);
}

// Returns a copy, so a caller can loop over it while windows come and go; an entry may die during
// the loop and needs IsLive before use.
std::vector<HWND> LiveHandles() {
    return Handles().live;
}

void BindWidget(const QWidget* widget, HWND hwnd) {
    Handles().byWidget.insert(widget, hwnd);
}

QWidget* WidgetOf(HWND hwnd) {
    return IsLive(hwnd) ? hwnd->widget.data() : nullptr;
}

// Climbs from the widget to its nearest bound ancestor, so an event on an inner part of a control,
// such as a scroll area's viewport, finds the control's handle. Null when no ancestor is bound.
HWND HandleOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = Handles().byWidget.constFind(w);
        if (it != Handles().byWidget.constEnd())
            return it.value();
    }
    return nullptr;
}

QPainter* CurrentPainter(HWND hwnd) {
    return IsLive(hwnd) ? hwnd->painter : nullptr;
}

bool IsTopLevel(HWND hwnd) {
    return IsLive(hwnd) && !(hwnd->style & WS_CHILD);
}

// Follows parents while WS_CHILD is set: for a button in a panel in a dialog it passes the button
// and the panel and returns the dialog. A dead handle on the way gives null.
HWND TopLevelOf(HWND hwnd) {
    while (IsLive(hwnd) && (hwnd->style & WS_CHILD))
        hwnd = hwnd->parent;
    return IsLive(hwnd) ? hwnd : nullptr;
}

QWidget* FrameOf(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    return w ? w->window() : nullptr;
}

static std::function<void(HWND)>& CreateHook() {
    static std::function<void(HWND)> hook;
    return hook;
}

void SetCreateHook(std::function<void(HWND)> prepare) {
    CreateHook() = std::move(prepare);
}

std::function<void(HWND)> TakeCreateHook() {
    // Empties the hook as it hands it over, so one SetCreateHook serves one taker and cannot leak
    // into the next window created.
    return std::exchange(CreateHook(), nullptr);
}

// ---- dispatch ---------------------------------------------------------------

DWORD MessageTime() {
    // The cast to 32 bits makes the time wrap to zero after about 49.7 days; compare times by
    // unsigned subtraction.
    return static_cast<DWORD>(Clock().elapsed());
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = MessageTime();
    const QPoint pos = CursorPos();
    msg.pt.x = pos.x();
    msg.pt.y = pos.y();
    return msg;
}

static LRESULT DispatchFrame(Frame& frame) {
    CWnd* wnd = frame.hwnd->wnd;
    if (!wnd)
        return 0;
    // dynamic_cast to void* gives the start of the most derived object, the address operator
    // delete gets, so the count and a deferred release agree on the key. The guard keeps this
    // address because wnd may be destroyed inside WindowProc; nothing below may touch wnd.
    DepthGuard guard(dynamic_cast<void*>(wnd));
    Frames().push_back(&frame);
    const LRESULT result = wnd->WindowProc(frame.msg.message, frame.msg.wParam, frame.msg.lParam);
    Frames().pop_back();
    return result;
}

LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(hwnd))
        return 0;
    Frame frame{hwnd, MakeMsg(hwnd, message, wParam, lParam), false, false};
    return DispatchFrame(frame);
}

// Searches from the innermost frame outwards, so with nested dispatches to one window the latest
// message wins. The pointer is good only while that dispatch runs.
const MSG* CurrentMessageOf(HWND hwnd) {
    for (auto it = Frames().rbegin(); it != Frames().rend(); ++it) {
        if ((*it)->hwnd == hwnd)
            return &(*it)->msg;
    }
    return nullptr;
}

void PassCurrentToQt(HWND hwnd, UINT message) {
    for (auto it = Frames().rbegin(); it != Frames().rend(); ++it) {
        if ((*it)->hwnd != hwnd)
            continue;
        // Only the window's innermost frame counts, and its message must match: a handler that
        // sends itself another message cannot forward the outer Qt event by accident.
        if ((*it)->fromQt && (*it)->msg.message == message)
            (*it)->passToQt = true;
        return;
    }
}

bool IsInDispatch(const void* p) {
    return Depths().count(p) != 0;
}

void BeginObjectCall(void* addr) {
    ++Depths()[addr];
}

void EndObjectCall(void* addr) {
    auto it = Depths().find(addr);
    if (it == Depths().end() || --it->second > 0)
        return;
    // The count goes before the memory does, since a new object may get the same address and must
    // start without one.
    Depths().erase(it);
    if (PendingRelease().erase(addr))
        ::operator delete(addr);
}

void DeferRelease(void* p) {
    PendingRelease().insert(p);
}

// Calls f with dispatch counted for wnd, so that deleting wnd inside f is safe.
template <class F>
static bool Guarded(CWnd* wnd, F f) {
    DepthGuard guard(dynamic_cast<void*>(wnd));
    return f();
}

static HWND ParentOrOwner(HWND hwnd) {
    return IsLive(hwnd) ? hwnd->parent : nullptr;
}

// Offers the message to the target and then to each parent until one consumes it or the main
// window has had its turn. A handler may destroy its own window; ParentOrOwner then returns null
// and the walk ends. A message without a window reaches nobody here.
bool WalkPreTranslateTree(MSG& msg) {
    CWnd* mainWnd = AfxGetMainWnd();
    bool visitedMain = false;
    for (HWND h = msg.hwnd; IsLive(h); h = ParentOrOwner(h)) {
        CWnd* wnd = h->wnd;
        if (wnd && Guarded(wnd, [&] { return wnd->PreTranslateMessage(&msg) != FALSE; })) {
            return true;
        }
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
    // A handler can run a nested loop that pre-translates other messages, so the previous pointer
    // is put back instead of null.
    const MSG* previous = g_preTranslating;
    g_preTranslating = &msg;
    CWinApp* app = AfxGetApp();
    const bool consumed = app ? app->PreTranslateMessage(&msg) != FALSE : WalkPreTranslateTree(msg);
    g_preTranslating = previous;
    return consumed;
}

QueuedResult DeliverQueued(MSG& msg, bool fromQt) {
    QueuedResult result;
    // Kept for comparison because PreTranslateMessage may change the message in place. A changed
    // message is still dispatched, to its new target, but no longer stands for the Qt event, so
    // that event is not forwarded.
    const MSG original = msg;
    if (PreTranslate(msg)) {
        result.consumed = true;
        return result;
    }
    result.rewritten = msg.hwnd != original.hwnd || msg.message != original.message ||
                       msg.wParam != original.wParam || msg.lParam != original.lParam;
    // Catches windows destroyed during pre-translation as well as messages posted without a
    // window.
    if (!IsLive(msg.hwnd))
        return result;
    Frame frame{msg.hwnd, msg, fromQt && !result.rewritten, false};
    DispatchFrame(frame);
    result.passToQt = frame.passToQt;
    return result;
}

// ---- keys -------------------------------------------------------------------

UINT VirtualKeyOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Menu:
            return VK_APPS;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_CapsLock:
            return VK_CAPITAL;
        default:
            return 0;
    }
}

// Overwrites the modifiers and mouse buttons from the event itself, which also corrects a release
// that went to another application. Other keys keep what RecordKey last stored.
void RecordInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    auto& keys = KeysAtMessage();
    keys[VK_SHIFT] = modifiers.testFlag(Qt::ShiftModifier);
    keys[VK_CONTROL] = modifiers.testFlag(Qt::ControlModifier);
    keys[VK_MENU] = modifiers.testFlag(Qt::AltModifier);
    keys[VK_LBUTTON] = buttons.testFlag(Qt::LeftButton);
    keys[VK_RBUTTON] = buttons.testFlag(Qt::RightButton);
    keys[VK_MBUTTON] = buttons.testFlag(Qt::MiddleButton);
}

void RecordKey(UINT vk, bool down) {
    if (vk < 256)
        KeysAtMessage()[vk] = down;
}

UINT MouseFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    UINT flags = 0;
    if (buttons.testFlag(Qt::LeftButton))
        flags |= MK_LBUTTON;
    if (buttons.testFlag(Qt::RightButton))
        flags |= MK_RBUTTON;
    if (buttons.testFlag(Qt::MiddleButton))
        flags |= MK_MBUTTON;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= MK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= MK_CONTROL;
    return flags;
}

void SetPhysicalKeyStateOverride(std::function<bool(int vk)> isDown) {
    PhysicalOverride() = std::move(isDown);
}

// Qt can report live state only for modifiers and mouse buttons; other keys fall back to the last
// recorded state, and codes outside 0 to 255 count as up.
static bool PhysicallyDown(int vk) {
    if (PhysicalOverride())
        return PhysicalOverride()(vk);
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
        case VK_SHIFT:
            return mods.testFlag(Qt::ShiftModifier);
        case VK_CONTROL:
            return mods.testFlag(Qt::ControlModifier);
        case VK_MENU:
            return mods.testFlag(Qt::AltModifier);
        case VK_LBUTTON:
            return buttons.testFlag(Qt::LeftButton);
        case VK_RBUTTON:
            return buttons.testFlag(Qt::RightButton);
        case VK_MBUTTON:
            return buttons.testFlag(Qt::MiddleButton);
        default:
            return vk >= 0 && vk < 256 && KeysAtMessage()[static_cast<size_t>(vk)];
    }
}

static std::optional<QPoint>& CursorOverride() {
    static std::optional<QPoint> pos;
    return pos;
}

QPoint CursorPos() { return CursorOverride() ? *CursorOverride() : QCursor::pos(); }

void SetCursorOverride(std::optional<QPoint> pos) { CursorOverride() = pos; }

HWND CaptureWindow() {
    // SetCaptureWindow stores what it is given, so liveness is checked here on reading.
    return IsLive(g_capture) ? g_capture : nullptr;
}
void SetCaptureWindow(HWND hwnd) {
    g_capture = hwnd;
}

// ---- focus and activation ---------------------------------------------------

HWND FocusWindow() {
    return IsLive(g_focus) ? g_focus : nullptr;
}

// With moveQtFocus false only this record and the messages change, for when Qt has moved its own
// focus already. A null hwnd clears the focus; a dead one is ignored.
void ChangeFocus(HWND hwnd, bool moveQtFocus) {
    if (hwnd && !IsLive(hwnd))
        return;
    HWND old = FocusWindow();
    if (moveQtFocus && hwnd && hwnd->widget)
        hwnd->widget->setFocus(Qt::OtherFocusReason);
    if (old == hwnd)
        return;
    g_focus = hwnd;
    if (old)
        Dispatch(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed the new window or moved the focus elsewhere; in
    // either case WM_SETFOCUS would be wrong.
    if (hwnd && IsLive(hwnd) && g_focus == hwnd) {
        HWND top = TopLevelOf(hwnd);
        // The top-level window remembers which child had the focus; taking the focus itself leaves
        // that memory alone.
        if (top && top != hwnd)
            top->lastFocus = hwnd;
        Dispatch(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

HWND ActiveWindow() {
    return IsLive(g_active) ? g_active : nullptr;
}

void ChangeActive(HWND topLevel, UINT state, bool raiseInQt) {
    if (topLevel && !IsLive(topLevel))
        return;
    if (raiseInQt && topLevel) {
        if (QWidget* frame = FrameOf(topLevel)) {
            frame->raise();
            frame->activateWindow();
        }
    }
    HWND old = ActiveWindow();
    if (old == topLevel)
        return;
    // Set before the messages go out, so handlers asking for ActiveWindow already see the new one.
    // The old window hears first, and the new one only if that handler left it alive and active.
    g_active = topLevel;
    if (old) {
        Dispatch(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(topLevel));
    }
    if (topLevel && IsLive(topLevel) && g_active == topLevel) {
        Dispatch(topLevel, WM_ACTIVATE, MAKEWPARAM(state, topLevel->minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    }
}

void ForgetWindow(HWND hwnd) {
    if (g_focus == hwnd)
        g_focus = nullptr;
    if (g_active == hwnd)
        g_active = nullptr;
    if (g_capture == hwnd)
        g_capture = nullptr;
}

// ---- the application --------------------------------------------------------

PlatformApplication::PlatformApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Clock();
}

static bool IsOurWindow(HWND hwnd) {
    return IsLive(hwnd) && hwnd->wnd;
}

bool PlatformApplication::DeliverInput(QObject* receiver, QEvent* event, MSG& msg) {
    const QueuedResult result = DeliverQueued(msg, true);
    // Returning true tells Qt the event is handled. Qt's own processing runs only for an unchanged
    // message whose handler called PassCurrentToQt.
    if (result.consumed || result.rewritten || !result.passToQt)
        return true;
    return QApplication::notify(receiver, event);
}

bool PlatformApplication::TranslateKey(QWidget* receiver, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    HWND target = HandleOf(receiver);
    const UINT vk = VirtualKeyOf(key->key());
    if (!IsOurWindow(target) || vk == 0)
        return QApplication::notify(receiver, event);
    const bool down = event->type() == QEvent::KeyPress;
    const Qt::KeyboardModifiers mods = key->modifiers();
    RecordInputState(mods, QGuiApplication::mouseButtons());
    // Comes after RecordInputState so that, for a modifier key itself, the event's own direction
    // overrides what modifiers() reported.
    RecordKey(vk, down);
    // The Alt key's own events count as Alt even where the modifiers leave it out, so releasing
    // Alt alone still gives WM_SYSKEYUP.
    const bool alt = mods.testFlag(Qt::AltModifier) || vk == VK_MENU;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // Alt without Ctrl, and F10, make the system-key messages.
    const bool sys = (alt && !ctrl) || (vk == VK_F10 && !ctrl);
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Builds the Win32 key data: repeat count 1, scan code in bits 16 to 23, Alt in bit 29,
    // previously down in bit 30, release in bit 31. Releasing Alt with scan code 0x38 gives
    // 0xE0380001.
    DWORD data = 1 | ((key->nativeScanCode() & 0xFF) << 16);
    if (alt)
        data |= 1u << 29;
    if (!down || key->isAutoRepeat())
        data |= 1u << 30;
    if (!down)
        data |= 1u << 31;
    MSG msg = MakeMsg(target, message, vk, static_cast<LPARAM>(data));
    return DeliverInput(receiver, event, msg);
}

static UINT MouseMessage(const QMouseEvent* me) {
    const bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
    switch (me->type()) {
        case QEvent::MouseButtonPress:
            return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        case QEvent::MouseButtonRelease:
            return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : WM_MBUTTONUP;
        case QEvent::MouseButtonDblClick:
            return left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : WM_MBUTTONDOWN;
        default:
            return WM_MOUSEMOVE;
    }
}

// A press in an inactive top-level window activates it unless the window
// answers WM_MOUSEACTIVATE otherwise; returns false when the press is eaten.
static bool MouseActivate(HWND target, UINT message) {
    HWND top = TopLevelOf(target);
    if (!top || top == ActiveWindow())
        return true;
    // MA_NOACTIVATE delivers the press without activating, MA_NOACTIVATEANDEAT does neither, and 2
    // activates but drops the press. Any other answer, zero included, activates and delivers.
    const LRESULT answer = Dispatch(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                    MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
        ChangeActive(top, WA_CLICKACTIVE, true);
    }
    return answer != MA_NOACTIVATEANDEAT && answer != 2 /* activate and eat */;
}

bool PlatformApplication::TranslateMouse(QWidget* receiver, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    // A window holding the capture gets the mouse wherever the pointer is; otherwise the window
    // under it does.
    HWND target = CaptureWindow() ? CaptureWindow() : HandleOf(receiver);
    if (!IsOurWindow(target) || !target->widget)
        return QApplication::notify(receiver, event);
    if (me->type() == QEvent::MouseButtonPress && me->button() != Qt::NoButton) {
        if (!MouseActivate(target, MouseMessage(me)))
            return true;
        // Activation runs handlers that may have destroyed the target, so it is checked again
        // before its widget is used.
        if (!IsOurWindow(target) || !target->widget)
            return true;
    }
    RecordInputState(me->modifiers(), me->buttons());
    const QPoint global = me->globalPosition().toPoint();
    // The position is mapped anew because under capture the receiver may be a different widget. It
    // can be negative: x = -5 is stored as 0xFFFB and must be read back as a signed 16-bit value.
    const QPoint local = target->widget->mapFromGlobal(global);
    const UINT message = MouseMessage(me);
    MSG msg = MakeMsg(target, message, MouseFlags(me->modifiers(), me->buttons()),
                      MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y())));
    // Replaces the cursor position MakeMsg read with the event's own, since the pointer may have
    // moved on.
    msg.pt.x = global.x();
    msg.pt.y = global.y();
    return DeliverInput(receiver, event, msg);
}

bool PlatformApplication::TranslateWheel(QWidget* receiver, QEvent* event) {
    auto* we = static_cast<QWheelEvent*>(event);
    // Purely horizontal scrolling has a zero y delta and goes straight to Qt.
    const int delta = we->angleDelta().y();
    // As on the original platform the wheel goes to the window with the focus.
    HWND target = FocusWindow() ? FocusWindow() : HandleOf(receiver);
    if (!IsOurWindow(target) || delta == 0)
        return QApplication::notify(receiver, event);
    RecordInputState(we->modifiers(), we->buttons());
    const QPoint global = we->globalPosition().toPoint();
    // The signed delta sits in the high word, so one notch towards the user, -120, becomes 0xFF88.
    // Unlike other mouse messages, the position in lParam is in screen coordinates.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseFlags(we->modifiers(), we->buttons())),
                                     static_cast<WORD>(static_cast<short>(delta)));
    MSG msg = MakeMsg(target, WM_MOUSEWHEEL, wParam,
                      MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
    return DeliverInput(receiver, event, msg);
}

bool PlatformApplication::TranslateFocus(QWidget* receiver, QEvent* event) {
    HWND hwnd = HandleOf(receiver);
    // Qt has already moved its focus, so only the record and the messages follow. Moving between
    // inner widgets of one control changes nothing, as both resolve to the same handle.
    if (IsOurWindow(hwnd) && hwnd != FocusWindow())
        ChangeFocus(hwnd, false);
    return QApplication::notify(receiver, event);
}

bool PlatformApplication::notify(QObject* receiver, QEvent* event) {
    // Events for objects that are not widgets, the posted queue among them, pass through
    // untouched.
    if (!receiver->isWidgetType())
        return QApplication::notify(receiver, event);
    auto* widget = static_cast<QWidget*>(receiver);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return TranslateKey(widget, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return TranslateMouse(widget, event);
        case QEvent::Wheel:
            return TranslateWheel(widget, event);
        case QEvent::FocusIn:
            return TranslateFocus(widget, event);
        default:
            return QApplication::notify(receiver, event);
    }
}

}  // namespace platform_qt

// ---- the public functions of the core ----------------------------------------

using namespace platform_qt;

namespace {

// Carries a posted message through Qt's queue to whichever loop runs next.
class PostedMessageEvent : public QEvent {
public:
    // The type number is registered once, on first use, and shared by every posted message.
    static QEvent::Type Kind() {
        static const int kind = QEvent::registerEventType();
        return static_cast<QEvent::Type>(kind);
    }
    explicit PostedMessageEvent(const MSG& msg) : QEvent(Kind()), m_msg(msg) {}
    MSG m_msg;
};

class PostedQueue : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != PostedMessageEvent::Kind())
            return QObject::event(e);
        MSG msg = static_cast<PostedMessageEvent*>(e)->m_msg;
        // The window was alive when the message was posted but may have gone since; its message is
        // then dropped.
        if (msg.hwnd && !IsLive(msg.hwnd))
            return true;
        DeliverQueued(msg);
        return true;
    }
};

PostedQueue* Queue() {
    // Never deleted, so it is not torn down with the other statics at exit.
    static PostedQueue* queue = new PostedQueue;
    return queue;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(hwnd))
        return 0;
    // Painting at once goes through a real paint event, where the painter is.
    if (message == WM_PAINT && !hwnd->painter && hwnd->widget) {
        hwnd->widget->repaint();
        return 0;
    }
    // A WM_PAINT gets here when a painter is already set, that is, during painting, where another
    // repaint would recurse.
    return Dispatch(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsLive(hwnd))
        return FALSE;
    // Qt takes ownership of the event. The time and cursor position in the message are those of
    // posting, not of delivery.
    QCoreApplication::postEvent(Queue(),
                                new PostedMessageEvent(MakeMsg(hwnd, message, wParam, lParam)));
    return TRUE;
}

const MSG* GetCurrentMessage() {
    // A running handler's message comes first; with no dispatch running it is the one in
    // pre-translation, or null.
    if (!Frames().empty())
        return &Frames().back()->msg;
    return g_preTranslating;
}

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256)
        return 0;
    // 0xFF80 is negative as a SHORT, so tests for a value below zero and for bit 0x8000 both work;
    // the low toggle bit stays clear.
    return KeysAtMessage()[static_cast<size_t>(virtualKey)] ? static_cast<SHORT>(0xFF80) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
    return PhysicallyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

// Timers: a Qt timer per window and id whose expiry is a queued WM_TIMER.
namespace platform_qt {

void StartTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
    // The handle must be alive, as it is used unchecked. An id already in use keeps its timer,
    // which start() below restarts with the new interval.
    QTimer*& timer = hwnd->timers[id];
    if (!timer) {
        timer = new QTimer(hwnd->widget.data());
        QObject::connect(timer, &QTimer::timeout, [hwnd, id] {
            // Captures the handle by value and checks it at expiry, because the window may be
            // retired while the timer still exists.
            if (!IsLive(hwnd))
                return;
            MSG msg = MakeMsg(hwnd, WM_TIMER, id, 0);
            DeliverQueued(msg);
        });
    }
    // A zero interval is raised to one millisecond, as a Qt timer of zero would fire on every pass
    // of the event loop.
    timer->start(static_cast<int>(std::max<UINT>(elapse, 1)));
}

bool StopTimer(HWND hwnd, UINT_PTR id) {
    auto it = hwnd->timers.find(id);
    if (it == hwnd->timers.end())
        return false;
    it->second->stop();
    // A window often stops a timer from its own WM_TIMER, while that QTimer is still emitting
    // timeout, so deletion has to wait for the event loop.
    it->second->deleteLater();
    hwnd->timers.erase(it);
    return true;
}

}  // namespace platform_qt
