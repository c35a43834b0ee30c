/*
 * Keeps menus as trees of HMENU__ nodes and a set of the live ones in State(), which tells a
 * usable handle from a destroyed one. A tree is built from a template, by hand or as a window's
 * system menu, and is held by a CMenu, a parent item or a window. FreeMenu takes a whole tree down
 * and clears its holder's reference, so later calls find null. Lookups by id descend into popups,
 * while positions count within one menu.
 */
#include "platform/Menu.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/MenuTemplate.h"
#include "platform/Resources.h"
#include "platform/Wnd.h"
#include "platform/qt/Handles.h"
#include "platform/qt/MenuHandle.h"
#include "platform/qt/MenuWidgets.h"
#include "platform/qt/PlatformState.h"

using namespace platform_qt;

bool platform_qt::IsMenu(HMENU menu) {
    // Only compares the pointer and never follows it, so a handle already destroyed can be asked
    // about.
    return menu && State().liveMenus.count(menu) != 0;
}

namespace {

std::unordered_set<HMENU>& LiveMenus() {
    return State().liveMenus;
}

HMENU NewMenu() {
    HMENU menu = new HMENU__;
    // The wrapper is the CMenu that FromHandle hands out. It names the menu without owning it, as
    // m_bOwned stays false.
    menu->wrapper.m_hMenu = menu;
    LiveMenus().insert(menu);
    return menu;
}

// Clears the references that menu's holders keep to it.
void Unhook(HMENU menu) {
    // The parent's item stays in place with MF_POPUP set and a null popup, so the positions of the
    // other items do not shift.
    if (IsMenu(menu->parent)) {
        for (MenuItem& item : menu->parent->items) {
            if (item.popup == menu)
                item.popup = nullptr;
        }
    }
    if (IsLive(menu->window)) {
        if (menu->window->menu == menu)
            menu->window->menu = nullptr;
        if (menu->window->systemMenu == menu)
            menu->window->systemMenu = nullptr;
    }
    // The CMenu may have let go of this menu already, as DestroyMenu does before it frees.
    if (menu->object && menu->object->m_hMenu == menu)
        menu->object->m_hMenu = nullptr;
}

void FreeMenu(HMENU menu) {
    if (!IsMenu(menu))
        return;
    for (MenuItem& item : menu->items) {
        if (IsMenu(item.popup))
            item.popup->parent = nullptr;  // its parent is going; no need to unhook
        FreeMenu(item.popup);
    }
    Unhook(menu);
    // Must precede the delete: the wrapper's destructor runs inside it and asks IsMenu, which has
    // to say no by then.
    LiveMenus().erase(menu);
    delete menu;
}

// True when menu is candidate or lies inside it.
bool IsWithin(HMENU menu, HMENU candidate) {
    // Climbs from menu through its parents; the null parent of a top menu ends the loop.
    for (HMENU m = menu; IsMenu(m); m = m->parent) {
        if (m == candidate)
            return true;
    }
    return false;
}

// The menu that holds the item with a command id, and the item's position
// in it; searched through the popups, as FindById does.
bool FindHolder(HMENU menu, UINT id, HMENU& holder, size_t& pos) {
    if (!IsMenu(menu))
        return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // A separator usually has id 0, so without the flag test a search for 0 would stop at one.
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == id) {
            holder = menu;
            pos = i;
            return true;
        }
        // Depth first: a popup is searched before the items after it, and with duplicate ids the
        // first match wins. A null popup counts as no match.
        if (FindHolder(item.popup, id, holder, pos))
            return true;
    }
    return false;
}

HMENU BuildMenu(const std::vector<MenuItemTemplate>& items) {
    HMENU menu = NewMenu();
    for (const MenuItemTemplate& t : items) {
        MenuItem item;
        item.text = t.text;
        item.id = t.id;
        item.flags = t.flags;
        // An entry without inner items stays a plain item, even if it was meant as an empty popup.
        if (!t.popup.empty()) {
            item.popup = BuildMenu(t.popup);
            item.popup->parent = menu;
            item.flags |= MF_POPUP;
        }
        // The vector may move its items as it grows; popup handles stay valid because each menu is
        // allocated on its own.
        menu->items.push_back(std::move(item));
    }
    return menu;
}

// The item with a command id, searched through the popups too.
MenuItem* FindById(HMENU menu, UINT id) {
    if (!IsMenu(menu))
        return nullptr;
    // Follows the same order and tests as FindHolder, so a change to one belongs in both. The
    // pointer returned holds only until that menu's items are added to or removed.
    for (MenuItem& item : menu->items) {
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == id)
            return &item;
        if (MenuItem* inner = FindById(item.popup, id))
            return inner;
    }
    return nullptr;
}

MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
    if (!IsMenu(menu))
        return nullptr;
    if (flags & MF_BYPOSITION) {
        // A negative position cast to UINT becomes a huge number and fails this bound.
        return item < menu->items.size() ? &menu->items[item] : nullptr;
    }
    return FindById(menu, item);
}

UINT StateOf(const MenuItem& item) {
    return item.flags &
           (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP | MF_DEFAULT);
}

PopupMenuHandler& Handler() {
    return State().popupMenuHandler;
}

}  // namespace

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

// ---- CMenu ------------------------------------------------------------------------

CMenu::~CMenu() {
    if (m_bOwned) {
        DestroyMenu();
    } else if (IsMenu(m_hMenu) && m_hMenu->object == this) {
        m_hMenu->object = nullptr;
    }
}

// Expects m_hMenu to be null, as the callers check; a menu still held would be left without an
// owner.
void CMenu::Own(HMENU menu) {
    m_hMenu = menu;
    m_bOwned = true;
    menu->object = this;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    return IsMenu(hMenu) ? &hMenu->wrapper : nullptr;
}

BOOL CMenu::LoadMenu(UINT menuId) {
    const MenuTemplate* t = RegisteredMenuTemplate(menuId);
    if (!t || m_hMenu)
        return FALSE;
    Own(BuildMenu(t->items));
    return TRUE;
}

BOOL CMenu::CreateMenu() {
    if (m_hMenu)
        return FALSE;
    Own(NewMenu());
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    return CreateMenu();
}

BOOL CMenu::DestroyMenu() {
    if (!IsMenu(m_hMenu))
        return FALSE;
    // FromHandle hands out the wrapper inside the menu, so FreeMenu may delete this very object.
    // The members are settled first and none is touched afterwards.
    HMENU menu = std::exchange(m_hMenu, nullptr);
    m_bOwned = false;
    FreeMenu(menu);
    return TRUE;
}

int CMenu::GetMenuItemCount() const {
    return IsMenu(m_hMenu) ? static_cast<int>(m_hMenu->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const {
    const MenuItem* item = FindItem(m_hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    if (!item || nPos < 0)
        return static_cast<UINT>(-1);
    if (item->flags & MF_POPUP)  // also one whose popup has been destroyed
        return static_cast<UINT>(-1);
    return (item->flags & MF_SEPARATOR) ? 0 : item->id;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    const MenuItem* item =
        nPos < 0 ? nullptr : FindItem(m_hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return item ? FromHandle(item->popup) : nullptr;
}

int CMenu::GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const {
    const MenuItem* item = FindItem(m_hMenu, nIDItem, nFlags);
    text = item ? item->text : CString();
    // A length of 0 stands for a missing item as well as for an empty text.
    return text.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    const MenuItem* item = FindItem(m_hMenu, nID, nFlags);
    return item ? StateOf(*item) : static_cast<UINT>(-1);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    // nCheck does two jobs: MF_BYPOSITION in it selects the lookup, MF_CHECKED is the new state.
    // For an item with flags 0x0001, nCheck 0x0408 finds it by position, leaves 0x0009 and returns
    // 0.
    MenuItem* item = FindItem(m_hMenu, nIDCheckItem, nCheck);
    if (!item)
        return static_cast<UINT>(-1);
    const UINT before = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return before;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    MenuItem* item = FindItem(m_hMenu, nIDEnableItem, nEnable);
    if (!item)
        return static_cast<UINT>(-1);
    // The previous state is 0 for an enabled item, which differs from the -1 of a missing one.
    // Flags 0x0009 with MF_ENABLED become 0x0008, and 0x0001 is returned.
    const UINT before = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags =
        (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return before;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    if (!IsMenu(m_hMenu))
        return FALSE;
    MenuItem* target = FindItem(m_hMenu, uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND);
    // An id or position of -1 that finds nothing goes on without a target, which just clears the
    // default.
    if (!target && uItem != static_cast<UINT>(-1))
        return FALSE;
    for (MenuItem& item : m_hMenu->items)
        item.flags &= ~MF_DEFAULT;
    if (target)
        target->flags |= MF_DEFAULT;
    return TRUE;
}

UINT CMenu::GetDefaultItem(BOOL fByPos) const {
    if (!IsMenu(m_hMenu))
        return static_cast<UINT>(-1);
    for (size_t i = 0; i < m_hMenu->items.size(); ++i) {
        if (m_hMenu->items[i].flags & MF_DEFAULT) {
            return fByPos ? static_cast<UINT>(i) : m_hMenu->items[i].id;
        }
    }
    return static_cast<UINT>(-1);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    HMENU holder = m_hMenu;
    size_t pos = nPosition;
    // By position the item is in this menu; by command id FindHolder replaces holder and pos,
    // perhaps with those of a nested popup.
    if (!(nFlags & MF_BYPOSITION) && !FindHolder(m_hMenu, nPosition, holder, pos))
        return FALSE;
    if (!IsMenu(holder) || pos >= holder->items.size())
        return FALSE;
    // Taken before the erase, which destroys the item that holds it.
    HMENU popup = holder->items[pos].popup;
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(pos));
    if (IsMenu(popup)) {
        popup->parent = nullptr;  // no longer an item of holder, which needs no unhooking
        FreeMenu(popup);
    }
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* text) {
    if (!IsMenu(m_hMenu))
        return FALSE;
    MenuItem item;
    // MF_BYPOSITION tells how to address an item and is no state of the item, so it is not stored.
    item.flags = nFlags & ~MF_BYPOSITION;
    item.text = text ? text : "";
    if (nFlags & MF_POPUP) {
        // The popup becomes this menu's: a menu that has a holder other than
        // a CMenu, or would contain itself, cannot be appended.
        HMENU popup = reinterpret_cast<HMENU>(nIDNewItem);
        if (!IsMenu(popup) || IsMenu(popup->parent) || IsLive(popup->window) ||
            IsWithin(m_hMenu, popup))
            return FALSE;
        // The parent will free the popup from now on; if its CMenu still owned it, that destructor
        // would take it out of the parent's item.
        if (popup->object)
            popup->object->m_bOwned = false;
        popup->parent = m_hMenu;
        item.popup = popup;
    } else {
        item.id = static_cast<UINT>(nIDNewItem);
    }
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner) {
    if (!IsMenu(m_hMenu))
        return FALSE;
    // The owner's WM_INITMENUPOPUP handler may change or destroy the menu, and this CMenu with it.
    // The handle is therefore copied first and tested again after the message.
    HMENU menu = m_hMenu;
    if (pOwner && IsWindow(pOwner->GetSafeHwnd())) {
        pOwner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    }
    if (!IsMenu(menu))
        return FALSE;
    // Works on a copy, so a handler that installs another one while it runs does not destroy
    // itself.
    PopupMenuHandler handler = Handler();
    const UINT chosen = handler ? handler(menu->wrapper, x, y) : RunPopupMenu(menu, x, y, nFlags);
    if (chosen == 0)
        return FALSE;
    // The id itself is the return value here, and nothing is posted to the owner.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (pOwner && !(nFlags & TPM_NONOTIFY)) {
        ::PostMessage(pOwner->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0),
                      0);
    }
    return TRUE;
}

// ---- the menus of a window ------------------------------------------------------------

CMenu* CWnd::GetMenu() const {
    return IsLive(m_hWnd) ? CMenu::FromHandle(m_hWnd->menu) : nullptr;
}

BOOL CWnd::SetMenu(UINT menuId) {
    if (!IsTopLevel(m_hWnd))
        return FALSE;
    const MenuTemplate* t = RegisteredMenuTemplate(menuId);
    // Looked up before the old menu is freed, so an unknown id leaves the window's menu as it was.
    if (!t)
        return FALSE;
    FreeMenu(m_hWnd->menu);
    m_hWnd->menu = BuildMenu(t->items);
    // With this link Unhook can clear the window's pointer when the menu is destroyed, and
    // AppendMenu can refuse a menu a window holds.
    m_hWnd->menu->window = m_hWnd;
    RebuildMenuBar(m_hWnd);
    return TRUE;
}

void platform_qt::DestroyWindowMenus(HWND hwnd) {
    if (!IsLive(hwnd))
        return;
    FreeMenu(hwnd->menu);
    // FreeMenu ignores null, so a window that lacks either menu needs no test.
    FreeMenu(hwnd->systemMenu);
}

size_t platform_qt::LiveMenuCount() {
    return LiveMenus().size();
}

void CWnd::DrawMenuBar() {
    if (IsTopLevel(m_hWnd))
        RebuildMenuBar(m_hWnd);
}

// The system menu: the window commands, shown with Alt+Space since the
// window manager's own menu cannot be extended.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    HWND hwnd = m_hWnd;
    if (!IsTopLevel(hwnd) || !(hwnd->style & WS_SYSMENU))
        return nullptr;
    // Drops the menu together with anything the program appended; the next call without bRevert
    // builds a new one.
    if (bRevert) {
        FreeMenu(hwnd->systemMenu);
        return nullptr;
    }
    if (!IsMenu(hwnd->systemMenu)) {
        HMENU menu = NewMenu();
        auto add = [menu](const char* text, UINT id, UINT flags = 0) {
            menu->items.push_back(MenuItem{text, id, flags, nullptr});
        };
        add("元のサイズに戻す(&R)", SC_RESTORE);
        add("移動(&M)", SC_MOVE);
        // The window's style is read only while the menu is built; a later style change does not
        // alter the graying until the menu is reverted and built again.
        add("サイズ変更(&S)", SC_SIZE, (hwnd->style & WS_THICKFRAME) ? 0 : MF_GRAYED);
        add("最小化(&N)", SC_MINIMIZE, (hwnd->style & WS_MINIMIZEBOX) ? 0 : MF_GRAYED);
        add("最大化(&X)", SC_MAXIMIZE, (hwnd->style & WS_MAXIMIZEBOX) ? 0 : MF_GRAYED);
        add("", 0, MF_SEPARATOR);
        add("閉じる(&C)\tAlt+F4", SC_CLOSE, MF_DEFAULT);
        menu->window = hwnd;
        hwnd->systemMenu = menu;
    }
    return CMenu::FromHandle(hwnd->systemMenu);
}
