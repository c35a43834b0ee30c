// The registry of window handles and the widgets bound to them.
#include "platform/qt/Handles.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/WindowGlue.h"

HWND__::HWND__() : qt(std::make_unique<platform_qt::WindowGlue>()) {}
// Defined here because destroying the unique_ptr needs the complete WindowGlue type.
HWND__::~HWND__() = default;

namespace platform_qt {

// Registers the handle in all the lookups at once; RetireHandle must undo each of them. Serials
// count upwards and are not reused, whereas a new handle may get the address of a deleted one.
HWND NewHandle(CWnd* wnd) {
    HWND hwnd = new HWND__;
    hwnd->wnd = wnd;
    PlatformState& s = State();
    s.live.push_back(hwnd);
    s.liveSet.insert(hwnd);
    const std::uint64_t serial = s.nextSerial++;
    s.serialOf[hwnd] = serial;
    s.bySerial[serial] = hwnd;
    return hwnd;
}

bool IsLive(HWND hwnd) {
    return hwnd && State().liveSet.count(hwnd) != 0;
}

void RetireHandle(HWND hwnd) {
    if (!IsLive(hwnd))
        return;
    PlatformState& s = State();
    s.liveSet.erase(hwnd);
    // Needs the serialOf entry, so it comes before that entry is erased.
    s.bySerial.erase(s.serialOf[hwnd]);
    s.serialOf.erase(hwnd);
    s.live.erase(std::remove(s.live.begin(), s.live.end(), hwnd), s.live.end());
    // Several widgets may be bound to one handle, so the whole map is searched; erase returns the
    // next valid position.
    for (auto it = s.byWidget.begin(); it != s.byWidget.end();) {
        it = it->second == hwnd ? s.byWidget.erase(it) : std::next(it);
    }
    ForgetWindow(hwnd);
    // Frames of the current event may still hold the pointer.
    QMetaObject::invokeMethod(
        qApp, [hwnd] { delete hwnd; }, Qt::QueuedConnection);
}

// Returns a copy, so a caller may create or destroy windows while going through it.
std::vector<HWND> LiveHandles() {
    return State().live;
}

void BindWidget(const QWidget* widget, HWND hwnd) {
    State().byWidget[widget] = hwnd;
}

QWidget* WidgetOf(HWND hwnd) {
    return IsLive(hwnd) ? hwnd->qt->widget.data() : nullptr;
}

// Climbs from the widget to its parents until one is bound; null when none is.
HWND HandleOf(const QWidget* widget) {
    const auto& byWidget = State().byWidget;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = byWidget.find(w);
        if (it != byWidget.end())
            return it->second;
    }
    return nullptr;
}

QPainter* CurrentPainter(HWND hwnd) {
    return IsLive(hwnd) ? hwnd->qt->painter : nullptr;
}

bool IsTopLevel(HWND hwnd) {
    return IsLive(hwnd) && !(hwnd->style & WS_CHILD);
}

// A child whose chain of parents is broken by a dead handle has no top-level window and gives
// null.
HWND TopLevelOf(HWND hwnd) {
    while (IsLive(hwnd) && (hwnd->style & WS_CHILD))
        hwnd = hwnd->parent;
    return IsLive(hwnd) ? hwnd : nullptr;
}

QWidget* FrameOf(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    return w ? w->window() : nullptr;
}

HWND FindTopLevel(const CString& caption) {
    // The list is in order of creation, so the oldest of several windows with the same caption is
    // found.
    for (HWND h : State().live) {
        if (!(h->style & WS_CHILD) && !h->destroying && h->text == caption)
            return h;
    }
    return nullptr;
}

// Gives 0 for a handle that is not registered, retired ones included.
std::uint64_t SerialOf(HWND hwnd) {
    const auto it = State().serialOf.find(hwnd);
    return it == State().serialOf.end() ? 0 : it->second;
}

HWND HandleOfSerial(std::uint64_t serial) {
    const auto it = State().bySerial.find(serial);
    return it == State().bySerial.end() ? nullptr : it->second;
}

void SetCreateHook(std::function<void(HWND)> prepare) {
    State().createHook = std::move(prepare);
}

// Taking the hook also clears it, so it serves one creation and not the windows created after
// that.
std::function<void(HWND)> TakeCreateHook() {
    return std::exchange(State().createHook, nullptr);
}

}  // namespace platform_qt
