#pragma once
// Every resource id of the viewer, each defined once and used by name:
// dialog templates, menus, the commands of the menus and the system menu,
// the controls of the templates, strings, icons and bitmaps. The tool-bar
// protocol's commands belong to that protocol, not to the resources; the
// status bars take the platform's AFX_IDW_STATUS_BAR (0xE801).

#include "platform/Types.h"

namespace res {

// ---- dialog templates ----------------------------------------------------
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_CONTROL_PANEL = 102;
constexpr UINT IDD_IMAGE_WINDOW = 129;
constexpr UINT IDD_COMMENT = 136;
constexpr UINT IDD_LOUPE = 152;
constexpr UINT IDD_RULER_SETTINGS = 155;
constexpr UINT IDD_GRID_SETTINGS = 156;
constexpr UINT IDD_MEASURE_SETTINGS = 157;
// Calibration and the measurement list, side by side.
constexpr UINT IDD_CALIBRATE = 170;
constexpr UINT IDD_MEASUREMENT_LIST = 171;

// ---- menus ---------------------------------------------------------------
constexpr UINT IDR_TRAY_MENU = 130;   // the notification area's, popup "TrayMenu"
constexpr UINT IDR_PANEL_MENU = 133;  // the control panel's menu bar
constexpr UINT IDR_IMAGE_MENU = 138;  // the image windows' context menu, popup "ImageRight"

// ---- icons, bitmaps and other resources ----------------------------------
constexpr UINT IDR_MAINFRAME = 128;        // the application icon
constexpr UINT IDR_REGISTRY_SCRIPT = 109;  // the COM server's registry script
constexpr UINT IDB_MEASURE = 141;          // the panel's buttons, by control
constexpr UINT IDB_OPEN_PROJECT = 142;
constexpr UINT IDB_SAVE = 143;
constexpr UINT IDB_LOAD_IMAGE = 144;
constexpr UINT IDB_COMMENT = 146;
constexpr UINT IDB_OPTIONS = 149;
constexpr UINT IDB_SPLASH = 166;  // the start-up picture, 502 x 327

// ---- strings -------------------------------------------------------------
constexpr UINT IDS_PRODUCT_NAME = 32775;  // "Mensora Viewer": caption, mutex and tip
constexpr UINT IDS_ABOUTBOX = 101;        // the system menu's about item
// Status-bar indicators: their strings are the panes' first texts.
constexpr UINT ID_INDICATOR_SCALE = 102;
constexpr UINT ID_INDICATOR_CLOCK = 103;
constexpr UINT ID_INDICATOR_COORD = 104;
constexpr UINT ID_INDICATOR_IMAGES = 105;
constexpr UINT ID_INDICATOR_UNIT = 106;
constexpr UINT ID_INDICATOR_SIZE = 107;

// ---- commands of the menus 130, 133 and 138 ------------------------------
constexpr UINT ID_TRAY_EXIT = 32772;  // the notification-area menu's exit
constexpr UINT ID_EXIT = 32774;
constexpr UINT ID_OPEN_PROJECT = 32775;
constexpr UINT ID_SAVE = 32776;
constexpr UINT ID_WRITE_COMMENT = 32783;
constexpr UINT ID_OPEN_IMAGE = 32788;
constexpr UINT ID_MEASURE_MODE = 32790;
constexpr UINT ID_MEASURE_SETTINGS = 32791;
constexpr UINT ID_SAVE_AS = 32792;
constexpr UINT ID_TOGGLE_RULERS = 32801;
constexpr UINT ID_TOGGLE_TOOLBAR = 32803;
constexpr UINT ID_GRID_SETTINGS = 32804;
constexpr UINT ID_TOGGLE_GRID = 32805;
constexpr UINT ID_RULER_SETTINGS = 32807;
constexpr UINT ID_TOGGLE_UNIT_LABELS = 32809;
constexpr UINT ID_TOGGLE_COMMENTS = 32813;
constexpr UINT ID_FIT_IMAGE = 32816;
constexpr UINT ID_MOVE_GRID = 32817;
constexpr UINT ID_ADD_RULER = 32818;
// The annotated export of the current image.
constexpr UINT ID_EXPORT_PDF = 32840;
constexpr UINT ID_EXPORT_PNG = 32841;
// The recent projects' submenu of menus 133 and 130: one command per entry,
// newest first, and the greyed item of an empty list.
constexpr UINT ID_RECENT_PROJECT_FIRST = 32940;
constexpr UINT ID_RECENT_PROJECT_LAST = 32949;
constexpr UINT ID_RECENT_PROJECT_NONE = 32950;
// Calibration, the measurement list and undo: menus 138 and 133, side by side.
constexpr UINT ID_CALIBRATE = 32850;
constexpr UINT ID_REMOVE_CALIBRATION = 32851;
constexpr UINT ID_MEASUREMENT_LIST = 32852;
constexpr UINT ID_UNDO = 32853;
constexpr UINT ID_REDO = 32854;

// The control panel's system-menu item for the about box, compared after
// masking with 0xFFF0 as system commands are.
constexpr UINT IDM_ABOUTBOX = 0x0010;
// The application's help command.
constexpr UINT ID_HELP = 0xE146;

// ---- controls ------------------------------------------------------------
// The control panel (IDD_CONTROL_PANEL).
constexpr int IDC_IMAGES = 1003;  // the image selector
constexpr int IDC_LOAD_IMAGE = 1018;
constexpr int IDC_OPTIONS = 1019;
constexpr int IDC_COMMENT = 1054;
constexpr int IDC_MEASURE = 1065;
constexpr int IDC_OPEN = 1066;
constexpr int IDC_SAVE = 1067;

// The comment dialog (IDD_COMMENT).
constexpr int IDC_COMMENT_TEXT = 1046;

// Shared by the grid, measurement and ruler settings dialogs.
constexpr int IDC_APPLY = 1087;
// Shared by the measurement and ruler settings dialogs: the unit list.
constexpr int IDC_UNIT = 1053;

// The grid settings dialog (IDD_GRID_SETTINGS).
constexpr int IDC_GRID_STYLE = 1076;
constexpr int IDC_GRID_UNIT = 1077;
constexpr int IDC_GRID_SPACING = 1078;

// The measurement settings dialog (IDD_MEASURE_SETTINGS).
constexpr int IDC_SCALE = 1069;
constexpr int IDC_LINE_COLOR = 1073;
constexpr int IDC_DECIMALS_SPIN = 1081;
constexpr int IDC_DECIMALS = 1084;
constexpr int IDC_SELECTED_COLOR = 1085;

// The ruler settings dialog (IDD_RULER_SETTINGS).
constexpr int IDC_RULER_LENGTH = 1075;
constexpr int IDC_VERTICAL = 1090;
constexpr int IDC_HORIZONTAL = 1091;
constexpr int IDC_RULER_TICK = 1092;

// The calibration dialog (IDD_CALIBRATE).
constexpr int IDC_CALIBRATE_CURRENT = 1100;  // the line's current length
constexpr int IDC_CALIBRATE_LENGTH = 1101;   // the true length
constexpr int IDC_CALIBRATE_UNIT = 1102;

// The measurement list (IDD_MEASUREMENT_LIST).
constexpr int IDC_MEASUREMENT_NOTICE = 1110;
constexpr int IDC_MEASUREMENT_ROWS = 1111;
constexpr int IDC_MEASUREMENT_COPY = 1112;
constexpr int IDC_MEASUREMENT_SAVE_CSV = 1113;

// Labels and group boxes that nothing addresses.
constexpr int IDC_STATIC = -1;

// ---- the tool-bar program (dockpad), in a table of its own ---------------
constexpr UINT IDD_DOCKPAD = 200;
// Its buttons' pictures, one per command it sends.
constexpr UINT IDB_DOCKPAD_OPEN_PROJECT = 201;
constexpr UINT IDB_DOCKPAD_OPEN_IMAGE = 202;
constexpr UINT IDB_DOCKPAD_WRITE_COMMENT = 203;
constexpr UINT IDB_DOCKPAD_SAVE = 204;
constexpr UINT IDB_DOCKPAD_SAVE_AS = 205;
constexpr UINT IDB_DOCKPAD_MEASURE = 206;
constexpr UINT IDB_DOCKPAD_GRID = 207;
constexpr UINT IDB_DOCKPAD_RULERS = 208;
constexpr UINT IDB_DOCKPAD_UNIT_LABELS = 209;
constexpr UINT IDB_DOCKPAD_EXIT = 210;
// Its controls: the buttons in the order of their pictures, and the image list.
constexpr int IDC_DOCKPAD_OPEN_PROJECT = 1201;
constexpr int IDC_DOCKPAD_OPEN_IMAGE = 1202;
constexpr int IDC_DOCKPAD_WRITE_COMMENT = 1203;
constexpr int IDC_DOCKPAD_SAVE = 1204;
constexpr int IDC_DOCKPAD_SAVE_AS = 1205;
constexpr int IDC_DOCKPAD_MEASURE = 1206;
constexpr int IDC_DOCKPAD_GRID = 1207;
constexpr int IDC_DOCKPAD_RULERS = 1208;
constexpr int IDC_DOCKPAD_UNIT_LABELS = 1209;
constexpr int IDC_DOCKPAD_EXIT = 1210;
constexpr int IDC_DOCKPAD_IMAGES = 1211;

}  // namespace res
