// Every action on an image's project data undone and redone through the
// editor, the data-modified flag at the save point, and the bound.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ProjectEditor.h"
#include "model/WindowEditState.h"
#include "tests/model/ModelFixtures.h"

namespace {

// The window's own state, as the image window keeps it.
class CFakeWindow : public IWindowEditState {
public:
    CPoint GetGridOrigin() const override { return m_origin; }
    void SetGridOrigin(CPoint origin) override { m_origin = origin; }
    RulerSettings GetRulerSettings() const override { return m_settings; }
    void SetRulerSettings(const RulerSettings& settings) override { m_settings = settings; }

    // Public, so that a test can move the grid without the editor knowing, as a drag with the
    // pointer does.
    CPoint m_origin{0, 0};
    RulerSettings m_settings;
};

// The tick is a tenth of the length and y is x negated, so length 100 at x 5 gives tick 10 and y
// -5. Distinct values let a snapshot show when two fields are swapped.
RulerEntry Ruler(double length, int unit, bool vertical, double x, bool selected) {
    return RulerEntry{length, length / 10, unit, vertical, x, -x, selected};
}

// Everything an undo must give back, as text, so that a difference shows.
// The next id is not among it: ids are never used twice while the set lives.
std::string Snapshot(const CImageRecord& record, const CFakeWindow& window) {
    std::string s;
    const CMeasurementSet& set = record.GetMeasurementSet();
    for (const auto& [id, line] : set.GetLines()) {
        C2DCoordinate a, b;
        EndPointsOf(line, a, b);
        // 17 significant digits are enough to tell any two doubles apart, so an undo that
        // recomputes a length and is off in the last bit gives a different text.
        s += CString::Formatted("line %d %.17g %.17g %.17g %.17g %.17g %d\n", id, a.x, a.y, b.x,
                                b.y, line.GetLength(), line.IsSelected())
                 .str();
    }
    // Written in the order of the selection, not by id, so a selection restored in another order
    // counts as a difference.
    for (int id : set.GetSelection())
        s += "selected " + std::to_string(id) + "\n";
    // Rulers are written in list order, so one put back at another position shows as well.
    for (const RulerEntry& r : record.GetRulers())
        s += CString::Formatted("ruler %g %g %d %d %g %g %d\n", r.m_dLength, r.m_dTick, r.m_nUnit,
                                r.m_bVertical, r.m_dX, r.m_dY, r.m_bSelected)
                 .str();
    s += "comment " + record.GetComment().str() + "\n";
    // The set's resolution stands beside the record's, so restoring one without the other is
    // noticed.
    s += CString::Formatted("resolution %d %.17g %.17g %.17g\n", record.IsCalibrated(),
                            record.GetResolution().x, record.GetResolution().y, set.GetRealDpiX())
             .str();
    // The grid origin and ruler settings belong to the window, not to the record, which is why the
    // snapshot needs both objects.
    s += CString::Formatted("grid %d %d\n", window.m_origin.x, window.m_origin.y).str();
    const RulerSettings& r = window.m_settings;
    s += CString::Formatted("settings %g %g %d %d\n", r.m_dLength, r.m_dTick, r.m_nUnit,
                            r.m_bVertical)
             .str();
    return s;
}

// Three lines (2 selected), a pending measurement, two rulers (the second
// selected) and a comment, at 72 dpi.
CImageRecord SampleRecord() {
    CImageRecord record = RecordAt(72, 72);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    AddMeasuredLine(record, 2, 5, 5, 5, 205);
    // Id 3 is left out on purpose of the ids in use: the next id follows the largest one, so a
    // committed line gets 5 and does not fill the gap.
    AddMeasuredLine(record, 4, 1, 2, 3, 4);
    record.GetMeasurementSet().SelectLines({2});
    record.GetMeasurementSet().AddPoint(C2DVector(10, 10));
    // The second point completes the measurement that CommitPendingLine turns into a line.
    record.GetMeasurementSet().AddPoint(C2DVector(40, 50));
    record.AddRuler(Ruler(100, UNIT_PIXEL, false, 5, false));
    record.AddRuler(Ruler(10, UNIT_CM, true, -7.5, true));
    record.SetComment("初めの\r\nコメント");
    return record;
}

}  // namespace

// Each case compares the state before the action with that after an undo, and the state after the
// action with that after a redo. The actions return whether they changed anything, so a
// calibration's result is reduced to a bool.
TEST(ProjectEditor, EveryActionUndoesAndRedoes) {
    struct Case {
        const char* name;
        std::function<bool(CProjectEditor&)> action;
        bool inFile;  // sets the data-modified flag
    } cases[] = {
        {"committing a line", [](CProjectEditor& e) { return e.CommitPendingLine(); }, true},
        {"deleting the selection", [](CProjectEditor& e) { return e.DeleteSelection(); }, true},
        {"deleting lines", [](CProjectEditor& e) { return e.DeleteSelectedLines(); }, true},
        {"placing a ruler",
         [](CProjectEditor& e) { return e.PlaceRuler(Ruler(50, UNIT_MM, true, 3, false)); }, true},
        {"picking up a ruler",
         [](CProjectEditor& e) {
             // The length tells which ruler was picked up: the selected one is 10 long, the other
             // 100.
             RulerEntry picked;
             return e.PickUpSelectedRuler(picked) && picked.m_dLength == 10;
         },
         true},
        {"moving the grid origin",
         [](CProjectEditor& e) { return e.SetGridOrigin(CPoint(-12, 30)); }, false},
        {"the comment", [](CProjectEditor& e) { return e.SetComment("新しい\r\n"); }, true},
        {"a calibration",
         [](CProjectEditor& e) { return e.Calibrate(40, UNIT_MM) == CalibrationResult::Done; },
         true},
        {"the ruler settings",
         [](CProjectEditor& e) {
             return e.SetRulerSettings(RulerSettings{5, 0.5, UNIT_INCH, true});
         },
         false},
    };
    for (const Case& c : cases) {
        // Record, window and editor are new for each case, so a single undo must lead back to the
        // start and no case depends on the one before.
        CImageRecord record = SampleRecord();
        CFakeWindow window;
        CProjectEditor editor(record, &window);
        const std::string before = Snapshot(record, window);
        ASSERT_TRUE(c.action(editor)) << c.name;
        const std::string after = Snapshot(record, window);
        // Without this check an action that reported success but did nothing would pass all the
        // comparisons below.
        EXPECT_NE(after, before) << c.name;
        // The grid origin and the ruler settings are not written to the project file, so their
        // steps must leave the flag alone.
        EXPECT_EQ(record.IsDataModified(), c.inFile) << c.name;
        ASSERT_TRUE(editor.Undo()) << c.name;
        EXPECT_EQ(Snapshot(record, window), before) << c.name;
        // The undo leads back to the state the editor started from, which counts as saved, so the
        // flag is cleared and not just left as it was.
        EXPECT_FALSE(record.IsDataModified()) << c.name;
        ASSERT_TRUE(editor.Redo()) << c.name;
        EXPECT_EQ(Snapshot(record, window), after) << c.name;
        EXPECT_EQ(record.IsDataModified(), c.inFile) << c.name;
        EXPECT_FALSE(editor.CanRedo()) << c.name;
    }
}

// Ids go up even across undone steps. A redo must bring the line back under its old id 5, while a
// new line gets 6, so that an id means one line for as long as the set lives.
TEST(ProjectEditor, AnUndoneLineKeepsItsIdForTheRedoAlone) {
    CImageRecord record = SampleRecord();
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    CMeasurementSet& set = record.GetMeasurementSet();
    ASSERT_TRUE(editor.CommitPendingLine());
    ASSERT_TRUE(editor.Undo());
    ASSERT_TRUE(editor.Redo());
    // The lines are ordered by id, so the last entry is the line just added.
    EXPECT_EQ(set.GetLines().rbegin()->first, 5);
    ASSERT_TRUE(editor.Undo());
    // A new measurement is committed in place of a redo. The undone step is dropped with it, and
    // its id 5 stays unused.
    set.AddPoint(C2DVector(0, 0));
    set.AddPoint(C2DVector(9, 9));
    ASSERT_TRUE(editor.CommitPendingLine());
    EXPECT_EQ(set.GetLines().rbegin()->first, 6);
    EXPECT_EQ(set.GetLines().count(5), 0u);
}

// A calibration's undo gives back even lengths that did not follow from the
// end points, and removing one undoes to the calibration.
TEST(ProjectEditor, CalibrationsUndoToTheLengthsThatWereStored) {
    CImageRecord record = SampleRecord();
    // At 72 dpi a line of 10 pixels measures about 3.53 mm, not 777. An undo that worked the
    // length out again from the end points would therefore fail, so the step has to keep the old
    // lengths.
    record.GetMeasurementSet().AddLine(9, LineWithLength(9, 0, 0, 10, 0, 777.0));
    // A project record without a usable length keeps the defaults: never measured.
    CDistanceLine unmeasured;
    // Only the id is set, so the length stays at its default of -1.
    unmeasured.SetId(8);
    record.GetMeasurementSet().AddLine(8, unmeasured);
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    const std::string uncalibrated = Snapshot(record, window);
    ASSERT_EQ(editor.Calibrate(40, UNIT_MM), CalibrationResult::Done);
    const std::string calibrated = Snapshot(record, window);
    ASSERT_TRUE(editor.RemoveCalibration());
    EXPECT_FALSE(record.IsCalibrated());
    // The second removal finds nothing to remove and must add no step, or the first undo below
    // would give back nothing.
    EXPECT_FALSE(editor.RemoveCalibration());
    ASSERT_TRUE(editor.Undo());
    // The steps come off in reverse: the first undo restores the calibration with its lengths, the
    // second the state before it.
    EXPECT_EQ(Snapshot(record, window), calibrated);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Snapshot(record, window), uncalibrated);
    EXPECT_EQ(record.GetMeasurementSet().GetLines().at(9).GetLength(), 777.0);
    // -1 stands for a length that was never measured. A calibration must skip such a line, both
    // when it is undone and when it is redone, and not scale the -1 like a length.
    EXPECT_EQ(record.GetMeasurementSet().GetLines().at(8).GetLength(), -1.0);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(record.GetMeasurementSet().GetLines().at(8).GetLength(), -1.0);
}

// Each setUp takes away what its action needs, or the action asks for the value already there. The
// action must then return false and leave the record, the window, the history and the flag as they
// were.
TEST(ProjectEditor, ActionsThatChangeNothingRecordNothing) {
    struct Case {
        const char* name;
        std::function<void(CImageRecord&)> setUp;
        std::function<bool(CProjectEditor&)> action;
    } cases[] = {
        {"commit without a measurement",
         [](CImageRecord& r) { r.GetMeasurementSet().ClearPoints(); },
         [](CProjectEditor& e) { return e.CommitPendingLine(); }},
        {"delete without a selection",
         [](CImageRecord& r) {
             r.GetMeasurementSet().ClearSelection();
             // DeleteSelection covers rulers as well as lines, so both selections have to be
             // empty. No ruler lies near (1e6, 1e6), and selecting there leaves none selected.
             r.SelectRulersAt(1e6, 1e6, 1, 0, 0);
         },
         [](CProjectEditor& e) { return e.DeleteSelection(); }},
        {"delete lines without selected lines",
         [](CImageRecord& r) { r.GetMeasurementSet().ClearSelection(); },
         [](CProjectEditor& e) { return e.DeleteSelectedLines(); }},
        {"pick up without a selected ruler",
         [](CImageRecord& r) { r.SelectRulersAt(1e6, 1e6, 1, 0, 0); },
         [](CProjectEditor& e) {
             RulerEntry picked;
             return e.PickUpSelectedRuler(picked);
         }},
        {"the grid origin where it is", [](CImageRecord&) {},
         [](CProjectEditor& e) { return e.SetGridOrigin(CPoint(0, 0)); }},
        {"the same ruler settings", [](CImageRecord&) {},
         [](CProjectEditor& e) { return e.SetRulerSettings(RulerSettings()); }},
        {"a refused calibration", [](CImageRecord&) {},
         [](CProjectEditor& e) { return e.Calibrate(-1, UNIT_MM) == CalibrationResult::Done; }},
        {"removing no calibration", [](CImageRecord&) {},
         [](CProjectEditor& e) { return e.RemoveCalibration(); }},
    };
    for (const Case& c : cases) {
        CImageRecord record = SampleRecord();
        // Done before the editor is made and the snapshot taken, so these changes belong to the
        // starting state and not to the history.
        c.setUp(record);
        CFakeWindow window;
        CProjectEditor editor(record, &window);
        const std::string before = Snapshot(record, window);
        EXPECT_FALSE(c.action(editor)) << c.name;
        EXPECT_EQ(Snapshot(record, window), before) << c.name;
        // An empty step would give the user an undo without a visible effect, and pushing it would
        // throw away the steps that could be redone.
        EXPECT_FALSE(editor.CanUndo()) << c.name;
        EXPECT_FALSE(record.IsDataModified()) << c.name;
    }
}

// The editor accepts a null window. The actions that need one then refuse, and change neither the
// record nor the history.
TEST(ProjectEditor, WithoutAWindowItsStateIsLeftAlone) {
    CImageRecord record = SampleRecord();
    CProjectEditor editor(record, nullptr);
    RulerEntry picked;
    EXPECT_FALSE(editor.SetGridOrigin(CPoint(1, 1)));
    EXPECT_FALSE(editor.SetRulerSettings(RulerSettings{1, 1, 0, false}));
    EXPECT_FALSE(editor.PickUpSelectedRuler(picked));
    // The sample has a selected ruler, so the pick-up was refused for want of a window, and it
    // must not have removed the ruler first.
    EXPECT_EQ(record.GetRulers().size(), 2u);
    EXPECT_FALSE(editor.CanUndo());
}

// The window moves the grid with the pointer; the move becomes one step.
TEST(ProjectEditor, AGridMoveTheWindowMadeIsOneStep) {
    CImageRecord record = SampleRecord();
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    // Both moves bypass the editor, as steps of one drag do.
    window.m_origin = CPoint(3, 4);
    window.m_origin = CPoint(30, 40);
    // The caller passes the origin from before the drag and the editor reads the present one from
    // the window. The step goes from (0, 0) to (30, 40), and the stop at (3, 4) is not recorded.
    EXPECT_TRUE(editor.RecordGridOriginMove(CPoint(0, 0)));
    // The origin passed is the present one, so nothing moved and no second step is added.
    EXPECT_FALSE(editor.RecordGridOriginMove(CPoint(30, 40)));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(window.m_origin, CPoint(0, 0));
    EXPECT_FALSE(editor.CanUndo());
}

// The panel clears the flag after a save; undoing back to that state clears
// it again.
TEST(ProjectEditor, TheFlagFollowsTheSavePoint) {
    CImageRecord record = SampleRecord();
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    editor.SetComment("a");
    EXPECT_TRUE(record.IsDataModified());
    // The editor is not told of this save. It has to notice at the next action that the flag was
    // cleared, and take the state before that action as the save point.
    record.SetDataModified(false);  // saved
    editor.CommitPendingLine();
    EXPECT_TRUE(record.IsDataModified());
    editor.Undo();
    EXPECT_FALSE(record.IsDataModified());
    // This goes back past the save: the saved file holds the comment "a", the record no longer
    // does, so the flag is set.
    editor.Undo();
    EXPECT_TRUE(record.IsDataModified());
    editor.Redo();
    EXPECT_FALSE(record.IsDataModified());
    editor.Redo();
    EXPECT_TRUE(record.IsDataModified());
    // MarkSaved clears the flag and moves the save point here, after the commit. The undo that
    // follows therefore leaves the saved state, though the same step led back to it before.
    editor.MarkSaved();
    EXPECT_FALSE(record.IsDataModified());
    editor.Undo();
    EXPECT_TRUE(record.IsDataModified());
}

// A change the history did not see keeps the flag set through steps that
// leave the file alone.
TEST(ProjectEditor, AChangeOutsideTheHistoryIsNotForgotten) {
    CImageRecord record = SampleRecord();
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    // The flag is set with no step behind it. If the editor judged by its steps alone, the grid
    // move and its undo would look like the saved state and clear the flag, and the change would
    // be lost without a question.
    record.SetDataModified(true);
    editor.SetGridOrigin(CPoint(5, 5));
    EXPECT_TRUE(record.IsDataModified());
    editor.Undo();
    EXPECT_TRUE(record.IsDataModified());
}

// The loop sets 1001 comments, from "0" to "1000", one more than the bound. The step that set "0"
// is dropped, so the undos end at "0" and not at the sample's own comment.
TEST(ProjectEditor, KeepsAThousandSteps) {
    CImageRecord record = SampleRecord();
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    for (int i = 0; i <= 1000; ++i)
        editor.SetComment(CString::Formatted("%d", i));
    int undone = 0;
    while (editor.Undo())
        ++undone;
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(record.GetComment(), "0");
    // The state last loaded can no longer be reached.
    EXPECT_TRUE(record.IsDataModified());
}

TEST(ProjectEditor, ALargeDeleteComesBackWithItsSelection) {
    CImageRecord record = RecordAt(300, 300);
    CMeasurementSet& set = record.GetMeasurementSet();
    std::vector<int> selected;
    for (int id = 1; id <= 20000; ++id) {
        // 100 pixels at 300 dpi would measure about 8.47 mm, so the stored 8.5 also shows whether
        // an undo keeps lengths or works them out again.
        set.AddLine(id, LineWithLength(id, id, 0, id, 100, 8.5));
        // 20001 is a multiple of 3, so the ids selected are those not divisible by 3: 13334 of
        // them, from 20000 down to 1, which leaves 6666 lines after the delete.
        if (id % 3 != 0)
            selected.push_back(20001 - id);  // selected in descending order
    }
    set.SelectLines(selected);
    CFakeWindow window;
    CProjectEditor editor(record, &window);
    const std::string before = Snapshot(record, window);
    ASSERT_TRUE(editor.DeleteSelectedLines());
    EXPECT_EQ(set.GetLines().size(), 20000u - selected.size());
    const std::string after = Snapshot(record, window);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Snapshot(record, window), before);
    // The lines are kept in ascending order and the selection runs downwards, so the undo cannot
    // rebuild it from the lines but must restore the recorded order.
    EXPECT_EQ(set.GetSelection(), selected);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(Snapshot(record, window), after);
}
