/*
 * Turns finished edits into steps that can be played backwards and forwards on an image record or
 * its window. Each step owns copies of what it needs and finds lines by id and rulers by list
 * index, so it holds no pointer into the record. The step classes are private to this file and are
 * made through the factory functions at its end. Steps count on being undone in the reverse order
 * of the edits, because each expects the record as its own action left it.
 */
#include "model/EditSteps.h"

#include <algorithm>

#include "model/ImageRecord.h"
#include "model/WindowEditState.h"

namespace {

class CLineCommitStep : public CUndoStep {
public:
    explicit CLineCommitStep(const CDistanceLine& line) : m_line(line) {}
    void Undo(CImageRecord& record, IWindowEditState*) override {
        record.GetMeasurementSet().RemoveLines({m_line.GetId()});
    }
    void Redo(CImageRecord& record, IWindowEditState*) override {
        // Hands back the whole copy, id and stored length included, rather than committing a new
        // line.
        record.GetMeasurementSet().RestoreLines({m_line});
    }
    bool ChangesProjectFile() const override { return true; }

private:
    CDistanceLine m_line;
};

class CLineRemovalStep : public CUndoStep {
public:
    explicit CLineRemovalStep(std::vector<CDistanceLine> lines) : m_lines(std::move(lines)) {
        // Reads m_lines, not the parameter, which has been moved from by now. The ids are gathered
        // once so that each redo can pass them straight on.
        m_ids.reserve(m_lines.size());
        for (const CDistanceLine& line : m_lines)
            m_ids.push_back(line.GetId());
    }
    void Undo(CImageRecord& record, IWindowEditState*) override {
        record.GetMeasurementSet().RestoreLines(m_lines);
    }
    void Redo(CImageRecord& record, IWindowEditState*) override {
        record.GetMeasurementSet().RemoveLines(m_ids);
    }
    bool ChangesProjectFile() const override { return true; }

private:
    std::vector<CDistanceLine> m_lines;
    std::vector<int> m_ids;
};

// Placing and removing a ruler are the same step in opposite directions.
class CRulerStep : public CUndoStep {
public:
    CRulerStep(int index, const RulerEntry& ruler, bool placed)
        : m_nIndex(index), m_ruler(ruler), m_bPlaced(placed) {}
    // Undo does the opposite of the action: a placed ruler is taken out, a removed one goes back
    // in.
    void Undo(CImageRecord& record, IWindowEditState*) override { Apply(record, !m_bPlaced); }
    void Redo(CImageRecord& record, IWindowEditState*) override { Apply(record, m_bPlaced); }
    bool ChangesProjectFile() const override { return true; }

private:
    // The index counts in the list as it stood at the action. With rulers 0 to 2 present, a
    // placement at 3 appends, and its undo removes entry 3 again.
    void Apply(CImageRecord& record, bool place) {
        if (place)
            record.InsertRuler(m_nIndex, m_ruler);
        else
            record.RemoveRulerAt(m_nIndex);
    }

    int m_nIndex;
    RulerEntry m_ruler;
    bool m_bPlaced;
};

// A value with a before and an after, set through apply.
template <typename T, void (*apply)(CImageRecord&, IWindowEditState*, const T&), bool inFile>
class CValueStep : public CUndoStep {
public:
    CValueStep(const T& before, const T& after) : m_before(before), m_after(after) {}
    void Undo(CImageRecord& record, IWindowEditState* window) override {
        apply(record, window, m_before);
    }
    void Redo(CImageRecord& record, IWindowEditState* window) override {
        apply(record, window, m_after);
    }
    // Fixed for each instantiation: false for the two window settings, true for the comment.
    bool ChangesProjectFile() const override { return inFile; }

private:
    T m_before;
    T m_after;
};

void ApplyGridOrigin(CImageRecord&, IWindowEditState* window, const CPoint& origin) {
    // These settings live in the window, not the record, so without a window the step has no
    // effect.
    if (window)
        window->SetGridOrigin(origin);
}

void ApplyRulerSettings(CImageRecord&, IWindowEditState* window, const RulerSettings& settings) {
    if (window)
        window->SetRulerSettings(settings);
}

void ApplyComment(CImageRecord& record, IWindowEditState*, const CString& comment) {
    record.SetComment(comment);
}

// Uses the two record calls that do not remeasure, so the caller decides whether the lengths are
// put back or measured again.
void ApplyCalibration(CImageRecord& record, const CalibrationState& state) {
    if (state.m_bCalibrated)
        record.RestoreCalibration(state.m_dpi);
    else
        record.ForgetCalibration();
}

// Undoing gives back the stored lengths exactly, even those that did not
// follow from the end points (read from a file made at another resolution).
class CCalibrationStep : public CUndoStep {
public:
    CCalibrationStep(const CalibrationState& before, std::vector<double> lengthsBefore,
                     const CalibrationState& after)
        : m_before(before), m_lengthsBefore(std::move(lengthsBefore)), m_after(after) {}
    void Undo(CImageRecord& record, IWindowEditState*) override {
        ApplyCalibration(record, m_before);
        record.GetMeasurementSet().SetLengths(m_lengthsBefore);
    }
    void Redo(CImageRecord& record, IWindowEditState*) override {
        // The resolution has to be in place first, since the lines are then measured with it.
        ApplyCalibration(record, m_after);
        record.GetMeasurementSet().RemeasureLines();
    }
    bool ChangesProjectFile() const override { return true; }

private:
    CalibrationState m_before;
    // One length per line, matched by position in id order, so the set must hold the same lines as
    // when the calibration was made.
    std::vector<double> m_lengthsBefore;
    CalibrationState m_after;
};

// The order matters for steps that use indices. Removing entry 0 twice from A, B, C leaves C;
// undoing backwards inserts B, then A, and gives A, B, C, while undoing forwards would give B, A,
// C.
class CStepGroup : public CUndoStep {
public:
    explicit CStepGroup(std::vector<std::unique_ptr<CUndoStep>> steps)
        : m_steps(std::move(steps)) {}
    void Undo(CImageRecord& record, IWindowEditState* window) override {
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
            (*it)->Undo(record, window);
    }
    void Redo(CImageRecord& record, IWindowEditState* window) override {
        for (auto& step : m_steps)
            step->Redo(record, window);
    }
    bool ChangesProjectFile() const override {
        // One step that touches the project file is enough to make the whole group count as a
        // change to it.
        return std::any_of(m_steps.begin(), m_steps.end(),
                           [](const auto& step) { return step->ChangesProjectFile(); });
    }

private:
    std::vector<std::unique_ptr<CUndoStep>> m_steps;
};

}  // namespace

std::unique_ptr<CUndoStep> LineCommitStep(const CDistanceLine& line) {
    return std::make_unique<CLineCommitStep>(line);
}

std::unique_ptr<CUndoStep> LineRemovalStep(std::vector<CDistanceLine> lines) {
    return std::make_unique<CLineRemovalStep>(std::move(lines));
}

std::unique_ptr<CUndoStep> RulerPlacementStep(int index, const RulerEntry& ruler) {
    return std::make_unique<CRulerStep>(index, ruler, true);
}

std::unique_ptr<CUndoStep> RulerRemovalStep(int index, const RulerEntry& ruler) {
    return std::make_unique<CRulerStep>(index, ruler, false);
}

std::unique_ptr<CUndoStep> GridOriginStep(CPoint before, CPoint after) {
    return std::make_unique<CValueStep<CPoint, ApplyGridOrigin, false>>(before, after);
}

std::unique_ptr<CUndoStep> RulerSettingsStep(const RulerSettings& before,
                                             const RulerSettings& after) {
    return std::make_unique<CValueStep<RulerSettings, ApplyRulerSettings, false>>(before, after);
}

std::unique_ptr<CUndoStep> CommentStep(const CString& before, const CString& after) {
    return std::make_unique<CValueStep<CString, ApplyComment, true>>(before, after);
}

std::unique_ptr<CUndoStep> CalibrationStep(const CalibrationState& before,
                                           std::vector<double> lengthsBefore,
                                           const CalibrationState& after) {
    return std::make_unique<CCalibrationStep>(before, std::move(lengthsBefore), after);
}

std::unique_ptr<CUndoStep> StepGroup(std::vector<std::unique_ptr<CUndoStep>> steps) {
    // Nulls go first: the size tests below must count real steps, and CStepGroup calls each entry
    // without checking it.
    steps.erase(std::remove(steps.begin(), steps.end(), nullptr), steps.end());
    // An action that changed nothing gives null, which an enclosing StepGroup leaves out in turn.
    if (steps.empty())
        return nullptr;
    // front() yields a reference into the vector, so the move is needed to take ownership out of
    // it.
    if (steps.size() == 1)
        return std::move(steps.front());
    return std::make_unique<CStepGroup>(std::move(steps));
}
