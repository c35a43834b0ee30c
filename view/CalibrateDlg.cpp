/*
 * Calibrates an image from its one selected line: the dialog shows that line's present length,
 * takes a length and a unit, and hands both to the image window. The unit list is not in unit
 * order, so each entry carries its unit index as item data, written while the list is filled and
 * read back on OK. The result of the calibration decides whether the dialog closes or stays open
 * for another try.
 */
#include "view/CalibrateDlg.h"

#include "model/Units.h"
#include "platform/DDX.h"
#include "platform/MessageBox.h"
#include "view/ImageWnd.h"

CCalibrateDlg::CCalibrateDlg(CImageWnd* pImageWnd)
    : CDialog(kTemplateId, pImageWnd), m_pImageWnd(pImageWnd) {}

// An index outside 0 to UNIT_COUNT - 1 is not put first, and the loop then lists every unit in
// plain order. If there were five units, a current unit of 2 would give 2, 0, 1, 3, 4.
std::vector<int> CCalibrateDlg::UnitOrder(int currentUnit) {
    std::vector<int> order;
    if (currentUnit >= 0 && currentUnit < UNIT_COUNT)
        order.push_back(currentUnit);
    for (int unit = 0; unit < UNIT_COUNT; ++unit)
        if (unit != currentUnit)
            order.push_back(unit);
    return order;
}

void CCalibrateDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_CALIBRATE_LENGTH, m_editLength);
    DDX_Control(pDX, res::IDC_CALIBRATE_UNIT, m_cbUnit);
}

BOOL CCalibrateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(res::IDC_CALIBRATE_CURRENT, CurrentLengthText());
    FillUnits();
    GotoDlgCtrl(&m_editLength);
    // FALSE tells the dialog manager to leave the focus on the length box, where it was just put.
    return FALSE;
}

// A pixel count is no length to calibrate with: an image shown in pixels
// has its list start with pixel, but millimetres are chosen.
void CCalibrateDlg::FillUnits() {
    const CImageRecord* record = m_pImageWnd->GetRecord();
    const int current = record ? record->GetUnit() : UNIT_MM;
    // Entry 0 is the image's own unit, thanks to UnitOrder; only an image in pixels moves the
    // choice to millimetres.
    int chosen = 0;
    for (int unit : UnitOrder(current)) {
        const int at = m_cbUnit.AddString(UnitName(unit));
        m_cbUnit.SetItemData(at, static_cast<UINT_PTR>(unit));
        if (current == UNIT_PIXEL && unit == UNIT_MM)
            chosen = at;
    }
    m_cbUnit.SetCurSel(chosen);
}

// The label's text at the image's scale, with the unit whether or not the
// labels show it.
CString CCalibrateDlg::CurrentLengthText() const {
    const CImageRecord* record = m_pImageWnd->GetRecord();
    if (!record)
        return CString();
    const CMeasurementSet& set = record->GetMeasurementSet();
    const std::vector<CDistanceLine> selected = set.GetSelectedLines();
    // The text stays empty unless exactly one line is selected, as there is no single length to
    // show.
    if (selected.size() != 1)
        return CString();
    CString text = set.FormatLength(selected.front().GetLength());
    if (!set.GetShowUnit())
        text += " " + UnitName(record->GetUnit());
    if (record->GetUnit() != UNIT_PIXEL && record->GetScale() != 1)
        text += CString::Formatted("（1:%d）", record->GetScale());
    return text;
}

void CCalibrateDlg::OnOK() {
    CString text;
    GetDlgItemText(res::IDC_CALIBRATE_LENGTH, text);
    double length = 0.0;
    const int sel = m_cbUnit.GetCurSel();
    // With nothing selected the unit is passed on as -1. Text that does not parse never reaches
    // Calibrate and counts as a bad length.
    const int unit = sel < 0 ? -1 : static_cast<int>(m_cbUnit.GetItemData(sel));
    const CalibrationResult result = ParseDialogDouble(text, length)
                                         ? m_pImageWnd->Calibrate(length, unit)
                                         : CalibrationResult::BadLength;
    if (result == CalibrationResult::Done) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(CalibrationResultText(result), MB_OK);
    if (result == CalibrationResult::BadLength || result == CalibrationResult::BadUnit) {
        GotoDlgCtrl(&m_editLength);
        return;
    }
    EndDialog(IDCANCEL);
}

BOOL CCalibrateDlg::OnHelpInfo(HELPINFO*) {
    return TRUE;
}
