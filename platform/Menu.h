#pragma once
// CMenu: a menu loaded from a registered template or built at run time,
// with check marks, enabling and a default item; a popup tracked at a point
// sends the chosen command to its owner as WM_COMMAND.

#include <functional>

#include "platform/Handles.h"
#include "platform/String.h"
#include "platform/Types.h"

class CWnd;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
public:
    CMenu() = default;
    ~CMenu();  // destroys a menu that this object created or loaded and still owns
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU hMenu);

    BOOL LoadMenu(UINT menuId);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();

    // Items are addressed by command id (MF_BYCOMMAND, searching popups too)
    // or by position (MF_BYPOSITION).
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;  // 0 for a separator, (UINT)-1 for a popup
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const;
    // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP, MF_DEFAULT
    // of the item; (UINT)-1 when there is no such item.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Both return the previous state; (UINT)-1 when there is no such item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    // The default item's id, or its position with fByPos; (UINT)-1 when none.
    UINT GetDefaultItem(BOOL fByPos = FALSE) const;
    // With MF_POPUP, nIDNewItem is a popup's HMENU, which this menu then owns
    // and destroys with itself; a CMenu that created the popup still names it
    // but no longer destroys it. FALSE for a popup that already belongs to a
    // menu or a window, and for this menu or one that contains it.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* text = nullptr);
    // Removes the item; a popup item's popup is destroyed with it. FALSE
    // when there is no such item.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    // Shows this popup at (x, y) in screen pixels; the owner first gets
    // WM_INITMENUPOPUP, and the chosen command is posted to it as WM_COMMAND
    // (with TPM_RETURNCMD it is returned instead). Returns FALSE (0) when
    // nothing was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner);

private:
    void Own(HMENU menu);

    bool m_bOwned = false;
};

// The seam behind TrackPopupMenu: the handler receives the popup and the
// point in screen pixels and returns the chosen command id, 0 for none.
// Returns the previous handler; an empty handler restores the real menu.
using PopupMenuHandler = std::function<UINT(CMenu& popup, int x, int y)>;
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);
