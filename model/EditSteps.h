#pragma once
// The undo steps of the actions on an image's project data. Each is made
// right after its action and holds what that action changed.

#include <memory>
#include <vector>

#include "model/2DVector.h"
#include "model/DistanceLine.h"
#include "model/RulerEntry.h"
#include "model/RulerSettings.h"
#include "model/UndoStep.h"
#include "platform/String.h"
#include "platform/Types.h"

// A record's effective resolution: the file's, or a calibration's dpi.
struct CalibrationState {
    bool m_bCalibrated = false;
    C2DVector m_dpi;  // dots per inch while calibrated
};

// The line committed under its id.
std::unique_ptr<CUndoStep> LineCommitStep(const CDistanceLine& line);
// Lines removed, in the order they were selected.
std::unique_ptr<CUndoStep> LineRemovalStep(std::vector<CDistanceLine> lines);
// A ruler placed at index (the end of the list), or removed from there.
std::unique_ptr<CUndoStep> RulerPlacementStep(int index, const RulerEntry& ruler);
std::unique_ptr<CUndoStep> RulerRemovalStep(int index, const RulerEntry& ruler);
// Centre-relative image pixels.
std::unique_ptr<CUndoStep> GridOriginStep(CPoint before, CPoint after);
std::unique_ptr<CUndoStep> RulerSettingsStep(const RulerSettings& before,
                                             const RulerSettings& after);
std::unique_ptr<CUndoStep> CommentStep(const CString& before, const CString& after);
// lengthsBefore: the stored lengths before, in id order; redoing measures
// every line again.
std::unique_ptr<CUndoStep> CalibrationStep(const CalibrationState& before,
                                           std::vector<double> lengthsBefore,
                                           const CalibrationState& after);
// Several steps of one action: undone last first. Null steps are left out; a
// group of one is that step.
std::unique_ptr<CUndoStep> StepGroup(std::vector<std::unique_ptr<CUndoStep>> steps);
