// Window timers: a Qt timer per window and id whose expiry is a queued WM_TIMER.
#include "platform/qt/Timers.h"

#include <QTimer>
#include <algorithm>

#include "platform/qt/Dispatch.h"
#include "platform/qt/Handles.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

// Keeps a window's timers in a map on its handle, keyed by id: starting an id again reuses its
// QTimer with the new interval, and stopping removes the entry.
void StartTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
    QTimer*& timer = hwnd->qt->timers[id];
    if (!timer) {
        timer = new QTimer(hwnd->qt->widget.data());
        QObject::connect(timer, &QTimer::timeout, [hwnd, id] {
            // The lambda holds a bare handle, so it checks that the window still lives before
            // using it.
            if (!IsLive(hwnd))
                return;
            MSG msg = MakeMsg(hwnd, WM_TIMER, id, 0);
            DeliverQueued(msg);
        });
    }
    // Zero becomes 1 ms; a zero QTimer would fire on every pass of the event loop.
    timer->start(static_cast<int>(std::max<UINT>(elapse, 1)));
}

bool StopTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = hwnd->qt->timers;
    auto it = timers.find(id);
    if (it == timers.end())
        return false;
    it->second->stop();
    // Deferred, because the timer may be stopped from within its own timeout.
    it->second->deleteLater();
    timers.erase(it);
    return true;
}

void StopAllTimers(HWND hwnd) {
    for (auto& [id, timer] : hwnd->qt->timers)
        timer->deleteLater();
    hwnd->qt->timers.clear();
}

}  // namespace platform_qt
