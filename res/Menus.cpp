// The menus, in the order of their resources.
#include "res/Menus.h"

#include <map>

#include "platform/Menu.h"

namespace res {

namespace {

MenuTemplate TrayMenu() {
    return {IDR_TRAY_MENU,
            {{"TrayMenu",
              0,
              0,
              {
                  {"プロジェクトを開く(&O)...\tCtrl+O", 32775},
                  {"画像を開く", 32788},
                  {"ツールバー", 32803, MF_CHECKED},
                  {"アプリケーションの終了(&X)", 32772},
              }}}};
}

MenuTemplate PanelMenu() {
    return {IDR_PANEL_MENU,
            {
                {"ファイル(&F)",
                 0,
                 0,
                 {
                     {"プロジェクトを開く(&N)...\tCtrl+N", 32775},
                     {"画像を開く\tCtrl+O", 32788},
                     {"上書き保存(&S)\tCtrl+S", 32776},
                     {"名前を付けて保存(&A)...\tCtrl+A", 32792},
                     {"アプリケーションの終了(&X)", 32774},
                 }},
                {"表示", 0, 0, {{"ツールバー", 32803}}},
            }};
}

MenuTemplate ImageMenu() {
    return {IDR_IMAGE_MENU,
            {{"ImageRight",
              0,
              0,
              {
                  {"ファイル",
                   0,
                   0,
                   {
                       {"プロジェクトを開く...", 32775},
                       {"画像を開く", 32788},
                       {"上書き保存", 32776},
                       {"名前を付けて保存..", 32792},
                   }},
                  {"表示",
                   0,
                   0,
                   {
                       {"ツールバー表示", 32803},
                       {"グリッド表示\tF2", 32805},
                       {"定規表示\tF3", 32801},
                       {"全画面表示\tF4", 32816},
                       {"単位表示\tF5", 32809},
                       {"コメント表示\tF6", 32813},
                   }},
                  {"操作",
                   0,
                   0,
                   {
                       {"コメントを書く\tCtrl+F6", 32783},
                       {"距離計測\tF8", 32790},
                       {"グリッドの移動\tCtrl+Alt+F2", 32817},
                       {"定規の追加\tCtrl+Alt+F3", 32818},
                   }},
                  {"設定",
                   0,
                   0,
                   {
                       {"グリッド設定\tCtrl+F2", 32804},
                       {"定規設定\tCtrl+F3", 32807},
                       {"計測設定\tCtrl+F8", 32791},
                   }},
                  {"アプリケーションの終了(&X)", 32774},
              }}}};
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
