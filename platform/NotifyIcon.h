#pragma once
// The notification area of the desktop: an icon with a tip that reports the
// mouse on it to a window, as the callback message of its record. The real
// area is the desktop's (StatusNotifierItem or the system tray, whichever Qt
// finds); where the desktop has none, adding an icon fails. Tests answer
// through the seam instead.

#include <functional>

#include "platform/Handles.h"
#include "platform/Types.h"

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

// The first version of the record: 88 bytes on the original platform.
struct NOTIFYICONDATA {
    DWORD cbSize = 88;
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    // At most 63 bytes of text and the terminating NUL.
    char szTip[64] = {};
};

// Adds, changes or deletes the icon of (hWnd, uID). The mouse on an added
// icon is posted to hWnd as uCallbackMessage with wParam uID and lParam the
// mouse message (WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, ...).
// FALSE when the desktop has no notification area, or for an icon that is
// not there (NIM_MODIFY, NIM_DELETE) or is there already (NIM_ADD).
BOOL Shell_NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA* lpData);

// The seam: the handler answers every call instead of the desktop while it
// is installed. Returns the previous handler; an empty one restores the desktop.
using NotifyIconHandler = std::function<BOOL(DWORD message, const NOTIFYICONDATA& data)>;
NotifyIconHandler SetNotifyIconHandler(NotifyIconHandler handler);

// Copies text into a tip record of size bytes (terminator included), cut at
// the last whole UTF-8 character that fits.
void CopyTipText(char* tip, int size, const char* text);
