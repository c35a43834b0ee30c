// The image window's undoable edits, its calibration, its caption and its
// measurement list. Every action on the project data goes through the
// window's editor, which keeps the history and the modified flag; the
// window renders after each and lets the caption and the list follow.

#include <cmath>

#include "model/ProjectEditor.h"
#include "platform/MessageBox.h"
#include "view/CalibrateDlg.h"
#include "view/CommentDlg.h"
#include "view/ImageWnd.h"
#include "view/MeasurementListWnd.h"
#include "view/RulerSettingsDlg.h"

namespace {

constexpr const char* kUnsavedMark = " *";

// Image pixels between the line's end points.
double PixelLength(const CDistanceLine& line) {
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    C2DCoordinate a, b;
    segment.GetEndPoints(a, b);
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

// ---- undo and redo --------------------------------------------------------------

void CImageWnd::Undo() {
    if (m_pEditor && m_pEditor->Undo())
        Render();
}

void CImageWnd::Redo() {
    if (m_pEditor && m_pEditor->Redo())
        Render();
}

bool CImageWnd::CanUndo() const {
    return m_pEditor && m_pEditor->CanUndo();
}

bool CImageWnd::CanRedo() const {
    return m_pEditor && m_pEditor->CanRedo();
}

void CImageWnd::SetComment(const CString& comment) {
    if (m_pEditor && m_pEditor->SetComment(comment))
        Render();
}

void CImageWnd::DeleteSelectedLines() {
    if (m_pEditor && m_pEditor->DeleteSelectedLines())
        Render();
}

void CImageWnd::OnProjectSaved() {
    if (m_pEditor)
        m_pEditor->MarkSaved();
    else if (m_pRecord)
        m_pRecord->SetDataModified(false);
    FollowEdits();
}

CString CImageWnd::GetCaption() const {
    return m_pRecord && m_pRecord->IsDataModified() ? m_strTitle + kUnsavedMark : m_strTitle;
}

// Runs with every rendering: both are cheap when nothing changed.
void CImageWnd::FollowEdits() {
    if (m_bNoStatusBar)
        return;
    const CString caption = GetCaption();
    if (caption != m_strCaption) {
        m_strCaption = caption;
        SetWindowText(caption);
    }
    if (m_pMeasurementList)
        m_pMeasurementList->Follow();
}

// ---- the window's state that undo changes -------------------------------------------

RulerSettings CImageWnd::GetRulerSettings() const {
    return RulerSettings{m_dRulerLength, m_dRulerTick, m_nRulerUnit, m_bRulerVertical};
}

// The dialog, where it is shown, shows the settings undo gave back.
void CImageWnd::SetRulerSettings(const RulerSettings& settings) {
    m_dRulerLength = settings.m_dLength;
    m_dRulerTick = settings.m_dTick;
    m_nRulerUnit = settings.m_nUnit;
    m_bRulerVertical = settings.m_bVertical;
    if (m_pRulerDlg && m_pRulerDlg->GetSafeHwnd() && m_pRulerDlg->IsWindowVisible())
        m_pRulerDlg->LoadFromWindow();
}

// ---- calibration ----------------------------------------------------------------------

bool CImageWnd::CanCalibrate() const {
    return m_pRecord && IsMeasurable() &&
           m_pRecord->GetMeasurementSet().GetSelectedLines().size() == 1;
}

bool CImageWnd::CanRemoveCalibration() const {
    return m_pRecord && m_pRecord->IsCalibrated();
}

// A line too short is refused before the dialog asks for its length.
void CImageWnd::ShowCalibration() {
    if (!CanCalibrate())
        return;
    const auto selected = m_pRecord->GetMeasurementSet().GetSelectedLines();
    if (PixelLength(selected.front()) < kMinCalibrationPixels) {
        AfxMessageBox(CalibrationResultText(CalibrationResult::LineTooShort), MB_OK);
        return;
    }
    CCalibrateDlg dialog(this);
    dialog.DoModal();
    TakeFocusBack();
}

CalibrationResult CImageWnd::Calibrate(double trueLength, int unit) {
    if (!m_pEditor)
        return CalibrationResult::NoSingleLine;
    const CalibrationResult result = m_pEditor->Calibrate(trueLength, unit);
    if (result == CalibrationResult::Done)
        Render();
    return result;
}

void CImageWnd::RemoveCalibration() {
    if (m_pEditor && m_pEditor->RemoveCalibration())
        Render();
}

// ---- the measurement list and notes ------------------------------------------------

void CImageWnd::ShowMeasurementList() {
    if (!m_pRecord || m_bNoStatusBar)
        return;
    if (!m_pMeasurementList) {
        auto list = std::make_unique<CMeasurementListWnd>(this);
        if (!list->CreateHidden())
            return;
        m_pMeasurementList = std::move(list);
    }
    m_pMeasurementList->ShowList();
}

void CImageWnd::ShowStatusNote(const CString& note) {
    if (!m_bNoStatusBar && m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.SetPaneText(0, note);
}

// Said once, when the image opens; the unit pane keeps saying it briefly.
void CImageWnd::ShowAssumedResolutionNote() {
    if (m_pRecord && m_pRecord->GetFileResolutionSource() == ResolutionSource::Assumed)
        ShowStatusNote(kAssumedResolutionNotice);
}
