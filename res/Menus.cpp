// The menus, in the order of their resources.
#include "res/Menus.h"

#include <map>
#include <utility>

#include "platform/Menu.h"

namespace res {

namespace {

MenuItemTemplate Item(const char* text, UINT id, UINT flags = 0) {
    return {text, id, flags, {}};
}

MenuItemTemplate Popup(const char* text, std::vector<MenuItemTemplate> items) {
    return {text, 0, 0, std::move(items)};
}

MenuTemplate TrayMenu() {
    return {IDR_TRAY_MENU,
            {Popup("TrayMenu", {
                                   Item("プロジェクトを開く(&O)...\tCtrl+O", 32775),
                                   Item("画像を開く", 32788),
                                   Item("ツールバー", 32803, MF_CHECKED),
                                   Item("アプリケーションの終了(&X)", 32772),
                               })}};
}

MenuTemplate PanelMenu() {
    return {IDR_PANEL_MENU,
            {
                Popup("ファイル(&F)",
                      {
                          Item("プロジェクトを開く(&N)...\tCtrl+N", 32775),
                          Item("画像を開く\tCtrl+O", 32788),
                          Item("上書き保存(&S)\tCtrl+S", 32776),
                          Item("名前を付けて保存(&A)...\tCtrl+A", 32792),
                          Item("アプリケーションの終了(&X)", 32774),
                      }),
                Popup("表示", {Item("ツールバー", 32803)}),
            }};
}

MenuTemplate ImageMenu() {
    return {IDR_IMAGE_MENU,
            {Popup("ImageRight", {
                                     Popup("ファイル",
                                           {
                                               Item("プロジェクトを開く...", 32775),
                                               Item("画像を開く", 32788),
                                               Item("上書き保存", 32776),
                                               Item("名前を付けて保存..", 32792),
                                           }),
                                     Popup("表示",
                                           {
                                               Item("ツールバー表示", 32803),
                                               Item("グリッド表示\tF2", 32805),
                                               Item("定規表示\tF3", 32801),
                                               Item("全画面表示\tF4", 32816),
                                               Item("単位表示\tF5", 32809),
                                               Item("コメント表示\tF6", 32813),
                                           }),
                                     Popup("操作",
                                           {
                                               Item("コメントを書く\tCtrl+F6", 32783),
                                               Item("距離計測\tF8", 32790),
                                               Item("グリッドの移動\tCtrl+Alt+F2", 32817),
                                               Item("定規の追加\tCtrl+Alt+F3", 32818),
                                           }),
                                     Popup("設定",
                                           {
                                               Item("グリッド設定\tCtrl+F2", 32804),
                                               Item("定規設定\tCtrl+F3", 32807),
                                               Item("計測設定\tCtrl+F8", 32791),
                                           }),
                                     Item("アプリケーションの終了(&X)", 32774),
                                 })}};
}

}  // namespace

const MenuTemplate* FindMenuTemplate(UINT id) {
    static const std::map<UINT, MenuTemplate> menus = [] {
        std::map<UINT, MenuTemplate> all;
        for (MenuTemplate m : {TrayMenu(), PanelMenu(), ImageMenu()})
            all.emplace(m.id, std::move(m));
        return all;
    }();
    auto it = menus.find(id);
    return it == menus.end() ? nullptr : &it->second;
}

}  // namespace res
