#pragma once
// CStatusBar: a bar of text panes along the bottom of its parent, each pane
// named by an indicator id. A pane starts as wide as its indicator's
// string-table text, and shows that text; SBPS_STRETCH panes share the width
// the other panes leave.

#include <memory>

#include "platform/ControlMessages.h"
#include "platform/Wnd.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_STRETCH = 0x0800;

class CStatusBar : public CWnd {
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    // Pane index of an indicator id; -1 when the bar has none.
    int CommandToIndex(UINT nIDFind) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    BOOL SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    // The pane's rectangle in the bar's client pixels.
    void GetItemRect(int nIndex, RECT& rect) const;
    // SB_SETBKCOLOR; returns the previous colour.
    COLORREF SetBkColor(COLORREF cr) {
        return static_cast<COLORREF>(SendMessage(SB_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
    }

    struct Impl;  // the panes, shared with the bar's widget

private:
    std::unique_ptr<Impl> m_pImpl;
};
