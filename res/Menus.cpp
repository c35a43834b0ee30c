// The menus, in the order of their resources.
#include "res/Menus.h"

#include <map>
#include <utility>

#include "platform/Menu.h"
#include "res/Texts.h"

namespace res {

namespace {

// Flags of 0 give an enabled, unchecked text item. The empty last member is the list of sub-items,
// which a command does not have.
MenuItemTemplate Item(const char* text, UINT id, UINT flags = 0) {
    return {text, id, flags, {}};
}

// Id 0, since a line cannot be chosen and so sends no command.
MenuItemTemplate Separator() {
    return {"", 0, MF_SEPARATOR, {}};
}

// The exports of the current image, a group of their own after the others.
std::vector<MenuItemTemplate> ExportItems() {
    // The line comes first, so the group can be appended to a list of commands as it is; the
    // caller adds no separator of its own before it.
    return {Separator(), Item("PDFで書き出す...", ID_EXPORT_PDF),
            Item("PNGで書き出す...", ID_EXPORT_PNG)};
}

// items followed by more.
std::vector<MenuItemTemplate> Followed(std::vector<MenuItemTemplate> items,
                                       const std::vector<MenuItemTemplate>& more) {
    // items is a copy owned by this call, so growing it leaves the caller's list alone. Calls can
    // be nested: the inner result serves as more for the outer one, and the order of the arguments
    // is the order in the menu.
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

// Id 0, because choosing a popup opens it and sends no command. The list is taken by value and
// moved on, which spares a second copy of nested menus.
MenuItemTemplate Popup(const char* text, std::vector<MenuItemTemplate> items) {
    return {text, 0, 0, std::move(items)};
}

// Filled by the panel with the projects opened or saved last.
MenuItemTemplate RecentProjectsPopup() {
    // Starts with one greyed item, so the submenu has something to show before any project is
    // entered, and that item cannot be chosen.
    return Popup(kRecentProjectsMenu, {Item(kNoRecentProjects, ID_RECENT_PROJECT_NONE, MF_GRAYED)});
}

// The whole menu hangs under a single popup, because a context menu is shown from a popup and not
// from a bar; "TrayMenu" names that popup. The tool-bar item starts out checked here, unlike the
// same command in the other two menus. Leaving has its own id, ID_TRAY_EXIT, where the others use
// ID_EXIT, so a handler for one does not answer the other.
MenuTemplate TrayMenu() {
    return {IDR_TRAY_MENU,
            {Popup("TrayMenu", {
                                   Item("プロジェクトを開く(&O)...\tCtrl+O", ID_OPEN_PROJECT),
                                   Item("画像を開く", ID_OPEN_IMAGE),
                                   Item("ツールバー", ID_TOGGLE_TOOLBAR, MF_CHECKED),
                                   Item("アプリケーションの終了(&X)", ID_TRAY_EXIT),
                                   Item("", 0, MF_SEPARATOR),
                                   RecentProjectsPopup(),
                               })}};
}

// A menu bar: each popup at this level is one heading. The file menu is joined from the inside
// out: the separator and the recent projects go after the exports, and the result goes after the
// five commands, which makes 5 + 3 + 2 = 10 entries. The text after a tab only displays a
// shortcut; nothing in the template binds the key.
MenuTemplate PanelMenu() {
    return {IDR_PANEL_MENU,
            {
                Popup("ファイル(&F)",
                      Followed(
                          {
                              Item("プロジェクトを開く(&N)...\tCtrl+N", ID_OPEN_PROJECT),
                              Item("画像を開く\tCtrl+O", ID_OPEN_IMAGE),
                              Item("上書き保存(&S)\tCtrl+S", ID_SAVE),
                              Item("名前を付けて保存(&A)...\tCtrl+A", ID_SAVE_AS),
                              Item("アプリケーションの終了(&X)", ID_EXIT),
                          },
                          Followed(ExportItems(), {Separator(), RecentProjectsPopup()}))),
                Popup("表示", {Item("ツールバー", ID_TOGGLE_TOOLBAR)}),
                Popup("計測",
                      {
                          Item(kCalibrateItem, ID_CALIBRATE),
                          Item(kRemoveCalibrationItem, ID_REMOVE_CALIBRATION),
                          Item(kMeasurementListItem, ID_MEASUREMENT_LIST),
                      }),
                Popup("ヘルプ(&H)", {Item(kAboutItem, IDM_ABOUTBOX)}),
            }};
}

// A context menu under the single popup "ImageRight": four submenus and the exit, then the exports
// with their line, 5 + 3 = 8 entries. Items that also stand in the panel's menu use the same ids,
// so one command serves both places. Undo and redo are offered here alone.
MenuTemplate ImageMenu() {
    return {
        IDR_IMAGE_MENU,
        {Popup("ImageRight", Followed(
                                 {
                                     Popup("ファイル",
                                           {
                                               Item("プロジェクトを開く...", ID_OPEN_PROJECT),
                                               Item("画像を開く", ID_OPEN_IMAGE),
                                               Item("上書き保存", ID_SAVE),
                                               Item("名前を付けて保存..", ID_SAVE_AS),
                                           }),
                                     Popup("表示",
                                           {
                                               Item("ツールバー表示", ID_TOGGLE_TOOLBAR),
                                               Item("グリッド表示\tF2", ID_TOGGLE_GRID),
                                               Item("定規表示\tF3", ID_TOGGLE_RULERS),
                                               Item("全画面表示\tF4", ID_FIT_IMAGE),
                                               Item("単位表示\tF5", ID_TOGGLE_UNIT_LABELS),
                                               Item("コメント表示\tF6", ID_TOGGLE_COMMENTS),
                                           }),
                                     Popup("操作",
                                           {
                                               Item("コメントを書く\tCtrl+F6", ID_WRITE_COMMENT),
                                               Item("距離計測\tF8", ID_MEASURE_MODE),
                                               Item("グリッドの移動\tCtrl+Shift+F2", ID_MOVE_GRID),
                                               Item("定規の追加\tCtrl+Shift+F3", ID_ADD_RULER),
                                               Item("", 0, MF_SEPARATOR),
                                               Item(kUndoItem, ID_UNDO),
                                               Item(kRedoItem, ID_REDO),
                                           }),
                                     Popup("設定",
                                           {
                                               Item("グリッド設定\tCtrl+F2", ID_GRID_SETTINGS),
                                               Item("定規設定\tCtrl+F3", ID_RULER_SETTINGS),
                                               Item("計測設定\tCtrl+F8", ID_MEASURE_SETTINGS),
                                               Item("", 0, MF_SEPARATOR),
                                               Item(kCalibrateItem, ID_CALIBRATE),
                                               Item(kRemoveCalibrationItem, ID_REMOVE_CALIBRATION),
                                               Item(kMeasurementListItem, ID_MEASUREMENT_LIST),
                                           }),
                                     Item("アプリケーションの終了(&X)", ID_EXIT),
                                 },
                                 ExportItems()))}};
}

}  // namespace

// The map is built on the first call and stays until the program ends, so references and pointers
// into it may be kept.
const std::map<UINT, MenuTemplate>& MenuTemplateTable() {
    static const std::map<UINT, MenuTemplate> menus = [] {
        std::map<UINT, MenuTemplate> all;
        // The elements of a braced list are const, so each menu is first copied into m, which may
        // then be moved from. The id is a plain number and still reads correctly beside the move.
        // emplace keeps the entry it already has, so a second menu with the same id would be
        // dropped silently.
        for (MenuTemplate m : {TrayMenu(), PanelMenu(), ImageMenu()})
            all.emplace(m.id, std::move(m));
        return all;
    }();
    return menus;
}

// The pointer leads into the static map and must not be deleted.
const MenuTemplate* FindMenuTemplate(UINT id) {
    const auto& menus = MenuTemplateTable();
    auto it = menus.find(id);
    return it == menus.end() ? nullptr : &it->second;
}

}  // namespace res
