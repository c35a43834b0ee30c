/*
 * Carries the next ruler's settings between the controls and the image window. ApplySettings pulls
 * the controls into the input members through DoDataExchange and passes them on with the
 * direction. LoadFromWindow works the other way but writes only the controls, so the input members
 * keep their old values until the next UpdateData(TRUE).
 */
#include "view/RulerSettingsDlg.h"

#include "model/Units.h"
#include "platform/DDX.h"
#include "view/ImageWnd.h"
#include "view/ImageWndHost.h"

CRulerSettingsDlg::CRulerSettingsDlg(CImageWnd* pImageWnd)
    : CSettingsDlg(kTemplateId, pImageWnd) {
    MapCommand(res::IDC_HORIZONTAL, [this] { OnHorizontal(); });
    MapCommand(res::IDC_VERTICAL, [this] { OnVertical(); });
}

void CRulerSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_RULER_TICK, m_editTick);
    DDX_Control(pDX, res::IDC_HORIZONTAL, m_btnHorizontal);
    DDX_Control(pDX, res::IDC_VERTICAL, m_btnVertical);
    DDX_Control(pDX, res::IDC_RULER_LENGTH, m_editLength);
    DDX_Control(pDX, res::IDC_UNIT, m_cbUnit);
    DDX_Text(pDX, res::IDC_RULER_LENGTH, m_dLengthInput);
    DDX_Text(pDX, res::IDC_RULER_TICK, m_dTickInput);
    DDX_CBString(pDX, res::IDC_UNIT, m_strUnit);
}

// Applies what it shows: the window's next ruler starts again from these.
BOOL CRulerSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddUnitNames(res::IDC_UNIT);
    SelectItemStartingWith(res::IDC_UNIT, UnitName(UNIT_PIXEL));
    SelectDirection(false);
    m_editLength.SetWindowText("100");
    m_editTick.SetWindowText("10");
    UpdateData(TRUE);
    ApplySettings();
    return TRUE;
}

void CRulerSettingsDlg::LoadFromWindow() {
    CImageWnd* wnd = GetImageWnd();
    if (!wnd || !GetImageWndHost())
        return;
    double length = 0.0;
    double tick = 0.0;
    int unit = 0;
    bool vertical = false;
    wnd->GetRulerSettings(length, tick, unit, vertical);
    // Six decimals are shown: 2.5 appears as 2.500000, and finer digits are rounded off before a
    // later apply reads the text back.
    m_editLength.SetWindowText(CString::Formatted("%f", length));
    m_editTick.SetWindowText(CString::Formatted("%f", tick));
    SelectItemStartingWith(res::IDC_UNIT, UnitName(unit));
    SelectDirection(vertical);
}

bool CRulerSettingsDlg::ApplySettings() {
    CImageWnd* wnd = GetImageWnd();
    // Returning false here also keeps OnOK from closing the dialog.
    if (!UpdateData(TRUE) || !wnd)
        return false;
    // Only the horizontal button is consulted, so having neither button checked counts as
    // vertical.
    const bool vertical = m_btnHorizontal.GetCheck() != BST_CHECKED;
    wnd->ApplyRulerSettings(m_dLengthInput, m_dTickInput, UnitFromName(m_strUnit), vertical);
    return true;
}

void CRulerSettingsDlg::SelectDirection(bool vertical) {
    m_btnVertical.SetCheck(vertical ? BST_CHECKED : BST_UNCHECKED);
    m_btnHorizontal.SetCheck(vertical ? BST_UNCHECKED : BST_CHECKED);
}

void CRulerSettingsDlg::OnHorizontal() {
    // The other button is cleared only when this one ended up checked; a click that leaves it
    // unchecked changes nothing else.
    if (m_btnHorizontal.GetCheck() == BST_CHECKED)
        m_btnVertical.SetCheck(BST_UNCHECKED);
}

void CRulerSettingsDlg::OnVertical() {
    if (m_btnVertical.GetCheck() == BST_CHECKED)
        m_btnHorizontal.SetCheck(BST_UNCHECKED);
}
