#pragma once
// The undo history of one image: the steps done, the steps undone (until a
// new action clears them), at most kMaxSteps in all, and the point where the
// project was last saved, so that the data-modified flag can follow undo and
// redo.

#include <cstddef>
#include <deque>
#include <memory>

#include "model/UndoStep.h"

class CUndoHistory {
public:
    static constexpr size_t kMaxSteps = 1000;

    CUndoHistory() = default;
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // A step whose action has just been done: the undone steps go, and the
    // oldest step when more than kMaxSteps are held. A null step is ignored.
    void Push(std::unique_ptr<CUndoStep> step);
    // False when there is nothing to undo or redo.
    bool Undo(CImageRecord& record, IWindowEditState* window);
    bool Redo(CImageRecord& record, IWindowEditState* window);
    bool CanUndo() const { return m_nDone > 0; }
    bool CanRedo() const { return m_nDone < m_steps.size(); }
    size_t GetUndoCount() const { return m_nDone; }
    size_t GetRedoCount() const { return m_steps.size() - m_nDone; }
    // Drops every step; the save point stays known relative to now.
    void Clear();

    // The project data as they are now are the saved ones.
    void MarkSavePoint();
    // The saved data are no longer these, though no step says so (they were
    // changed outside the history).
    void LoseSavePoint();
    // True when the project data differ from the saved ones: a step that
    // changes the project file lies between here and the save point.
    bool DiffersFromSavePoint() const;

private:
    bool ChangesFileBetween(size_t from, size_t to) const;
    void DropUndone();
    void DropOldest();

    std::deque<std::unique_ptr<CUndoStep>> m_steps;
    size_t m_nDone = 0;  // steps [0, m_nDone) are done, the rest undone
    // The saved state is the one at position m_nSaveAnchor, or, when
    // m_bSaveLost, one that differs from it in the project file through
    // steps no longer held.
    size_t m_nSaveAnchor = 0;
    bool m_bSaveLost = false;
};
