#pragma once
// CButton: push, default push, owner-drawn and automatic radio buttons and
// group boxes. An owner-drawn button asks its parent to draw it with
// WM_DRAWITEM, which comes back here as DrawItem.

#include "platform/ControlMessages.h"
#include "platform/Wnd.h"

class CButton : public CWnd {
public:
    int GetCheck() { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    // Presses the button as a click would: BN_CLICKED to the parent.
    void Click() { SendMessage(BM_CLICK); }

    // Owner-drawn buttons override this; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
