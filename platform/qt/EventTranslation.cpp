// Qt's input events as window messages: key codes, mouse flags, activation
// by a click, and the application that translates before any widget sees.
#include "platform/qt/EventTranslation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/Keys.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/Handles.h"
#include "platform/qt/InputState.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/WindowGlue.h"
#include "platform/qt/WindowWidgets.h"

namespace platform_qt {

// Relies on the consecutive codes within each range: Key_F5 is 4 above Key_F1 and gives VK_F1 + 4,
// which is VK_F5. Letters give the capital's code whatever the Shift state. The result 0 means
// that there is no mapping, and TranslateKey then leaves the event to Qt.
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
        // Qt reports Shift+Tab as Backtab; here both are the same key, and Shift is told by the
        // recorded key state.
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

UINT VirtualKeyOfEvent(const QKeyEvent& event) {
    if (const UINT vk = VirtualKeyOf(event.key()))
        return vk;
    // X11 turns Ctrl+Alt+F1..F12 into the console-switch keys; the program
    // means the function keys.
    constexpr quint32 kSwitchVt1 = 0x1008FE01, kSwitchVt12 = 0x1008FE0C;
    // The symbols are consecutive too: 0x1008FE05 is 4 above the first and gives VK_F5.
    const quint32 sym = event.nativeVirtualKey();
    if (sym >= kSwitchVt1 && sym <= kSwitchVt12)
        return VK_F1 + (sym - kSwitchVt1);
    return 0;
}

// Writes both true and false, so a key or button released since the last message is cleared as
// well. It runs before the message is delivered, so that handlers find the state belonging to that
// message. Entries of other keys stay as they are.
void RecordInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    auto& keys = State().keysAtMessage;
    keys[VK_SHIFT] = modifiers.testFlag(Qt::ShiftModifier);
    keys[VK_CONTROL] = modifiers.testFlag(Qt::ControlModifier);
    keys[VK_MENU] = modifiers.testFlag(Qt::AltModifier);
    keys[VK_LBUTTON] = buttons.testFlag(Qt::LeftButton);
    keys[VK_RBUTTON] = buttons.testFlag(Qt::RightButton);
    keys[VK_MBUTTON] = buttons.testFlag(Qt::MiddleButton);
}

// Alt has no flag among these and is left out. The left button with Ctrl gives MK_LBUTTON |
// MK_CONTROL, 1 | 8 = 9.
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

// ---- the application --------------------------------------------------------

PlatformApplication::PlatformApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The messages' time stamps count from here.
    MessageTime();
}

// A live handle without an object is not enough: RunFrame would do nothing, passToQt would stay
// false, and DeliverInput would swallow the event.
static bool IsOurWindow(HWND hwnd) {
    return IsLive(hwnd) && hwnd->wnd;
}

// Qt sees the event only if the message came through pre-translation unchanged and its handler let
// it reach default processing. Otherwise true tells Qt that the event is dealt with. A window
// destroyed during pre-translation also ends here, as passToQt is then false.
bool PlatformApplication::DeliverInput(QObject* receiver, QEvent* event, MSG& msg) {
    const QueuedResult result = DeliverQueued(msg, true);
    if (result.consumed || result.rewritten || !result.passToQt)
        return true;
    return QApplication::notify(receiver, event);
}

bool PlatformApplication::TranslateKey(QWidget* receiver, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The lookup climbs the parents, so a key pressed in an inner widget without a handle goes to
    // the nearest window around it.
    HWND target = HandleOf(receiver);
    const UINT vk = VirtualKeyOfEvent(*key);
    if (!IsOurWindow(target) || vk == 0)
        return QApplication::notify(receiver, event);
    const bool down = event->type() == QEvent::KeyPress;
    const Qt::KeyboardModifiers mods = key->modifiers();
    // A key event carries no mouse buttons, so they are asked from the application.
    RecordInputState(mods, QGuiApplication::mouseButtons());
    RecordKey(vk, down);
    // The Alt key itself counts as Alt even when the modifiers do not include it, so its own press
    // and release are system keys too.
    const bool alt = mods.testFlag(Qt::AltModifier) || vk == VK_MENU;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // Alt without Ctrl, and F10, make the system-key messages.
    const bool sys = (alt && !ctrl) || (vk == VK_F10 && !ctrl);
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // The layout of a key message's lParam: repeat count 1 in the low word, scan code in bits 16
    // to 23, Alt in bit 29, "was down before" in bit 30, "is being released" in bit 31. For scan
    // code 0x1C the first press gives 0x001C0001, an automatic repeat 0x401C0001 and the release
    // 0xC01C0001.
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

// A button that is neither left nor right is reported as the middle one. The second press of a
// middle double click arrives as a plain WM_MBUTTONDOWN.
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
    // The window is not asked when it is active already, or when the target has no live top-level
    // window.
    if (!top || top == ActiveWindow())
        return true;
    const LRESULT answer = Dispatch(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                    MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
    // Activation and eating are decided separately. The answer 0 activates and lets the press
    // through; 2 activates and eats it; MA_NOACTIVATE lets it through without activating.
    // WS_EX_NOACTIVATE prevents the activation whatever the answer, but does not eat the press.
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT &&
        !(top->exStyle & WS_EX_NOACTIVATE)) {
        ChangeActive(top, WA_CLICKACTIVE, true);
    }
    return answer != MA_NOACTIVATEANDEAT && answer != 2 /* activate and eat */;
}

// A press on a window's menu bar: the non-client press of the platform.
static UINT NonClientPress(const QMouseEvent* me) {
    switch (me->button()) {
        case Qt::LeftButton:
            return WM_NCLBUTTONDOWN;
        case Qt::RightButton:
            return WM_NCRBUTTONDOWN;
        default:
            return WM_NCMBUTTONDOWN;
    }
}

bool PlatformApplication::TranslateMouse(QWidget* receiver, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    // No handle is found for the receiver or its parents, yet its top-level widget is one of our
    // frames: the press is outside the client window. Only the press is translated; moves and
    // releases there find no target below and go to Qt.
    if (!CaptureWindow() && !HandleOf(receiver) && me->type() == QEvent::MouseButtonPress) {
        auto* frame = dynamic_cast<FrameWidget*>(receiver->window());
        if (frame && IsOurWindow(frame->Handle())) {
            const QPoint global = me->globalPosition().toPoint();
            // A non-client message carries screen coordinates, unlike the client mouse messages
            // below.
            MSG msg =
                MakeMsg(frame->Handle(), NonClientPress(me), HTMENU,
                        MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
            return DeliverInput(receiver, event, msg);
        }
    }
    // The capture outranks the widget under the pointer, so a drag that leaves the window still
    // reaches it.
    HWND target = CaptureWindow() ? CaptureWindow() : HandleOf(receiver);
    if (!IsOurWindow(target) || !target->qt->widget)
        return QApplication::notify(receiver, event);
    if (me->type() == QEvent::MouseButtonPress && me->button() != Qt::NoButton) {
        if (!MouseActivate(target, MouseMessage(me)))
            return true;
        // Activation has run handlers, which may have destroyed the target. The press is then
        // dropped, since the receiver may be gone with it.
        if (!IsOurWindow(target) || !target->qt->widget)
            return true;
    }
    RecordInputState(me->modifiers(), me->buttons());
    const QPoint global = me->globalPosition().toPoint();
    // Mapped from the screen position, because the receiver may be an inner widget or, under
    // capture, a different window. Left of or above the target the values are negative: -5 is
    // packed as 0xFFFB and must be read back as a signed 16-bit number.
    const QPoint local = target->qt->widget->mapFromGlobal(global);
    const UINT message = MouseMessage(me);
    MSG msg = MakeMsg(target, message, MouseFlags(me->modifiers(), me->buttons()),
                      MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y())));
    // MakeMsg has stamped the cursor position of this moment; the event's own position replaces
    // it, as the pointer may have moved since.
    msg.pt.x = global.x();
    msg.pt.y = global.y();
    // Input taken by the capture is the capturing window's alone.
    if (target != HandleOf(receiver)) {
        // With fromQt false, default processing cannot hand the event to the widget under the
        // pointer.
        DeliverQueued(msg, false);
        return true;
    }
    return DeliverInput(receiver, event, msg);
}

bool PlatformApplication::TranslateWheel(QWidget* receiver, QEvent* event) {
    auto* we = static_cast<QWheelEvent*>(event);
    // Only vertical turning is translated; a purely horizontal one gives 0 here and goes to Qt
    // unchanged.
    const int delta = we->angleDelta().y();
    // As on the original platform the wheel goes to the window with the
    // focus, except over a window that can never have it.
    HWND under = HandleOf(receiver);
    const bool neverFocused = IsLive(under) && TopLevelOf(under) &&
                              (TopLevelOf(under)->exStyle & WS_EX_NOACTIVATE);
    HWND target = FocusWindow() && !neverFocused ? FocusWindow() : under;
    if (!IsOurWindow(target) || delta == 0)
        return QApplication::notify(receiver, event);
    RecordInputState(we->modifiers(), we->buttons());
    const QPoint global = we->globalPosition().toPoint();
    // The signed turn sits in the high word: -120 with Ctrl held gives 0xFF880008.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseFlags(we->modifiers(), we->buttons())),
                                     static_cast<WORD>(static_cast<short>(delta)));
    // The wheel message takes screen coordinates, since its target need not be under the pointer.
    // If it reaches default processing, Qt's event still goes to the receiver, not to the focus
    // window.
    MSG msg = MakeMsg(target, WM_MOUSEWHEEL, wParam,
                      MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
    return DeliverInput(receiver, event, msg);
}

bool PlatformApplication::TranslateFocus(QWidget* receiver, QEvent* event) {
    HWND hwnd = HandleOf(receiver);
    // Qt has moved its focus already, by Tab for instance, so only our record and the messages
    // follow; passing true would set Qt's focus again. The event itself goes on to Qt in either
    // case.
    if (IsOurWindow(hwnd) && hwnd != FocusWindow())
        ChangeFocus(hwnd, false);
    return QApplication::notify(receiver, event);
}

bool PlatformApplication::notify(QObject* receiver, QEvent* event) {
    // Qt sends input through its QWindow objects before the widgets. Letting those pass
    // untranslated keeps one input from becoming two messages.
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
