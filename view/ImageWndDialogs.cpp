// The window's own dialogs: the comment, ruler settings, grid settings and
// measurement settings. Each is made hidden on its first request, kept, and
// refilled and shown at every request. They are shown without taking the
// activation, since the window keeps the keyboard: a window manager would
// give a dialog mapped after the window's own activation the focus.

#include "model/ProjectEditor.h"
#include "platform/MessageBox.h"
#include "view/CommentDlg.h"
#include "view/GridSettingsDlg.h"
#include "view/ImageWnd.h"
#include "view/MeasureSettingsDlg.h"
#include "view/RulerSettingsDlg.h"

namespace {

constexpr const char* kRulerCaptionPrefix = "定規設定---";
constexpr const char* kGridCaptionPrefix = "グリッド設定---";
constexpr const char* kNoDialog = "ダイアログを開けません。";

// Makes the dialog into slot unless it is there already. The dialog is
// recorded before its window is made: creating the ruler settings applies
// them to this window, which must find the dialog already there.
template <class Dialog>
bool EnsureDialog(std::unique_ptr<Dialog>& slot, CImageWnd* wnd) {
    if (slot)
        return true;
    slot = std::make_unique<Dialog>(wnd);
    Dialog* made = slot.get();
    if (made->CreateHidden())
        return true;
    if (slot.get() == made)
        slot.reset();
    AfxMessageBox(kNoDialog, MB_OK);
    return false;
}

}  // namespace

void CImageWnd::ShowComment() {
    if (!m_pRecord || !EnsureDialog(m_pCommentDlg, this))
        return;
    m_pCommentDlg->Load(m_strTitle, m_pRecord->GetComment());
    m_pCommentDlg->ShowWindow(SW_SHOWNOACTIVATE);
    TakeFocusBack();
}

void CImageWnd::ShowRulerSettings() {
    ApplyRulerSettings(m_dRulerLength, m_dRulerTick, m_nRulerUnit, m_bRulerVertical);
    TakeFocusBack();
}

// A change of the settings is a step of the history; showing them again is none.
void CImageWnd::ApplyRulerSettings(double length, double tick, int unit, bool vertical) {
    const RulerSettings settings{length, tick, unit, vertical};
    if (!m_pEditor || !m_pEditor->SetRulerSettings(settings))
        SetRulerSettings(settings);
    if (!EnsureDialog(m_pRulerDlg, this))
        return;
    m_pRulerDlg->SetWindowText(kRulerCaptionPrefix + m_strTitle);
    m_pRulerDlg->LoadFromWindow();
    m_pRulerDlg->ShowWindow(SW_SHOWNOACTIVATE);
}

void CImageWnd::GetRulerSettings(double& length, double& tick, int& unit, bool& vertical) const {
    length = m_dRulerLength;
    tick = m_dRulerTick;
    unit = m_nRulerUnit;
    vertical = m_bRulerVertical;
}

void CImageWnd::ShowGridSettings() {
    ApplyGridSettings(m_dGridSpacing, m_nGridUnit, m_nGridStyle);
    TakeFocusBack();
}

void CImageWnd::ApplyGridSettings(double spacing, int unit, int style) {
    m_dGridSpacing = spacing;
    m_nGridUnit = unit;
    m_nGridStyle = style;
    if (EnsureDialog(m_pGridDlg, this)) {
        m_pGridDlg->SetWindowText(kGridCaptionPrefix + m_strTitle);
        m_pGridDlg->LoadFromWindow();
        m_pGridDlg->ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (m_bShowGrid)
        Render();
}

void CImageWnd::GetGridSettings(double& spacing, int& unit, int& style) const {
    spacing = m_dGridSpacing;
    unit = m_nGridUnit;
    style = m_nGridStyle;
}

void CImageWnd::ShowMeasureSettings() {
    if (!EnsureDialog(m_pMeasureDlg, this))
        return;
    m_pMeasureDlg->LoadFromTemplate();
    m_pMeasureDlg->ShowWindow(SW_SHOWNOACTIVATE);
    TakeFocusBack();
}

// The active window must change too: otherwise the desktop keeps typing
// into the dialog that was just shown.
void CImageWnd::TakeFocusBack() {
    SetActiveWindow();
    SetFocus();
}
