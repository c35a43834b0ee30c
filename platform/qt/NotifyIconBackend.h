#pragma once
// Private: the desktop's notification area behind Shell_NotifyIcon.

#include "platform/NotifyIcon.h"

namespace platform_qt {

// False where the desktop has no notification area, and for an icon that is
// missing (modify, delete) or there already (add).
bool DesktopNotifyIcon(DWORD message, const NOTIFYICONDATA& data);

}  // namespace platform_qt
