#pragma once
// CProjectEditor: every action that changes an image's project data, done
// through one object so that each can be undone and redone, and so that the
// record's data-modified flag follows the history: set by an action, cleared
// again by undoing or redoing back to the state last saved or loaded.
//
// The image window owns one for its record (created with the record,
// deleted with the window, which clears the history). The window gives it
// the state that it keeps itself (grid origin, ruler settings) through
// IWindowEditState. A save is noticed by the cleared flag: the panel's
// SetDataModified(false) after a save marks the save point for the next
// action, undo or redo.

#include "model/CalibrationResult.h"
#include "model/ImageRecord.h"
#include "model/RulerEntry.h"
#include "model/RulerSettings.h"
#include "model/UndoHistory.h"
#include "platform/String.h"
#include "platform/Types.h"

class IWindowEditState;

class CProjectEditor {
public:
    // window may be null: the grid and ruler-settings actions then refuse.
    CProjectEditor(CImageRecord& record, IWindowEditState* window);
    CProjectEditor(const CProjectEditor&) = delete;
    CProjectEditor& operator=(const CProjectEditor&) = delete;

    // Each action returns false, and records nothing, when it changes nothing.

    // The measurement in progress becomes a line.
    bool CommitPendingLine();
    // The Delete key: the first selected ruler and every selected line, one step.
    bool DeleteSelection();
    // Delete in the measurement table: the selected lines only.
    bool DeleteSelectedLines();
    // Appends a ruler (anchor in centre-relative image pixels).
    bool PlaceRuler(const RulerEntry& ruler);
    // Removes the first selected ruler and makes its length, tick, unit and
    // direction the window's ruler settings; picked is that ruler. One step.
    bool PickUpSelectedRuler(RulerEntry& picked);
    // Centre-relative image pixels. SetGridOrigin moves the origin;
    // RecordGridOriginMove records a move the window made itself (following
    // the pointer) from before to its origin now.
    bool SetGridOrigin(CPoint origin);
    bool RecordGridOriginMove(CPoint before);
    // The comment dialog's OK; a step even when the text is the same, as
    // confirming the dialog always marks the data modified.
    bool SetComment(const CString& comment);
    CalibrationResult Calibrate(double trueLength, int unit);
    bool RemoveCalibration();
    bool SetRulerSettings(const RulerSettings& settings);

    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // The record's data as they are now are saved (the flag is cleared).
    void MarkSaved();
    const CUndoHistory& GetHistory() const { return m_history; }

private:
    void BeginAction();
    void Record(std::unique_ptr<CUndoStep> step);
    void UpdateModifiedFlag();
    // An undo or a redo.
    bool Travel(bool (CUndoHistory::*move)(CImageRecord&, IWindowEditState*));
    std::unique_ptr<CUndoStep> RemoveSelectedRuler(RulerEntry& removed);
    std::unique_ptr<CUndoStep> RemoveSelectedLines();

    CImageRecord& m_record;
    IWindowEditState* m_pWindow;
    CUndoHistory m_history;
};
