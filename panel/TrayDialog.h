#pragma once
// CTrayDialog: a dialog that hides behind an icon in the desktop's
// notification area when it is minimised. The mouse on the icon reaches the
// dialog as the virtual operations below; a right click pops up the tray
// menu. Where the desktop has no notification area the icon cannot be added,
// and then the minimise is dropped and the dialog stays on screen.

#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/NotifyIcon.h"
#include "platform/String.h"

class CTrayDialog : public CDialog {
public:
    // The icon's messages reach the dialog as this message.
    static constexpr UINT kTrayCallback = WM_USER + 1;
    // The icon's id within the dialog.
    static constexpr UINT kTrayIconId = 1;

    explicit CTrayDialog(UINT nIDTemplate, CWnd* pParent = nullptr);

    // Loads the icon into the record; a failed load changes nothing.
    void SetTrayIcon(UINT nIconId);
    // Copies the tip into the record, cut at a character boundary when it is
    // too long. The icon shown keeps its tip until it is added again.
    void SetTrayTip(const CString& tip);
    void SetTrayMenu(UINT nMenuId);
    // FALSE when the icon is shown already or the desktop refuses it.
    BOOL AddTrayIcon();
    // TRUE when an icon was shown and is now removed.
    BOOL RemoveTrayIcon();

    bool IsIconShown() const { return m_bIconShown != FALSE; }
    const NOTIFYICONDATA& GetTrayRecord() const { return m_nid; }
    CMenu& GetTrayMenu() { return m_trayMenu; }
    // The position, within the tray menu's popup, of the item made default.
    void SetDefaultMenuItem(UINT nPosition) { m_nDefaultMenuItem = nPosition; }

    // ---- the icon's mouse, in screen pixels --------------------------------
    virtual void OnTrayLButtonDown(CPoint pt);
    virtual void OnTrayRestore(CPoint pt);
    virtual void OnTrayMenu(CPoint pt);
    virtual void OnTrayRButtonDblClk(CPoint pt);
    virtual void OnTrayMouseMove(CPoint pt);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    // Minimising shows the icon and hides the dialog instead.
    void OnSysCommand(UINT nID, LPARAM lParam) override;

protected:
    // Pops up the tray menu's first popup at pt with the dialog as owner,
    // then makes the configured item its default.
    void TrackTrayMenu(CPoint pt);

private:
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);

    // ---- members, in the order of the base's table ---------------------------
    BOOL m_bMinimizeToTray = TRUE;
    BOOL m_bIconShown = FALSE;
    NOTIFYICONDATA m_nid;
    CMenu m_trayMenu;
    UINT m_nDefaultMenuItem = 0;
};
