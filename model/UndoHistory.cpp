/*
 * Keeps done and undone steps in one deque split at m_nDone, which Undo and Redo move. Push cuts
 * off the undone tail before it appends. The save point is a position in the same deque, so
 * dropping steps must also adjust it or record in m_bSaveLost that a file change went with them.
 */
#include "model/UndoHistory.h"

#include <algorithm>

void CUndoHistory::Push(std::unique_ptr<CUndoStep> step) {
    if (!step)
        return;
    DropUndone();
    m_steps.push_back(std::move(step));
    ++m_nDone;
    if (m_steps.size() > kMaxSteps)
        DropOldest();
}

bool CUndoHistory::Undo(CImageRecord& record, IWindowEditState* window) {
    if (!CanUndo())
        return false;
    m_steps[--m_nDone]->Undo(record, window);
    return true;
}

bool CUndoHistory::Redo(CImageRecord& record, IWindowEditState* window) {
    if (!CanRedo())
        return false;
    m_steps[m_nDone++]->Redo(record, window);
    return true;
}

void CUndoHistory::Clear() {
    // Worked out first, as it reads the steps and positions reset below.
    m_bSaveLost = DiffersFromSavePoint();
    m_steps.clear();
    m_nDone = 0;
    m_nSaveAnchor = 0;
}

void CUndoHistory::MarkSavePoint() {
    m_nSaveAnchor = m_nDone;
    m_bSaveLost = false;
}

void CUndoHistory::LoseSavePoint() {
    m_bSaveLost = true;
}

bool CUndoHistory::DiffersFromSavePoint() const {
    return m_bSaveLost ||
           ChangesFileBetween(std::min(m_nSaveAnchor, m_nDone), std::max(m_nSaveAnchor, m_nDone));
}

bool CUndoHistory::ChangesFileBetween(size_t from, size_t to) const {
    return std::any_of(m_steps.begin() + static_cast<std::ptrdiff_t>(from),
                       m_steps.begin() + static_cast<std::ptrdiff_t>(to),
                       [](const auto& step) { return step->ChangesProjectFile(); });
}

// A saved state among the undone steps can no longer be reached; what those
// steps changed still tells whether the data differ from it.
void CUndoHistory::DropUndone() {
    if (m_nSaveAnchor > m_nDone) {
        // Saved at 5 and undone to 3, steps 3 and 4 are checked before they are erased, and the
        // anchor becomes 3.
        m_bSaveLost = m_bSaveLost || ChangesFileBetween(m_nDone, m_nSaveAnchor);
        m_nSaveAnchor = m_nDone;
    }
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_nDone), m_steps.end());
}

void CUndoHistory::DropOldest() {
    // At anchor 0 the oldest step came after the save; otherwise the saved state includes it and
    // only its position shifts.
    if (m_nSaveAnchor == 0)
        m_bSaveLost = m_bSaveLost || m_steps.front()->ChangesProjectFile();
    else
        --m_nSaveAnchor;
    m_steps.pop_front();
    --m_nDone;
}
