// The commands on the current image (its toggles, modes and dialogs), the
// unit-label toggle over every image and the measurement mode.

#include "model/ImageTable.h"
#include "panel/ControlPanelDlg.h"
#include "panel/ToolBarLink.h"
#include "view/ImageWnd.h"

// Menu items, panel buttons and tool-bar codes meet here, and mostly share one handler for each
// action. The measurement mode is the exception: its three sources have three handlers, which
// differ in whether they set the button and whether they tell the tool-bar.
void CControlPanelDlg::MapViewCommands() {
    MapCommand(res::ID_TOGGLE_GRID, [this] { OnToggleGrid(); });
    MapCommand(toolbar::kToggleGrid, [this] { OnToggleGrid(); });
    MapCommand(res::ID_TOGGLE_RULERS, [this] { OnToggleRulers(); });
    MapCommand(toolbar::kToggleRulers, [this] { OnToggleRulers(); });
    MapCommand(res::ID_TOGGLE_UNIT_LABELS, [this] { OnToggleUnitLabels(); });
    MapCommand(toolbar::kToggleUnitLabels, [this] { OnToggleUnitLabels(); });
    MapCommand(res::ID_TOGGLE_COMMENTS, [this] { OnToggleComments(); });
    MapCommand(res::ID_FIT_IMAGE, [this] { OnFitImage(); });
    MapCommand(res::ID_MOVE_GRID, [this] { OnMoveGrid(); });
    MapCommand(res::ID_ADD_RULER, [this] { OnAddRuler(); });
    MapCommand(res::ID_MEASURE_MODE, [this] { OnMeasureMode(); });
    MapCommand(toolbar::kToggleMeasureMode, [this] { ToggleMeasureMode(); });
    MapCommand(res::IDC_MEASURE, [this] { OnMeasureButton(); });
    MapCommand(res::ID_WRITE_COMMENT, [this] { OnWriteComment(); });
    MapCommand(res::IDC_COMMENT, [this] { OnWriteComment(); });
    MapCommand(toolbar::kWriteComment, [this] { OnWriteComment(); });
    MapCommand(res::ID_MEASURE_SETTINGS, [this] { OnMeasureSettings(); });
    MapCommand(res::IDC_OPTIONS, [this] { OnMeasureSettings(); });
    MapCommand(res::ID_GRID_SETTINGS, [this] { OnGridSettings(); });
    MapCommand(res::ID_RULER_SETTINGS, [this] { OnRulerSettings(); });
}

// ---- measurement mode --------------------------------------------------------------

void CControlPanelDlg::ToggleMeasureMode() {
    const bool mode = !m_bMeasureMode;
    // Without a button window the mode still changes; only the pushed look is skipped.
    if (m_btnMeasure.GetSafeHwnd())
        m_btnMeasure.SetPushed(mode);
    m_bMeasureMode = mode;
}

// The click came from the button itself, so its pushed state is not set here, unlike in
// ToggleMeasureMode. The flag must change before the notification, which sends the flag's value.
void CControlPanelDlg::OnMeasureButton() {
    m_bMeasureMode = !m_bMeasureMode;
    NotifyMeasureMode();
}

void CControlPanelDlg::OnMeasureMode() {
    ToggleMeasureMode();
    NotifyMeasureMode();
}

// ---- toggles --------------------------------------------------------------------------

void CControlPanelDlg::ToggleUnitLabels() {
    // Without a current image nothing changes, not even the template, as there is no state to
    // invert.
    CImageRecord* current = m_pImageTable ? m_pImageTable->GetRecord(m_strCurrentImage) : nullptr;
    if (!current)
        return;
    // Read before the loop, which inverts the current image too. With the current image shown and
    // another hidden, the loop leaves the current one hidden and the other shown, and the template
    // becomes hidden like the current one.
    const bool wasShown = current->GetShowUnit();
    // Each record is inverted by itself: images that differ keep differing.
    for (const auto& entry : *m_pImageTable) {
        // The table's entries are held by a base type; one that is not an image window is passed
        // over.
        if (auto* wnd = dynamic_cast<CImageWnd*>(entry.second))
            wnd->ToggleUnitLabel();
    }
    // Set before the notification, because NotifyUnitLabels reports the template's value and not
    // that of an image.
    m_template.SetShowUnit(!wasShown);
    NotifyUnitLabels();
}

// Without a current image window the command does nothing. The other handlers that act on one
// image keep the same guard.
void CControlPanelDlg::OnToggleGrid() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleGrid();
}

void CControlPanelDlg::OnToggleRulers() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleRulers();
}

void CControlPanelDlg::OnToggleUnitLabels() {
    ToggleUnitLabels();
}

void CControlPanelDlg::OnToggleComments() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleComment();
}

// ---- modes and dialogs of the current image ---------------------------------------------

void CControlPanelDlg::OnFitImage() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->FitToWindow();
}

void CControlPanelDlg::OnMoveGrid() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleGridMoving();
}

void CControlPanelDlg::OnAddRuler() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleAddingRuler();
}

// Reached from the menu, the panel's button and the tool-bar alike.
void CControlPanelDlg::OnWriteComment() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowComment();
}

void CControlPanelDlg::OnMeasureSettings() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowMeasureSettings();
}

void CControlPanelDlg::OnGridSettings() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowGridSettings();
}

void CControlPanelDlg::OnRulerSettings() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowRulerSettings();
}
