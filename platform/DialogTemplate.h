#pragma once
// A dialog template as data: the dialog's styles, its size and position in
// dialog units, its caption and font, and its controls. The program holds
// one such table per dialog and registers it (platform/Resources.h); CDialog
// builds its window from it.

#include <vector>

#include "platform/Types.h"

enum class ControlKind {
    Static,    // SS_LEFT, SS_CENTER, SS_ICON
    Button,    // BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_OWNERDRAW, BS_AUTORADIOBUTTON, BS_GROUPBOX
    Edit,      // ES_...
    ComboBox,  // CBS_...
    UpDown,    // UDS_...
    ListView,  // LVS_REPORT | LVS_OWNERDATA: a report list of owner data
};

struct DialogItemTemplate {
    int id = -1;
    ControlKind kind = ControlKind::Static;
    const char* text = "";
    // Position and size in dialog units.
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;  // WS_ and the kind's styles; WS_CHILD is implied
    DWORD exStyle = 0;
};

// The font that dialog templates name unless they name another.
constexpr const char kDefaultDialogFont[] = "ＭＳ Ｐゴシック";

struct DialogTemplate {
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Position and size in dialog units; the size is the client area's.
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    const char* caption = "";
    const char* fontName = kDefaultDialogFont;
    int pointSize = 9;
    UINT menuId = 0;
    std::vector<DialogItemTemplate> items;  // in tab order
};

// The base units of a dialog font in pixels: a dialog unit is baseX / 4
// pixels across and baseY / 8 pixels down.
struct DialogBaseUnits {
    int baseX = 0;
    int baseY = 0;
};

// Dialog units to pixels (rounded as the platform rounds: to nearest).
inline int DialogUnitsToPixelsX(int dlu, const DialogBaseUnits& units) {
    return (dlu * units.baseX + 2) / 4;
}
inline int DialogUnitsToPixelsY(int dlu, const DialogBaseUnits& units) {
    return (dlu * units.baseY + 4) / 8;
}

// The base units of a template's font, measured with the font that renders it.
DialogBaseUnits GetDialogBaseUnits(const DialogTemplate& dialogTemplate);
