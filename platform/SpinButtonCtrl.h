#pragma once
// CSpinButtonCtrl: an up-down control. With UDS_AUTOBUDDY it takes the
// control before it in the template as its buddy; with UDS_SETBUDDYINT each
// step writes the new position into the buddy as an integer ("%d"), after
// reading the buddy's number as the position to step from. The range is 0 to
// 100 until SetRange32; the up arrow increases.

#include "platform/ControlMessages.h"
#include "platform/Wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    void SetRange32(int nLower, int nUpper) {
        SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
    }
    void GetRange32(int& nLower, int& nUpper) {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower),
                    reinterpret_cast<LPARAM>(&nUpper));
    }
    int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
    int GetPos32() { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
    CWnd* GetBuddy() { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
    CWnd* SetBuddy(CWnd* pWnd) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(
            UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWnd ? pWnd->GetSafeHwnd() : nullptr))));
    }
};
