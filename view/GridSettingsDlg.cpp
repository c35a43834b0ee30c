/*
 * Moves the grid's spacing, unit and line style between an image window and the dialog's controls.
 * Opening fills the lists with names and starting values, which must happen before the window's
 * settings are loaded, since those are applied by selecting list entries. Applying goes the other
 * way: the controls are read into members, checked, and the names turned back into indices for the
 * window.
 */
#include "view/GridSettingsDlg.h"

#include "model/Units.h"
#include "platform/DDX.h"
#include "view/ImageWnd.h"
#include "view/ImageWndHost.h"

namespace {

// In style order: the index of a name is the grid's pen style.
const char* const kStyleNames[] = {"実線", "破線", "点線"};
// Must equal the number of names in kStyleNames, as both lookups below use it as their bound.
constexpr int kStyleCount = 3;
constexpr double kMaxSpacing = 1e16;
constexpr double kInitialSpacing = 100.0;

// An unknown or empty name falls back to style 0, the first in the list.
int StyleFromName(const CString& name) {
    for (int style = 0; style < kStyleCount; ++style)
        if (name == kStyleNames[style])
            return style;
    return 0;
}

}  // namespace

CGridSettingsDlg::CGridSettingsDlg(CImageWnd* pImageWnd)
    : CSettingsDlg(kTemplateId, pImageWnd) {}

CString CGridSettingsDlg::StyleName(int style) {
    return style >= 0 && style < kStyleCount ? CString(kStyleNames[style]) : CString();
}

void CGridSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_GRID_SPACING, m_editSpacing);
    DDX_Control(pDX, res::IDC_GRID_STYLE, m_cbStyle);
    DDX_Control(pDX, res::IDC_GRID_UNIT, m_cbUnit);
    DDX_CBString(pDX, res::IDC_GRID_UNIT, m_strUnit);
    DDX_CBString(pDX, res::IDC_GRID_STYLE, m_strStyle);
    DDX_Text(pDX, res::IDC_GRID_SPACING, m_dSpacing);
    // The check comes after DDX_Text because it tests the member that line has just filled. Both
    // limits are accepted, so a spacing of 0 passes.
    DDV_MinMaxDouble(pDX, m_dSpacing, 0.0, kMaxSpacing);
}

// The window overwrites these at once with its own settings (LoadFromWindow).
BOOL CGridSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const char* name : kStyleNames)
        m_cbStyle.AddString(name);
    m_cbStyle.SetCurSel(0);
    AddUnitNames(res::IDC_GRID_UNIT);
    SelectItemStartingWith(res::IDC_GRID_UNIT, UnitName(UNIT_PIXEL));
    m_editSpacing.SetWindowText(CString::Formatted("%f", kInitialSpacing));
    // Copies the starting choices into the members, so it has to follow the filling of all three
    // controls.
    UpdateData(TRUE);
    return TRUE;
}

void CGridSettingsDlg::LoadFromWindow() {
    CImageWnd* wnd = GetImageWnd();
    if (!wnd)
        return;
    double spacing = 0.0;
    int unit = 0;
    int style = 0;
    wnd->GetGridSettings(spacing, unit, style);
    // The spacing is shown even without a host, with six decimals: 2.5 appears as 2.500000. The
    // unit and style are selected only when there is a host.
    m_editSpacing.SetWindowText(CString::Formatted("%f", spacing));
    if (!GetImageWndHost())
        return;
    SelectItemStartingWith(res::IDC_GRID_UNIT, UnitName(unit));
    SelectItemStartingWith(res::IDC_GRID_STYLE, StyleName(style));
}

bool CGridSettingsDlg::ApplySettings() {
    CImageWnd* wnd = GetImageWnd();
    // The members are current only after UpdateData succeeds; on failure the window keeps its grid
    // settings.
    if (!UpdateData(TRUE) || !wnd)
        return false;
    wnd->ApplyGridSettings(m_dSpacing, UnitFromName(m_strUnit), StyleFromName(m_strStyle));
    return true;
}
