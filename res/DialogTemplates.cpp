// The dialog templates, one table each, in the units and order of their
// resources: positions and sizes in dialog units.
#include "res/DialogTemplates.h"

#include <map>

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

DialogTemplate ControlPanel() {
    DialogTemplate t;
    t.id = IDD_CONTROL_PANEL;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_VISIBLE |
              DS_SETFONT;
    t.exStyle = WS_EX_APPWINDOW;
    t.cx = 170;
    t.cy = 169;
    t.menuId = 133;
    constexpr DWORD button = kChild | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {1018, ControlKind::Button, "画像ロード", 14, 21, 43, 31, button},
        {1066, ControlKind::Button, "開く", 63, 21, 43, 31, button},
        {1067, ControlKind::Button, "上書き保存", 112, 21, 43, 31, button | WS_DISABLED},
        {1054, ControlKind::Button, "コメント書く", 14, 62, 43, 31, button | WS_DISABLED},
        {1065, ControlKind::Button, "計測", 63, 62, 43, 31, button | WS_DISABLED},
        {1019, ControlKind::Button, "オプション", 112, 62, 43, 31, button | WS_DISABLED},
        {1003, ControlKind::ComboBox, "", 45, 131, 118, 118,
         kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED},
        {-1, ControlKind::Button, "操作", 7, 7, 156, 97, kChild | BS_GROUPBOX},
        {-1, ControlKind::Button, "画像選択", 7, 123, 156, 26, kChild | BS_GROUPBOX},
        {-1, ControlKind::Static, "TORVEL  Mensora Viewer", 7, 105, 156, 15, kChild | SS_CENTER},
    };
    return t;
}

DialogTemplate PlatformSample() {
    DialogTemplate t;
    t.id = IDD_PLATFORM_SAMPLE;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 120;
    t.caption = "表示の確認";
    t.items = {
        {-1, ControlKind::Static, "名前：", 7, 9, 40, 8, kChild | SS_LEFT},
        {1001, ControlKind::Edit, "定規", 50, 7, 80, 12, kChild | WS_TABSTOP | WS_BORDER | ES_LEFT},
        {1002, ControlKind::ComboBox, "", 50, 24, 80, 60,
         kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {1003, ControlKind::Edit, "1", 50, 41, 40, 12,
         kChild | WS_TABSTOP | WS_BORDER | ES_CENTER | ES_NUMBER},
        {1004, ControlKind::UpDown, "", 90, 41, 10, 12,
         kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
        {-1, ControlKind::Button, "向き", 140, 5, 53, 50, kChild | BS_GROUPBOX},
        {1005, ControlKind::Button, "横", 146, 18, 40, 10,
         kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
        {1006, ControlKind::Button, "縦", 146, 32, 40, 10, kChild | BS_AUTORADIOBUTTON},
        {1007, ControlKind::Button, "画像ロード", 7, 60, 43, 31,
         kChild | WS_TABSTOP | BS_OWNERDRAW},
        {1008, ControlKind::Edit, "コメント", 56, 60, 137, 31,
         kChild | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
        {1, ControlKind::Button, "OK", 86, 96, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {2, ControlKind::Button, "キャンセル", 143, 96, 50, 14,
         kChild | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return t;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
    static const std::map<UINT, DialogTemplate> templates = [] {
        std::map<UINT, DialogTemplate> all;
        for (DialogTemplate t : {ImageWindow(), Loupe(), ControlPanel(), PlatformSample()}) {
            all.emplace(t.id, std::move(t));
        }
        return all;
    }();
    auto it = templates.find(id);
    return it == templates.end() ? nullptr : &it->second;
}

}  // namespace res
