#pragma once
// Private: what an HWND stands for. The window's platform state is plain
// data here; its Qt side (widgets, font, timers, the painter of the paint
// event) is the glue's, behind qt (platform/qt/WindowGlue.h).

#include <functional>
#include <memory>

#include "platform/Handles.h"
#include "platform/String.h"
#include "platform/Types.h"

class CWnd;

namespace platform_qt {
struct WindowGlue;
}

// A control's own window procedure: returns true when it handled the message
// (result in result), false to let the platform's default processing run.
using NativeProc = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

struct HWND__ {
    HWND__();
    ~HWND__();
    HWND__(const HWND__&) = delete;
    HWND__& operator=(const HWND__&) = delete;

    CWnd* wnd = nullptr;   // the object; a plain CWnd owned here for template controls
    bool ownsWnd = false;  // wnd was made by the platform for a control
    HWND parent = nullptr; // WS_CHILD: the parent; otherwise the owner
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    NativeProc nativeProc;
    bool eraseNeeded = false;
    bool invalid = false;
    bool created = false;  // WM_CREATE has returned: size and move reports may follow
    bool destroying = false;
    HMENU menu = nullptr;  // menu bar
    HMENU systemMenu = nullptr;
    CString text;               // caption or control text
    bool hasBackground = true;  // WM_ERASEBKGND fills with background
    COLORREF background = 0;
    bool minimized = false;
    HWND lastFocus = nullptr;  // a dialog's control that had the focus last
    std::unique_ptr<platform_qt::WindowGlue> qt;
};
