#pragma once
// Private: the panes of a status bar, shared by CStatusBar and the widget
// that paints them, and the glue that makes that widget.

#include <vector>

#include "platform/StatusBar.h"
#include "platform/qt/WindowHandle.h"

struct CStatusBar::Impl {
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;  // of the text area, pixels
        CString text;
    };

    std::vector<Pane> panes;
    COLORREF background = 0;

    bool IsValid(int i) const { return i >= 0 && i < static_cast<int>(panes.size()); }
    // Pane rectangles in the bar's client pixels: every pane at its width,
    // and the width left over shared out among the stretching panes.
    std::vector<RECT> Layout(int barWidth, int barHeight) const;

    static constexpr int kPanePadding = 3;  // pixels each side of a pane's text
    static constexpr int kPaneGap = 2;      // pixels between panes and at the top
};

namespace platform_qt {

// Makes the bar's widget along the bottom of parent's client area, as high
// as its font asks, and registers it as parent's child window with proc.
HWND CreateStatusBarWindow(CStatusBar::Impl* impl, CWnd* parent, DWORD style, UINT id,
                           NativeProc proc);
// The width of text in pixels in the bar's font (the default font without a bar).
int StatusTextWidth(HWND bar, const CString& text);

}  // namespace platform_qt
