// The notification-area calls: the seam first, else the desktop's area.
#include "platform/NotifyIcon.h"

#include <cstring>
#include <utility>

#include "platform/qt/NotifyIconBackend.h"

namespace {

NotifyIconHandler& Handler() {
    static NotifyIconHandler handler;
    return handler;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    if (!lpData)
        return FALSE;
    if (Handler())
        return Handler()(dwMessage, *lpData);
    return platform_qt::DesktopNotifyIcon(dwMessage, *lpData) ? TRUE : FALSE;
}

NotifyIconHandler SetNotifyIconHandler(NotifyIconHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void CopyTipText(char* tip, int size, const char* text) {
    if (!tip || size <= 0)
        return;
    const size_t length = text ? std::strlen(text) : 0;
    size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    // A character cut in two would show as garbage: it goes whole.
    if (n < length) {
        while (n > 0 && IsContinuationByte(text[n]))
            --n;
    }
    if (n > 0)
        std::memcpy(tip, text, n);
    tip[n] = '\0';
}
