// The input state: the keys and buttons of the current input message, the
// physical keyboard, and the cursor position.
#include "platform/qt/InputState.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/Keys.h"
#include "platform/Wnd.h"
#include "platform/qt/PlatformState.h"

namespace platform_qt {

namespace {

// Answers key and cursor queries from recorded state, Qt, or an override. GetKeyState reads the
// table that RecordKey fills, while GetAsyncKeyState comes here. An override, when set, answers
// for every key; otherwise Qt reports the modifiers and mouse buttons, and other keys fall back on
// the recorded table. Cursor reads prefer a pinned position over the real one.
bool PhysicallyDown(int vk) {
    if (State().physicalKeyOverride)
        return State().physicalKeyOverride(vk);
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
            // The range test comes first because vk indexes the table; a code such as -1 or 256
            // counts as up.
            return vk >= 0 && vk < 256 && State().keysAtMessage[static_cast<size_t>(vk)];
    }
}

}  // namespace

void RecordKey(UINT vk, bool down) {
    if (vk < 256)
        State().keysAtMessage[vk] = down;
}

void SetPhysicalKeyStateOverride(std::function<bool(int vk)> isDown) {
    State().physicalKeyOverride = std::move(isDown);
}

POINT CursorPos() {
    if (const auto& pinned = State().cursorOverride)
        return *pinned;
    const QPoint pos = QCursor::pos();
    return POINT{pos.x(), pos.y()};
}

void SetCursorOverride(std::optional<POINT> pos) {
    State().cursorOverride = pos;
}

}  // namespace platform_qt

using namespace platform_qt;

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256)
        return 0;
    // 0xFF80 is -128 as a SHORT, so both a test for a negative value and a test of bit 0x8000 see
    // the key as down.
    return State().keysAtMessage[static_cast<size_t>(virtualKey)] ? static_cast<SHORT>(0xFF80) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
    return PhysicallyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetCursorPos(POINT& point) {
    point = CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // The pin goes first; otherwise CursorPos would keep returning it after the real cursor had
    // moved.
    SetCursorOverride(std::nullopt);
    QCursor::setPos(x, y);
    return TRUE;
}
