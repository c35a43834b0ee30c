// Posted messages: each travels through Qt's queue to whichever loop runs
// next, and is delivered as a queued message unless its window has gone.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "platform/Messages.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/Handles.h"
#include "platform/qt/PlatformState.h"

namespace platform_qt {

namespace {

class PostedMessageEvent : public QEvent {
public:
    static QEvent::Type Kind() {
        static const int kind = QEvent::registerEventType();
        return static_cast<QEvent::Type>(kind);
    }
    explicit PostedMessageEvent(const MSG& msg) : QEvent(Kind()), m_msg(msg) {}
    MSG m_msg;
};

}  // namespace

class PostedQueue : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != PostedMessageEvent::Kind())
            return QObject::event(e);
        MSG msg = static_cast<PostedMessageEvent*>(e)->m_msg;
        if (msg.hwnd && !IsLive(msg.hwnd))
            return true;
        DeliverQueued(msg);
        return true;
    }
};

namespace {

PostedQueue* Queue() {
    PostedQueue*& queue = State().postedQueue;
    if (!queue)
        queue = new PostedQueue;
    return queue;
}

}  // namespace

}  // namespace platform_qt

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace platform_qt;
    if (hwnd && !IsLive(hwnd))
        return FALSE;
    QCoreApplication::postEvent(Queue(), new PostedMessageEvent(MakeMsg(hwnd, message, wParam, lParam)));
    return TRUE;
}
