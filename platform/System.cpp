// System metrics, the executable's path and Sleep.
#include "platform/System.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "platform/qt/WindowSurface.h"

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            RECT screen;
            // Without a primary screen both sizes are 0, so callers must not divide by them
            // unchecked.
            if (!platform_qt::PrimaryScreenRect(screen))
                return 0;
            // Edges are subtracted because a screen need not start at 0: left 1920 and right 3840
            // give a width of 1920.
            return index == SM_CXSCREEN ? screen.right - screen.left : screen.bottom - screen.top;
        }
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        default:
            return 0;
    }
}

void Sleep(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

CString AfxGetModulePath() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so its count n gives the length. A failure returns -1
    // and yields an empty text.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? CString(path, static_cast<int>(n)) : CString();
}
