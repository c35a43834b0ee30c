/*
 * Moves display settings between image records, the host's template and the dialog's controls.
 * ShowSettingsOf fills only the controls; UpdateData(TRUE) then validates the numbers and brings
 * them into the members. ApplyTo combines those members with the unit and colours read straight
 * from the controls, so it depends on a successful UpdateData before it. ApplySettings keeps that
 * order, then goes through the open windows, the template and the notice to the host.
 */
#include "view/MeasureSettingsDlg.h"

#include "model/ImageTable.h"
#include "model/ImageWindow.h"
#include "model/Units.h"
#include "platform/DDX.h"
#include "view/ImageWnd.h"
#include "view/ImageWndHost.h"

namespace {

constexpr int kMaxDecimals = 6;
constexpr int kMaxScale = 100000000;

}  // namespace

CMeasureSettingsDlg::CMeasureSettingsDlg(CImageWnd* pImageWnd)
    : CSettingsDlg(kTemplateId, pImageWnd) {}

void CMeasureSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_SELECTED_COLOR, m_cbSelectedColor);
    DDX_Control(pDX, res::IDC_LINE_COLOR, m_cbLineColor);
    DDX_Control(pDX, res::IDC_SCALE, m_editScale);
    DDX_Control(pDX, res::IDC_DECIMALS, m_editDecimals);
    DDX_Control(pDX, res::IDC_UNIT, m_cbUnit);
    DDX_Control(pDX, res::IDC_DECIMALS_SPIN, m_spinDecimals);
    DDX_Text(pDX, res::IDC_DECIMALS, m_nDisplayDecimals);
    // A range check belongs directly after the exchange of its own field: on failure the focus
    // returns to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nDisplayDecimals, 0, kMaxDecimals);
    DDX_Text(pDX, res::IDC_SCALE, m_nScaleDenominator);
    DDV_MinMaxInt(pDX, m_nScaleDenominator, 1, kMaxScale);
    DDX_CBString(pDX, res::IDC_UNIT, m_strUnit);
}

// Binding the colour lists fills them and selects their first colour.
BOOL CMeasureSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_spinDecimals.SetRange32(0, kMaxDecimals);
    // The names must be in the list before ShowSettingsOf can select one of them.
    AddUnitNames(res::IDC_UNIT);
    CImageWnd* wnd = GetImageWnd();
    if (const CImageRecord* record = wnd ? wnd->GetRecord() : nullptr)
        ShowSettingsOf(*record);
    // The texts were set in the controls only; this brings them into the members.
    UpdateData(TRUE);
    return TRUE;
}

void CMeasureSettingsDlg::ShowSettingsOf(const CImageRecord& record) {
    SelectItemStartingWith(res::IDC_UNIT, UnitName(record.GetUnit()));
    m_editDecimals.SetWindowText(CString::Formatted("%d", record.GetDecimals()));
    m_editScale.SetWindowText(CString::Formatted("%d", record.GetScale()));
    m_cbLineColor.SelectColor(record.GetLineColor());
    m_cbSelectedColor.SelectColor(record.GetSelectedLineColor());
}

// The members are not updated: ApplySettings reads the controls anew.
void CMeasureSettingsDlg::LoadFromTemplate() {
    if (IImageWndHost* host = GetImageWndHost())
        ShowSettingsOf(host->GetSettingsTemplate());
}

void CMeasureSettingsDlg::ApplyTo(CImageRecord& record) {
    CString unitName;
    m_cbUnit.GetWindowText(unitName);
    record.SetUnit(UnitFromName(unitName));
    record.SetDecimals(m_nDisplayDecimals);
    record.SetScale(m_nScaleDenominator);
    record.SetLineColors(m_cbLineColor.GetSelectedColor(), m_cbSelectedColor.GetSelectedColor());
}

bool CMeasureSettingsDlg::ApplySettings() {
    // A number out of range ends here, before any record has been touched.
    if (!UpdateData(TRUE))
        return false;
    CImageWnd* wnd = GetImageWnd();
    IImageWndHost* host = GetImageWndHost();
    if (!wnd || !host)
        return false;
    // The walk goes over a copy, and a window closed meanwhile (a message
    // box of a rendering runs a nested loop) is passed over.
    const CImageTable* table = host->GetImageTable();
    const CImageTable::Map windows =
        table ? CImageTable::Map(table->begin(), table->end()) : CImageTable::Map();
    for (const auto& [path, window] : windows) {
        // The copied pointer may belong to a deleted window, so it is compared with a fresh lookup
        // before it is used. A path that now leads to another window is skipped too.
        table = host->GetImageTable();
        if (!table || table->FindImageWindow(path) != window)
            continue;
        if (CImageRecord* record = window->GetRecord()) {
            ApplyTo(*record);
            window->Render();
        }
    }
    ApplyTo(host->GetSettingsTemplate());
    // Without a record in the dialog's own window the host is not notified, but the settings have
    // been applied and the result is still true.
    if (const CImageRecord* record = wnd->GetRecord())
        host->OnCurrentImageChanged(record->GetImagePath(), record->GetTitle());
    return true;
}
