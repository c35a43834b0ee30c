// Sockets and the first idle moment, heard through Qt's event dispatcher.
#include "platform/qt/SocketWatch.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <map>
#include <memory>

namespace platform_qt {

namespace {

std::map<int, std::unique_ptr<QSocketNotifier>>& Notifiers() {
    static auto* notifiers = new std::map<int, std::unique_ptr<QSocketNotifier>>;
    return *notifiers;
}

int g_nHolds = 0;

void EnableAll(bool enable) {
    for (auto& [fd, notifier] : Notifiers())
        notifier->setEnabled(enable);
}

}  // namespace

void HoldSockets() {
    if (g_nHolds++ == 0)
        EnableAll(false);
}

void ReleaseSockets() {
    if (g_nHolds > 0 && --g_nHolds == 0)
        EnableAll(true);
}

void WatchSocket(int fd, std::function<void()> onReadable) {
    UnwatchSocket(fd);
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [call = std::move(onReadable)] { call(); });
    notifier->setEnabled(g_nHolds == 0);
    Notifiers()[fd] = std::move(notifier);
}

void UnwatchSocket(int fd) {
    auto it = Notifiers().find(fd);
    if (it == Notifiers().end())
        return;
    // The notifier may be the one whose signal runs now: it is disabled at
    // once and deleted once the event has been handled.
    QSocketNotifier* notifier = it->second.release();
    Notifiers().erase(it);
    notifier->setEnabled(false);
    notifier->deleteLater();
}

void WhenFirstIdle(std::function<void()> onIdle) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
    if (!dispatcher)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto call = std::make_shared<std::function<void()>>(std::move(onIdle));
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                   [connection, call] {
                                       // Held here: disconnecting may free this closure.
                                       const auto run = call;
                                       const auto link = connection;
                                       QObject::disconnect(*link);
                                       (*run)();
                                   });
}

}  // namespace platform_qt
