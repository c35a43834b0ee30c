// The dialog templates, one table each, in the units and order of their
// resources: positions and sizes in dialog units.
#include "res/DialogTemplates.h"

#include <map>

#include "platform/ControlMessages.h"  // BS_LEFTTEXT
#include "platform/MessageBox.h"       // IDOK, IDCANCEL
#include "platform/WindowStyles.h"

namespace res {

namespace {

// Builds each dialog template as a value in a function of its own, from style constants that
// several of them share, and gathers the results in one map keyed by template id. The map is built
// on the first call of DialogTemplateTable, and FindDialogTemplate looks ids up in it. A new
// template therefore needs both a builder and an entry in the list inside DialogTemplateTable;
// without the entry its id yields nullptr.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The template has no items, so it describes just a resizable frame and its first size. WS_VISIBLE
// sets it apart from the settings dialogs, which start hidden.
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

// A bare popup with a sunken edge: no caption to drag it by and no WS_VISIBLE, so it stays hidden
// until code shows it.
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
    // Rows that nobody needs to address share IDC_STATIC, so a lookup by that id cannot tell them
    // apart. SS_NOPREFIX keeps an ampersand in the text from turning into an underline.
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

// The four dialogs of an image window: modeless, hidden until shown.
constexpr DWORD kDialogFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kButton = kChild | WS_TABSTOP;
// The height of a drop-down list in a template includes its opened list, so it may exceed the
// dialog: IDC_UNIT in RulerSettings runs from 45 to 45 + 61 = 106 while the dialog is 101 high.
constexpr DWORD kDropList = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Alignment is left to each row. Nothing here limits typing to digits, so whoever reads the text
// has to parse and check it.
constexpr DWORD kNumberBox = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// The owner draws the rows, while CBS_HASSTRINGS keeps their text in the list, which CBS_SORT
// needs for ordering. A row's index thus follows the text, not the order of adding, and must not
// serve as a colour's number.
constexpr DWORD kColorList = kDropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT;

DialogTemplate Comment() {
    DialogTemplate t;
    t.id = IDD_COMMENT;
    t.style = kDialogFrame;
    t.cx = 186;
    t.cy = 183;
    t.caption = "コメント";
    // ES_WANTRETURN makes Enter start a new line in the text; without it, Enter would press the
    // default button OK and close the comment half written.
    t.items = {
        {IDOK, ControlKind::Button, "OK", 30, 159, 50, 14, kButton | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 101, 159, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_COMMENT_TEXT, ControlKind::Edit, "", 7, 7, 172, 145,
         kChild | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL},
    };
    return t;
}

DialogTemplate RulerSettings() {
    DialogTemplate t;
    t.id = IDD_RULER_SETTINGS;
    t.style = kDialogFrame | WS_SYSMENU;
    t.cx = 194;
    t.cy = 101;
    // BS_LEFTTEXT puts the label to the left of the circle.
    constexpr DWORD radio = kButton | WS_GROUP | BS_AUTORADIOBUTTON | BS_LEFTTEXT;
    // Item order is also the Tab order, so moving a row changes how the keyboard walks the dialog
    // even though its position on screen stays the same.
    t.items = {
        {IDOK, ControlKind::Button, "OK", 137, 7, 50, 14, kButton | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::Button, "キャンセル", 137, 26, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_APPLY, ControlKind::Button, "適用", 137, 80, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_RULER_LENGTH, ControlKind::Edit, "", 19, 25, 59, 14, kNumberBox | ES_CENTER},
        {IDC_UNIT, ControlKind::ComboBox, "", 84, 45, 35, 61, kDropList},
        {IDC_VERTICAL, ControlKind::Button, "縦", 41, 79, 23, 10, radio},
        {IDC_HORIZONTAL, ControlKind::Button, "横", 78, 79, 23, 10, radio},
        {IDC_STATIC, ControlKind::Static, "長さ指定：", 12, 13, 38, 11, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "方向：", 12, 80, 18, 8, kChild | SS_LEFT},
        {IDC_RULER_TICK, ControlKind::Edit, "", 19, 59, 59, 14, kNumberBox | ES_CENTER},
        {IDC_STATIC, ControlKind::Static, "目盛指定：", 12, 47, 32, 8, kChild | SS_LEFT},
    };
    return t;
}

DialogTemplate GridSettings() {
    DialogTemplate t;
    t.id = IDD_GRID_SETTINGS;
    t.style = kDialogFrame | WS_SYSMENU;
    t.cx = 254;
    t.cy = 87;
    t.caption = "ﾀﾞｲｱﾛｸﾞ";
    // The style list is sorted by text and the unit list is not, so unit rows keep the order in
    // which they are added. The frame around the fields is a button with BS_GROUPBOX; it takes
    // kChild instead of kButton to stay out of the Tab order.
    t.items = {
        {IDOK, ControlKind::Button, "OK", 197, 7, 50, 14, kButton | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 197, 24, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_APPLY, ControlKind::Button, "適用", 197, 66, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_GRID_STYLE, ControlKind::ComboBox, "", 55, 24, 48, 56, kDropList | CBS_SORT},
        {IDC_GRID_SPACING, ControlKind::Edit, "", 55, 51, 47, 14, kNumberBox | ES_LEFT},
        {IDC_GRID_UNIT, ControlKind::ComboBox, "", 104, 51, 48, 45, kDropList},
        {IDC_STATIC, ControlKind::Button, "グリッド", 8, 7, 185, 71, kChild | BS_GROUPBOX},
        {IDC_STATIC, ControlKind::Static, "スタイル：", 15, 27, 28, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "グリッド線：", 13, 53, 32, 8, kChild | SS_LEFT},
    };
    return t;
}

DialogTemplate MeasureSettings() {
    DialogTemplate t;
    t.id = IDD_MEASURE_SETTINGS;
    t.style = kDialogFrame | WS_SYSMENU;
    t.cx = 199;
    t.cy = 149;
    t.caption = "計測の設定";
    // The spin control must directly follow IDC_DECIMALS: UDS_AUTOBUDDY pairs it with the control
    // before it, and UDS_SETBUDDYINT writes the number there. As that box is read-only, its value
    // changes through the spin or the arrow keys. The "1:" label ends at 79 + 8 = 87, just where
    // the IDC_SCALE box starts, so the two read as one ratio.
    t.items = {
        {IDOK, ControlKind::Button, "OK", 142, 7, 50, 14, kButton | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 142, 24, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_APPLY, ControlKind::Button, "適用", 142, 125, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_UNIT, ControlKind::ComboBox, "", 79, 19, 48, 56, kDropList},
        {IDC_DECIMALS, ControlKind::Edit, "", 80, 39, 47, 14,
         kNumberBox | ES_CENTER | ES_READONLY},
        {IDC_DECIMALS_SPIN, ControlKind::UpDown, "", 105, 39, 10, 14,
         kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
        {IDC_SCALE, ControlKind::Edit, "", 87, 63, 39, 14, kNumberBox | ES_CENTER},
        {IDC_LINE_COLOR, ControlKind::ComboBox, "", 80, 103, 48, 95, kColorList},
        {IDC_SELECTED_COLOR, ControlKind::ComboBox, "", 80, 121, 48, 95, kColorList},
        {IDC_STATIC, ControlKind::Button, "数字の設定", 7, 7, 131, 77, kChild | BS_GROUPBOX},
        {IDC_STATIC, ControlKind::Button, "オブジェクトの色設定", 7, 91, 130, 51,
         kChild | BS_GROUPBOX},
        {IDC_STATIC, ControlKind::Static, "表示単位：", 19, 23, 32, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "表示桁数：", 19, 45, 32, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "縮尺：", 19, 65, 18, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "1:", 79, 65, 8, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "距離計測線：", 19, 107, 39, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "選択中のオブジェクト", 17, 124, 63, 8,
         kChild | SS_LEFT},
    };
    return t;
}

// Modal: opened on one selected line, ended by OK or Cancel.
DialogTemplate Calibrate() {
    DialogTemplate t;
    t.id = IDD_CALIBRATE;
    t.style = kDialogFrame | WS_SYSMENU | DS_CENTER;
    t.cx = 182;
    t.cy = 73;
    t.caption = "長さで校正";
    // The length box comes first so that it is the first Tab stop, ahead of OK. The current length
    // has its own id, unlike the other labels, because its text is empty here and has to be set at
    // run time.
    t.items = {
        {IDC_CALIBRATE_LENGTH, ControlKind::Edit, "", 58, 25, 62, 14, kNumberBox | ES_RIGHT},
        {IDC_CALIBRATE_UNIT, ControlKind::ComboBox, "", 124, 25, 51, 90, kDropList},
        {IDOK, ControlKind::Button, "OK", 69, 52, 50, 14, kButton | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::Button, "キャンセル", 125, 52, 50, 14, kButton | BS_PUSHBUTTON},
        {IDC_STATIC, ControlKind::Static, "現在の長さ：", 7, 10, 48, 8, kChild | SS_LEFT},
        {IDC_CALIBRATE_CURRENT, ControlKind::Static, "", 58, 10, 117, 8, kChild | SS_LEFT},
        {IDC_STATIC, ControlKind::Static, "正しい長さ：", 7, 28, 48, 8, kChild | SS_LEFT},
    };
    return t;
}

// Modeless and resizable: the list takes what the window gains.
DialogTemplate MeasurementList() {
    DialogTemplate t;
    t.id = IDD_MEASUREMENT_LIST;
    // WS_THICKFRAME takes the place of the DS_MODALFRAME in kDialogFrame, which is why that
    // constant is not used here.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 420;
    t.cy = 220;
    t.caption = "計測一覧";
    // With LVS_OWNERDATA the list stores only a row count and asks its owner for the text of each
    // row it draws, so the count must follow the data. LVS_SHOWSELALWAYS keeps the selection
    // visible when the focus moves to a button. All margins are 7 units: the list ends at 7 + 406
    // = 413 of 420, the buttons at 199 + 14 = 213 of 220.
    t.items = {
        {IDC_MEASUREMENT_ROWS, ControlKind::ListView, "", 7, 19, 406, 174,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS},
        {IDC_MEASUREMENT_COPY, ControlKind::Button, "コピー", 7, 199, 50, 14,
         kButton | BS_PUSHBUTTON},
        {IDC_MEASUREMENT_SAVE_CSV, ControlKind::Button, "CSVで保存...", 61, 199, 64, 14,
         kButton | BS_PUSHBUTTON},
        {IDC_MEASUREMENT_NOTICE, ControlKind::Static, "", 7, 7, 406, 8, kChild | SS_LEFT},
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
    // BS_OWNERDRAW is itself a button type, so it cannot be combined with BS_DEFPUSHBUTTON or
    // another type; the owner must paint every state, the disabled one included.
    constexpr DWORD button = kChild | WS_TABSTOP | BS_OWNERDRAW;
    // Only loading and opening are enabled at first; the other buttons and the image list start
    // with WS_DISABLED and need enabling by code. The columns stand 49 units apart (14, 63, 112),
    // which leaves 6 between buttons 43 wide.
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

// The static is initialised once, even if threads race for the first call, and is const
// afterwards, so references and pointers into it stay valid until the program ends.
const std::map<UINT, DialogTemplate>& DialogTemplateTable() {
    static const std::map<UINT, DialogTemplate> templates = [] {
        std::map<UINT, DialogTemplate> all;
        // The loop variable is a copy, since the elements of an initializer list are const and
        // could not be moved from.
        for (DialogTemplate t : {AboutBox(), ImageWindow(), Comment(), Loupe(), RulerSettings(),
                                 GridSettings(), MeasureSettings(), ControlPanel(), Calibrate(),
                                 MeasurementList()}) {
            // An id already in the map keeps its first template and the later one is dropped
            // without notice, so ids must be unique.
            all.emplace(t.id, std::move(t));
        }
        return all;
    }();
    return templates;
}

// The pointer refers into the shared table: callers neither own nor change the template, and copy
// it if they need a variant.
const DialogTemplate* FindDialogTemplate(UINT id) {
    const auto& templates = DialogTemplateTable();
    auto it = templates.find(id);
    return it == templates.end() ? nullptr : &it->second;
}

}  // namespace res
