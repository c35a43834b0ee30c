#pragma once
// CStatic: a label, or an icon (SS_ICON).

#include "platform/ControlMessages.h"
#include "platform/Wnd.h"

class CStatic : public CWnd {
public:
    // Returns the previous icon.
    HICON SetIcon(HICON hIcon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
    }
    HICON GetIcon() { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};
