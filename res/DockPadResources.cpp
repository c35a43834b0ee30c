/*
 * Builds the tool-bar program's resource table: one dialog template laid out in code, and its
 * button pictures paired with their ids. The XPM arrays are included inside an unnamed namespace,
 * which keeps their names private to this translation unit. The tables that DockPadTables returns
 * hold pointers to objects of static lifetime, so they can be copied and kept for as long as the
 * program runs.
 */
#include "res/DockPadResources.h"

#include "platform/WindowStyles.h"
#include "res/Resource.h"

namespace {
// XPM is C: each file defines one array of strings.
#include "res/DockPadExit.xpm"
#include "res/DockPadGrid.xpm"
#include "res/DockPadMeasure.xpm"
#include "res/DockPadOpenImage.xpm"
#include "res/DockPadOpenProject.xpm"
#include "res/DockPadRulers.xpm"
#include "res/DockPadSave.xpm"
#include "res/DockPadSaveAs.xpm"
#include "res/DockPadUnitLabels.xpm"
#include "res/DockPadWriteComment.xpm"
}  // namespace

namespace res {

namespace {

// One row of square picture buttons above the image list; the caption is set
// at run time from the tool-bar protocol.
DialogTemplate DockPad() {
    constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    constexpr int kSide = 16, kStep = 17, kLeft = 4;
    const int ids[] = {IDC_DOCKPAD_OPEN_PROJECT, IDC_DOCKPAD_OPEN_IMAGE, IDC_DOCKPAD_WRITE_COMMENT,
                       IDC_DOCKPAD_SAVE,         IDC_DOCKPAD_SAVE_AS,    IDC_DOCKPAD_MEASURE,
                       IDC_DOCKPAD_GRID,         IDC_DOCKPAD_RULERS,     IDC_DOCKPAD_UNIT_LABELS,
                       IDC_DOCKPAD_EXIT};
    DialogTemplate t;
    t.id = IDD_DOCKPAD;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    // Ten buttons at a step of 17 leave a gap of 1 after each, and the last gap is dropped: 4 * 2
    // + 17 * 10 - 1 = 177. The 10, here and in the list's width, is the length of ids and must
    // change with it.
    t.cx = kLeft * 2 + kStep * 10 - 1;
    t.cy = 44;
    int x = kLeft;
    for (int id : ids) {
        t.items.push_back({id, ControlKind::Button, "", x, 4, kSide, kSide, button});
        x += kStep;
    }
    // As wide as the row of buttons, 169, and below its end at 4 + 16 = 20. On Windows a drop-down
    // list's height includes the opened part, so 100 may exceed the dialog's 44.
    t.items.push_back({IDC_DOCKPAD_IMAGES, ControlKind::ComboBox, "", kLeft, 24, kStep * 10 - 1, 100,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST});
    return t;
}

}  // namespace

ResourceTables DockPadTables() {
    // The tables keep this template's address, so it has to be static; a local one would be gone
    // after the return.
    static const DialogTemplate dockPad = DockPad();
    ResourceTables tables;
    tables.dialogTemplates = {&dockPad};
    tables.pictures = {
        {IDB_DOCKPAD_OPEN_PROJECT, {dockpad_open_project_xpm}},
        {IDB_DOCKPAD_OPEN_IMAGE, {dockpad_open_image_xpm}},
        {IDB_DOCKPAD_WRITE_COMMENT, {dockpad_write_comment_xpm}},
        {IDB_DOCKPAD_SAVE, {dockpad_save_xpm}},
        {IDB_DOCKPAD_SAVE_AS, {dockpad_save_as_xpm}},
        {IDB_DOCKPAD_MEASURE, {dockpad_measure_xpm}},
        {IDB_DOCKPAD_GRID, {dockpad_grid_xpm}},
        {IDB_DOCKPAD_RULERS, {dockpad_rulers_xpm}},
        {IDB_DOCKPAD_UNIT_LABELS, {dockpad_unit_labels_xpm}},
        {IDB_DOCKPAD_EXIT, {dockpad_exit_xpm}},
    };
    return tables;
}

}  // namespace res
