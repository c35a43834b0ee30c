#pragma once
// Private: windows of other processes of this user. FindWindow, IsWindow,
// CWnd::FromHandle, SendMessage and GetWindowRect turn here for what is not
// a window of this process.
//
// Another process's window is known here by a proxy handle, one per window
// for the whole run: it answers IsWindow and FromHandle while its process
// and window live and never again after. Only WM_COMMAND and WM_COPYDATA
// cross. A window handle in WM_COMMAND's lParam, and WM_COPYDATA's sender in
// wParam, arrive as handles the receiver can send to; WM_COPYDATA's bytes
// (at most wire::kMaxCopyData) arrive in a COPYDATASTRUCT that lives while
// the message is handled.

#include <chrono>

#include "platform/Handles.h"
#include "platform/String.h"
#include "platform/Types.h"

class CWnd;

namespace cross_process {

// Makes this process reachable by the others (once; a process that cannot
// listen stays unreachable and works alone).
void StartEndpoint();

// A top-level window of another process whose caption is exactly caption;
// nullptr when none answers.
HWND FindWindow(const CString& caption);

bool IsProxy(HWND hwnd);
// The proxy's window still lives (the other process is asked).
bool IsWindow(HWND proxy);
// The object that forwards SendMessage to the window; nullptr once its
// process has ended.
CWnd* ObjectOf(HWND proxy);
// Sends and waits for the result, serving the messages sent to this
// process's windows meanwhile; 0 after the time limit, for a message that
// does not cross, or when the window or its process is gone.
LRESULT Send(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam);
// The window's rectangle in screen pixels; false when it does not answer.
bool WindowRect(HWND proxy, RECT& rect);

// How long a sent message may take to be answered, and a question (a
// caption, whether a window lives, where it is). The send's limit outlasts
// WaitForInputIdle's, since the running viewer may start the tool-bar
// program while a second instance waits for its answer.
struct TimeLimits {
    std::chrono::milliseconds send{15000};
    std::chrono::milliseconds query{2000};
};
// Returns the limits that held before; for tests.
TimeLimits SetTimeLimits(TimeLimits limits);

}  // namespace cross_process
