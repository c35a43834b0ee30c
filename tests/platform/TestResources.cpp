/*
 * Fills the resource tables for the platform's tests and registers them without being called by a
 * test. Initialising the constant at the end runs a lambda, which has the tables built from the
 * sample dialog and the viewer's own resources and hands them to RegisterResources. From then on
 * the tests reach the entries through their ids alone.
 */
#include "tests/platform/TestResources.h"

#include "platform/DialogTemplate.h"
#include "platform/Resources.h"
#include "platform/WindowStyles.h"
#include "res/DialogTemplates.h"
#include "res/Menus.h"
#include "res/Pictures.h"
#include "res/StringTable.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate PlatformSample() {
    DialogTemplate t;
    t.id = IDD_PLATFORM_SAMPLE;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 120;
    t.caption = "表示の確認";
    // The order matters in two places. The up-down control with UDS_AUTOBUDDY takes the control
    // before it as its partner, so 1004 has to follow edit field 1003. WS_GROUP on 1005 starts a
    // group that 1006 joins by coming next without that style.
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
        {1009, ControlKind::ComboBox, "", 7, 96, 43, 95,
         kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT},
        {1, ControlKind::Button, "OK", 86, 96, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {2, ControlKind::Button, "キャンセル", 143, 96, 50, 14,
         kChild | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return t;
}

ResourceTables PlatformTestTables() {
    // Static because the tables hold its address, which has to stay valid after this function
    // returns.
    static const DialogTemplate sample = PlatformSample();
    ResourceTables tables;
    tables.dialogTemplates = {&sample, res::FindDialogTemplate(res::IDD_CONTROL_PANEL),
                              res::FindDialogTemplate(res::IDD_IMAGE_WINDOW)};
    tables.menuTemplates = {res::FindMenuTemplate(res::IDR_IMAGE_MENU),
                            res::FindMenuTemplate(res::IDR_TRAY_MENU),
                            res::FindMenuTemplate(res::IDR_PANEL_MENU)};
    // Strings are picked one by one, so a test that needs another of the viewer's texts needs its
    // id here.
    for (UINT id : {res::ID_INDICATOR_IMAGES, res::ID_INDICATOR_CLOCK})
        tables.strings.push_back({id, res::StringTableEntries().at(id)});
    tables.pictures = {{res::IDR_MAINFRAME, res::FindPictures(res::IDR_MAINFRAME)}};
    return tables;
}

// Registered as the test program loads, before the platform starts.
const bool registered = [] {
    RegisterResources(PlatformTestTables());
    return true;
}();

}  // namespace
