// The notification-area icons over QSystemTrayIcon, which speaks
// StatusNotifierItem or the X11 system tray as the desktop offers.
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Messages.h"
#include "platform/qt/Handles.h"
#include "platform/qt/IconData.h"
#include "platform/qt/NotifyIconBackend.h"

namespace platform_qt {

namespace {

using IconKey = std::pair<HWND, UINT>;

// Keeps the tray icons, each under its window and id, and turns their activations into window
// messages. DesktopNotifyIcon adds, changes or removes an entry; Add also connects the icon, so
// that an activation is translated by MouseMessagesOf and posted to the window. The map owns the
// icons, so erasing an entry also takes the icon off the desktop.
std::map<IconKey, std::unique_ptr<QSystemTrayIcon>>& Icons() {
    static std::map<IconKey, std::unique_ptr<QSystemTrayIcon>> icons;
    return icons;
}

// The mouse messages of one activation. Many notification areas report a
// single activation and never a double click: that activation restores, as
// a double click on the icon does.
std::vector<LPARAM> MouseMessagesOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
        case QSystemTrayIcon::DoubleClick:
            return {WM_LBUTTONDBLCLK};
        case QSystemTrayIcon::Context:
            return {WM_CONTEXTMENU};
        case QSystemTrayIcon::MiddleClick:
            return {WM_MBUTTONDOWN};
        default:
            return {};
    }
}

// Touches only what uFlags names: a change with NIF_TIP alone keeps the picture.
void Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data) {
    if (data.uFlags & NIF_ICON)
        icon.setIcon(ToQIcon(data.hIcon));
    if (data.uFlags & NIF_TIP)
        icon.setToolTip(QString::fromUtf8(data.szTip));
}

bool Add(const NOTIFYICONDATA& data) {
    const IconKey key{data.hWnd, data.uID};
    // The existing icon is left as it was when its key is added again.
    if (Icons().count(key) || !IsLive(data.hWnd) || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    auto icon = std::make_unique<QSystemTrayIcon>();
    Apply(*icon, data);
    // The handler runs long after this call, when data may be gone, so it captures copies of the
    // values.
    const HWND hwnd = data.hWnd;
    const UINT id = data.uID;
    // 0 stands for no callback: the icon shows, but its activations post nothing.
    const UINT callback = (data.uFlags & NIF_MESSAGE) ? data.uCallbackMessage : 0;
    QObject::connect(icon.get(), &QSystemTrayIcon::activated,
                     [hwnd, id, callback](QSystemTrayIcon::ActivationReason reason) {
                         if (!callback)
                             return;
                         for (LPARAM mouse : MouseMessagesOf(reason))
                             PostMessage(hwnd, callback, id, mouse);
                     });
    // Shown only after Apply, so that it appears with its picture and tip already set.
    icon->show();
    Icons().emplace(key, std::move(icon));
    return true;
}

}  // namespace

bool DesktopNotifyIcon(DWORD message, const NOTIFYICONDATA& data) {
    const IconKey key{data.hWnd, data.uID};
    switch (message) {
        case NIM_ADD:
            return Add(data);
        case NIM_MODIFY: {
            auto it = Icons().find(key);
            if (it == Icons().end())
                return false;
            Apply(*it->second, data);
            return true;
        }
        case NIM_DELETE:
            // Erasing by key returns 0 or 1, so deleting an icon twice gives false the second
            // time.
            return Icons().erase(key) > 0;
        default:
            return false;
    }
}

}  // namespace platform_qt
