// The undo history: order, the bound, redo cleared by a new action, and the
// save point that the data-modified flag follows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ImageRecord.h"
#include "model/UndoHistory.h"

namespace {

// Logs its name with each undo and redo.
class CLoggedStep : public CUndoStep {
public:
    CLoggedStep(std::vector<std::string>& log, std::string name, bool inFile)
        : m_log(log), m_name(std::move(name)), m_bInFile(inFile) {}
    // Neither the record nor the window is used, so the tests can pass a null window and look at
    // the history's own behaviour alone.
    void Undo(CImageRecord&, IWindowEditState*) override { m_log.push_back("undo " + m_name); }
    void Redo(CImageRecord&, IWindowEditState*) override { m_log.push_back("redo " + m_name); }
    // The history asks this to decide whether a step between the save point and the present state
    // makes the data differ.
    bool ChangesProjectFile() const override { return m_bInFile; }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_bInFile;
};

class UndoHistoryTest : public testing::Test {
protected:
    void Push(const std::string& name, bool inFile = true) {
        history.Push(std::make_unique<CLoggedStep>(log, name, inFile));
    }
    bool Undo() { return history.Undo(record, nullptr); }
    bool Redo() { return history.Redo(record, nullptr); }

    CImageRecord record;
    // The steps hold a reference to this log, so it is declared before the history and destroyed
    // after it.
    std::vector<std::string> log;
    CUndoHistory history;
};

using Log = std::vector<std::string>;

}  // namespace

// At either end of the history the call returns false and runs no step, so the log holds just the
// four calls that succeeded.
TEST_F(UndoHistoryTest, UndoesLastFirstAndRedoesInOrder) {
    EXPECT_FALSE(Undo());
    EXPECT_FALSE(Redo());
    Push("a");
    Push("b");
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(Undo());
    EXPECT_TRUE(Redo());
    EXPECT_TRUE(Redo());
    EXPECT_FALSE(Redo());
    EXPECT_EQ(log, (Log{"undo b", "undo a", "redo a", "redo b"}));
}

TEST_F(UndoHistoryTest, ANewActionClearsWhatWasUndone) {
    Push("a");
    Push("b");
    Undo();
    // Pushing c drops the undone b for good. The two undos that follow reach c and a, and b is in
    // the log once.
    Push("c");
    EXPECT_FALSE(history.CanRedo());
    Undo();
    Undo();
    EXPECT_FALSE(Undo());
    EXPECT_EQ(log, (Log{"undo b", "undo c", "undo a"}));
}

TEST_F(UndoHistoryTest, KeepsTheLastThousandSteps) {
    // The loop includes its upper end and pushes 1001 steps, 0 to 1000, so the oldest one has to
    // go.
    for (int i = 0; i <= static_cast<int>(CUndoHistory::kMaxSteps); ++i)
        Push(std::to_string(i));
    EXPECT_EQ(history.GetUndoCount(), 1000u);
    while (Undo()) {
    }
    EXPECT_EQ(log.size(), 1000u);
    EXPECT_EQ(log.back(), "undo 1");  // step 0 is gone
    // A null step is ignored. A real one would have cleared the 1000 steps waiting to be redone.
    history.Push(nullptr);
    EXPECT_EQ(history.GetRedoCount(), 1000u);
}

// The steps are a, the save, grid, b. Only a and b touch the file, so the data equal the saved
// ones after a and after grid, and differ after b and before a.
TEST_F(UndoHistoryTest, DiffersFromTheSavePointOnlyByStepsOfTheFile) {
    EXPECT_FALSE(history.DiffersFromSavePoint());
    Push("a");
    EXPECT_TRUE(history.DiffersFromSavePoint());
    history.MarkSavePoint();
    EXPECT_FALSE(history.DiffersFromSavePoint());
    Push("grid", false);
    EXPECT_FALSE(history.DiffersFromSavePoint());
    Push("b");
    EXPECT_TRUE(history.DiffersFromSavePoint());
    Undo();
    EXPECT_FALSE(history.DiffersFromSavePoint());
    Undo();
    EXPECT_FALSE(history.DiffersFromSavePoint());
    Undo();
    EXPECT_TRUE(history.DiffersFromSavePoint());  // before the save
    Redo();
    EXPECT_FALSE(history.DiffersFromSavePoint());
}

// Saved after a and b, b undone, c done: b cannot come back, and the data
// differ from the saved ones even with c undone.
TEST_F(UndoHistoryTest, ASavePointAmongTheUndoneStepsIsLostWithThem) {
    struct Case {
        bool bInFile;
        bool differsAtA;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        CUndoHistory h;
        h.Push(std::make_unique<CLoggedStep>(log, "a", true));
        h.Push(std::make_unique<CLoggedStep>(log, "b", c.bInFile));
        h.MarkSavePoint();
        h.Undo(record, nullptr);
        h.Push(std::make_unique<CLoggedStep>(log, "c", true));
        // Here c is still applied and changes the file, so the data differ in both cases.
        EXPECT_TRUE(h.DiffersFromSavePoint());
        h.Undo(record, nullptr);
        EXPECT_EQ(h.DiffersFromSavePoint(), c.differsAtA) << c.bInFile;
    }
}

TEST_F(UndoHistoryTest, ASavePointDroppedByTheBoundStillKnowsWhatChanged) {
    struct Case {
        bool firstInFile;
        bool differs;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        CUndoHistory h;
        h.Push(std::make_unique<CLoggedStep>(log, "first", c.firstInFile));
        // With "first" this makes one step more than the bound, so "first" is dropped and the
        // undos stop just after it. Whether that state differs from the start depends on "first"
        // alone.
        for (size_t i = 0; i < CUndoHistory::kMaxSteps; ++i)
            h.Push(std::make_unique<CLoggedStep>(log, "grid", false));
        // The save point was the start, before "first".
        while (h.Undo(record, nullptr)) {
        }
        EXPECT_EQ(h.DiffersFromSavePoint(), c.differs) << c.firstInFile;
    }
}

// A lost save point matches no state, so even undoing a step that leaves the file alone does not
// help. Marking a new one works from any position, here with a step still to be redone.
TEST_F(UndoHistoryTest, ALostSavePointStaysLostUntilTheNextSave) {
    Push("grid", false);
    history.LoseSavePoint();
    EXPECT_TRUE(history.DiffersFromSavePoint());
    Undo();
    EXPECT_TRUE(history.DiffersFromSavePoint());
    history.MarkSavePoint();
    EXPECT_FALSE(history.DiffersFromSavePoint());
}

// Clearing removes the steps but must keep their verdict. After a the data still differ, while
// after a save and a grid step they do not.
TEST_F(UndoHistoryTest, ClearingKeepsWhetherTheDataDiffer) {
    Push("a");
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.DiffersFromSavePoint());
    history.MarkSavePoint();
    Push("grid", false);
    history.Clear();
    EXPECT_FALSE(history.DiffersFromSavePoint());
}
