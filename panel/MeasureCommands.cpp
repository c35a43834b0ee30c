// The commands of measuring beyond the view toggles, from the image
// windows' context menu and the panel's menu: calibration, the measurement
// list, undo and redo, each on the current image.

#include "panel/ControlPanelDlg.h"
#include "platform/Menu.h"
#include "view/ImageWnd.h"

namespace {

void Enable(CMenu* pMenu, UINT id, bool enabled) {
    pMenu->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void CControlPanelDlg::MapMeasureCommands() {
    auto onCurrent = [this](void (CImageWnd::*action)()) {
        return [this, action] {
            if (CImageWnd* wnd = GetCurrentImageWnd())
                (wnd->*action)();
        };
    };
    MapCommand(res::ID_CALIBRATE, onCurrent(&CImageWnd::ShowCalibration));
    MapCommand(res::ID_REMOVE_CALIBRATION, onCurrent(&CImageWnd::RemoveCalibration));
    MapCommand(res::ID_MEASUREMENT_LIST, onCurrent(&CImageWnd::ShowMeasurementList));
    MapCommand(res::ID_UNDO, onCurrent(&CImageWnd::Undo));
    MapCommand(res::ID_REDO, onCurrent(&CImageWnd::Redo));
}

// The menu bar's popups are made when they open: the items follow the
// current image then. Popups without these items are left as they are.
void CControlPanelDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CTrayDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (bSysMenu || !pPopupMenu)
        return;
    EnableExportItems(pPopupMenu);
    EnableMeasureItems(pPopupMenu);
}

void CControlPanelDlg::EnableMeasureItems(CMenu* pPopupMenu) {
    if (pPopupMenu->GetMenuState(res::ID_CALIBRATE, MF_BYCOMMAND) == static_cast<UINT>(-1))
        return;
    CImageWnd* wnd = GetCurrentImageWnd();
    Enable(pPopupMenu, res::ID_CALIBRATE, wnd && wnd->CanCalibrate());
    Enable(pPopupMenu, res::ID_REMOVE_CALIBRATION, wnd && wnd->CanRemoveCalibration());
    Enable(pPopupMenu, res::ID_MEASUREMENT_LIST, wnd && wnd->GetRecord());
}
