/*
 * Carries out edits on an image record and its window state so that each can be undone, and keeps
 * the record's modified flag in line with the undo history. An edit calls BeginAction, reads the
 * old state, makes the change and hands a step describing it to Record; an edit that changes
 * nothing returns without a step. Undo and Redo share Travel, which sets the flag the same way.
 * The window may be null: edits that need it then return false.
 */
#include "model/ProjectEditor.h"

#include "model/EditSteps.h"
#include "model/WindowEditState.h"

namespace {

CalibrationState CalibrationOf(const CImageRecord& record) {
    return CalibrationState{record.IsCalibrated(), record.GetResolution()};
}

RulerSettings SettingsOf(const RulerEntry& ruler) {
    return RulerSettings{ruler.m_dLength, ruler.m_dTick, ruler.m_nUnit, ruler.m_bVertical};
}

}  // namespace

CProjectEditor::CProjectEditor(CImageRecord& record, IWindowEditState* window)
    : m_record(record), m_pWindow(window) {}

// A cleared flag means the data as they are now were saved or loaded; a set
// flag where the history sees no change means they were changed outside it.
void CProjectEditor::BeginAction() {
    // Has to run before the record is edited, while the flag and the history are still as the
    // previous action left them.
    if (!m_record.IsDataModified())
        m_history.MarkSavePoint();
    else if (!m_history.DiffersFromSavePoint())
        m_history.LoseSavePoint();
}

void CProjectEditor::Record(std::unique_ptr<CUndoStep> step) {
    // The edit has already been made; the history takes ownership of the step. The flag comes
    // second because it is derived from the history.
    m_history.Push(std::move(step));
    UpdateModifiedFlag();
}

void CProjectEditor::UpdateModifiedFlag() {
    m_record.SetDataModified(m_history.DiffersFromSavePoint());
}

bool CProjectEditor::CommitPendingLine() {
    BeginAction();
    CMeasurementSet& set = m_record.GetMeasurementSet();
    if (!set.CommitPendingLine())
        return false;
    // The commit used the next id and advanced it: if it was 4, the line is stored as 4, the next
    // id is 5, and 5 - 1 finds the line.
    Record(LineCommitStep(set.GetLines().at(set.GetNextId() - 1)));
    return true;
}

// Removes without recording, so that callers can combine the step with others; they call
// BeginAction before and Record after. Without a selected ruler it returns null and leaves removed
// as it was.
std::unique_ptr<CUndoStep> CProjectEditor::RemoveSelectedRuler(RulerEntry& removed) {
    const int index = m_record.FindSelectedRuler();
    if (index < 0)
        return nullptr;
    removed = m_record.GetRulers()[static_cast<size_t>(index)];
    m_record.RemoveRulerAt(index);
    return RulerRemovalStep(index, removed);
}

std::unique_ptr<CUndoStep> CProjectEditor::RemoveSelectedLines() {
    CMeasurementSet& set = m_record.GetMeasurementSet();
    // Copied before the deletion, in the order of selection, which is the order RestoreLines
    // expects for rebuilding the selection.
    std::vector<CDistanceLine> lines = set.GetSelectedLines();
    if (!set.DeleteSelectedLines())
        return nullptr;
    return LineRemovalStep(std::move(lines));
}

bool CProjectEditor::DeleteSelection() {
    BeginAction();
    RulerEntry ruler;
    std::vector<std::unique_ptr<CUndoStep>> steps;
    // Either step may be null when nothing of its kind is selected. Grouping them lets one undo
    // bring back the ruler and the lines together.
    steps.push_back(RemoveSelectedRuler(ruler));
    steps.push_back(RemoveSelectedLines());
    std::unique_ptr<CUndoStep> step = StepGroup(std::move(steps));
    if (!step)
        return false;
    Record(std::move(step));
    return true;
}

bool CProjectEditor::DeleteSelectedLines() {
    BeginAction();
    std::unique_ptr<CUndoStep> step = RemoveSelectedLines();
    if (!step)
        return false;
    Record(std::move(step));
    return true;
}

bool CProjectEditor::PlaceRuler(const RulerEntry& ruler) {
    BeginAction();
    // The count before adding is the new ruler's index: with three rulers present it becomes
    // number 3.
    const int index = static_cast<int>(m_record.GetRulers().size());
    m_record.AddRuler(ruler);
    Record(RulerPlacementStep(index, ruler));
    return true;
}

bool CProjectEditor::PickUpSelectedRuler(RulerEntry& picked) {
    BeginAction();
    // Both conditions are tested before anything changes, so a refusal leaves the record, the
    // window and picked alone, and the removal below does find a ruler.
    if (!m_pWindow || m_record.FindSelectedRuler() < 0)
        return false;
    std::vector<std::unique_ptr<CUndoStep>> steps;
    steps.push_back(RemoveSelectedRuler(picked));
    const RulerSettings before = m_pWindow->GetRulerSettings();
    m_pWindow->SetRulerSettings(SettingsOf(picked));
    // Grouped with the removal, so one undo reverts both the ruler and the window's settings.
    steps.push_back(RulerSettingsStep(before, SettingsOf(picked)));
    Record(StepGroup(std::move(steps)));
    return true;
}

bool CProjectEditor::SetGridOrigin(CPoint origin) {
    if (!m_pWindow)
        return false;
    const CPoint before = m_pWindow->GetGridOrigin();
    m_pWindow->SetGridOrigin(origin);
    return RecordGridOriginMove(before);
}

// For a move the window has already made, with the origin from before it; SetGridOrigin ends here
// too. A move back to the starting point records nothing.
bool CProjectEditor::RecordGridOriginMove(CPoint before) {
    BeginAction();
    if (!m_pWindow || m_pWindow->GetGridOrigin() == before)
        return false;
    Record(GridOriginStep(before, m_pWindow->GetGridOrigin()));
    return true;
}

bool CProjectEditor::SetComment(const CString& comment) {
    BeginAction();
    const CString before = m_record.GetComment();
    m_record.SetComment(comment);
    Record(CommentStep(before, comment));
    return true;
}

CalibrationResult CProjectEditor::Calibrate(double trueLength, int unit) {
    BeginAction();
    const CalibrationState before = CalibrationOf(m_record);
    // Old state and lengths are read before the record changes, as the step needs them for going
    // back. Any result but Done is passed on without a step.
    std::vector<double> lengths = m_record.GetMeasurementSet().GetLengths();
    const CalibrationResult result = m_record.Calibrate(trueLength, unit);
    if (result == CalibrationResult::Done)
        Record(CalibrationStep(before, std::move(lengths), CalibrationOf(m_record)));
    return result;
}

bool CProjectEditor::RemoveCalibration() {
    BeginAction();
    const CalibrationState before = CalibrationOf(m_record);
    std::vector<double> lengths = m_record.GetMeasurementSet().GetLengths();
    if (!m_record.RemoveCalibration())
        return false;
    Record(CalibrationStep(before, std::move(lengths), CalibrationOf(m_record)));
    return true;
}

bool CProjectEditor::SetRulerSettings(const RulerSettings& settings) {
    BeginAction();
    if (!m_pWindow || m_pWindow->GetRulerSettings() == settings)
        return false;
    const RulerSettings before = m_pWindow->GetRulerSettings();
    m_pWindow->SetRulerSettings(settings);
    Record(RulerSettingsStep(before, settings));
    return true;
}

bool CProjectEditor::Undo() {
    return Travel(&CUndoHistory::Undo);
}

bool CProjectEditor::Redo() {
    return Travel(&CUndoHistory::Redo);
}

bool CProjectEditor::Travel(bool (CUndoHistory::*move)(CImageRecord&, IWindowEditState*)) {
    // Notes changes made outside the history before moving through it, just as for a new edit.
    BeginAction();
    if (!(m_history.*move)(m_record, m_pWindow))
        return false;
    UpdateModifiedFlag();
    return true;
}

void CProjectEditor::MarkSaved() {
    // Sets save point and flag together so that they agree; a later undo or redo away from this
    // point sets the flag again.
    m_history.MarkSavePoint();
    m_record.SetDataModified(false);
}
