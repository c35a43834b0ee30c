#pragma once
// CUndoStep: one action on an image's project data, kept so that it can be
// taken back and done again. A step holds only what the action changed, never
// a copy of the whole record. Undo is called on the state right after the
// action (or its redo), Redo on the state right before it.

class CImageRecord;
class IWindowEditState;

class CUndoStep {
public:
    CUndoStep() = default;
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;
    virtual ~CUndoStep() = default;

    // window is null for a record without a window; steps that change the
    // window's state then do nothing.
    virtual void Undo(CImageRecord& record, IWindowEditState* window) = 0;
    virtual void Redo(CImageRecord& record, IWindowEditState* window) = 0;
    // True when the action changes what a project file holds, and so the
    // record's data-modified flag.
    virtual bool ChangesProjectFile() const = 0;
};
