// The dialog templates, one table each, in the units and order of their
// resources: positions and sizes in dialog units.
#include "res/DialogTemplates.h"

#include <map>

#include "platform/MessageBox.h"
#include "platform/WindowStyles.h"

namespace res {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate ImageWindow() {
    DialogTemplate t;
    t.id = IDD_IMAGE_WINDOW;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
              WS_MAXIMIZEBOX | DS_SETFONT;
    t.exStyle = WS_EX_CONTEXTHELP;
    t.cx = 262;
    t.cy = 257;
    return t;
}

DialogTemplate Loupe() {
    DialogTemplate t;
    t.id = IDD_LOUPE;
    t.style = WS_POPUP | DS_SETFONT;
    t.exStyle = WS_EX_CLIENTEDGE;
    t.cx = 27;
    t.cy = 29;
    return t;
}

DialogTemplate AboutBox() {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 269;
    t.cy = 139;
    t.caption = "MensoraViewerのﾊﾞｰｼﾞｮﾝ情報";
    t.items = {
        {IDC_STATIC, ControlKind::Static, "128", 11, 17, 20, 21, kChild | SS_ICON},
        {IDC_STATIC, ControlKind::Static, "Mensora Viewer 1.0", 40, 10, 119, 8,
         kChild | SS_NOPREFIX},
        {IDOK, ControlKind::Button, "OK", 212, 7, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDC_STATIC, ControlKind::Static,
         "Copyright (C) TORVEL  All rights reserved.\n"
         "本製品は著作権法により保護されています。\n"
         "無断での複製・配布を禁じます。",
         40, 92, 214, 23, kChild},
    };
    return t;
}

DialogTemplate ControlPanel() {
    DialogTemplate t;
    t.id = IDD_CONTROL_PANEL;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_VISIBLE |
              DS_SETFONT;
    t.exStyle = WS_EX_APPWINDOW;
    t.cx = 170;
    t.cy = 169;
    t.menuId = IDR_PANEL_MENU;
    constexpr DWORD button = kChild | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {IDC_LOAD_IMAGE, ControlKind::Button, "画像ロード", 14, 21, 43, 31, button},
        {IDC_OPEN, ControlKind::Button, "開く", 63, 21, 43, 31, button},
        {IDC_SAVE, ControlKind::Button, "上書き保存", 112, 21, 43, 31, button | WS_DISABLED},
        {IDC_COMMENT, ControlKind::Button, "コメント書く", 14, 62, 43, 31, button | WS_DISABLED},
        {IDC_MEASURE, ControlKind::Button, "計測", 63, 62, 43, 31, button | WS_DISABLED},
        {IDC_OPTIONS, ControlKind::Button, "オプション", 112, 62, 43, 31, button | WS_DISABLED},
        {IDC_IMAGES, ControlKind::ComboBox, "", 45, 131, 118, 118,
         kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED},
        {IDC_STATIC, ControlKind::Button, "操作", 7, 7, 156, 97, kChild | BS_GROUPBOX},
        {IDC_STATIC, ControlKind::Button, "画像選択", 7, 123, 156, 26, kChild | BS_GROUPBOX},
        {IDC_STATIC, ControlKind::Static, "TORVEL  Mensora Viewer", 7, 105, 156, 15, kChild | SS_CENTER},
    };
    return t;
}

}  // namespace

const std::map<UINT, DialogTemplate>& DialogTemplateTable() {
    static const std::map<UINT, DialogTemplate> templates = [] {
        std::map<UINT, DialogTemplate> all;
        for (DialogTemplate t : {ImageWindow(), Loupe(), AboutBox(), ControlPanel()}) {
            all.emplace(t.id, std::move(t));
        }
        return all;
    }();
    return templates;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    const auto& templates = DialogTemplateTable();
    auto it = templates.find(id);
    return it == templates.end() ? nullptr : &it->second;
}

}  // namespace res
