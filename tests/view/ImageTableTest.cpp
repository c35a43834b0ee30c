// The open-image table with real windows: one window per path, the key
// order, the save question on closing, images that cannot be loaded and
// windows destroyed from outside.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "imaging/Image.h"
#include "platform/Messages.h"
#include "tests/panel/PanelFixture.h"

namespace {

// The test appends a line feed and the path to this text and compares the whole message, so a
// change in wording or layout fails it.
constexpr const char* kAlreadyOpen = "画像は既に開かれています。";
// Starts with a full-width space because the image's title goes directly before it.
constexpr const char* kSaveQuestion = "　距離データへの変更を保存しますか？";

using ImageTableTest = paneltest::PanelTest;

// The expected box is registered before the second open because it comes up while OpenImage is
// still running. Afterwards the key must still lead to the same window pointer, which rules out a
// silent replacement.
TEST_F(ImageTableTest, APathOpensOnceAndASecondOpenChangesNothing) {
    const std::string path = Picture("plan.tif", 300, 200);
    CImageWnd* wnd = Open(path);
    ASSERT_NE(wnd, nullptr);
    harness::Script script;
    script.ExpectMessageBox(CString(kAlreadyOpen) + "\n" + path.c_str());
    EXPECT_FALSE(Table().OpenImage(path.c_str(), "plan.tif", CString()));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_EQ(Table().FindImageWindow(path.c_str()), wnd);
    EXPECT_EQ(m_panel->GetImageSelector().GetCount(), 1);
}

TEST_F(ImageTableTest, KeysRunInByteOrderAndTheSelectorFollowsThem) {
    // Letter case makes two keys; 'A' sorts before 'a' and 'b'.
    const std::string b = Picture("b.tif", 100, 100);
    const std::string a = Picture("a.tif", 100, 100);
    const std::string upperA = Picture("A.tif", 100, 100);
    ASSERT_NE(Open(b), nullptr);
    ASSERT_NE(Open(a), nullptr);
    EXPECT_EQ(m_panel->GetCurrentImage(), a.c_str()) << "the newly opened image is current";
    ASSERT_NE(Open(upperA), nullptr);

    ASSERT_EQ(Table().GetCount(), 3);
    // Opened as b, a, A but expected as A, a, b, so the order of opening cannot pass for the key
    // order.
    const std::string expected[] = {upperA, a, b};
    ASSERT_EQ(m_panel->GetImageSelector().GetCount(), 3);
    // One index serves both the table and the selector: item i of the selector must belong to key
    // i.
    for (int i = 0; i < 3; ++i) {
        CString key;
        Table().GetPathAt(i, key);
        EXPECT_EQ(key, expected[i].c_str());
        CString item;
        m_panel->GetImageSelector().GetLBText(i, item);
        // The selector shows the part after the last slash, so a path ending in "/a.tif" gives
        // "a.tif".
        EXPECT_EQ(item, expected[i].substr(expected[i].rfind('/') + 1).c_str());
    }
    // With three entries the valid positions are 0 to 2. Position 3, one past the end, and -1 must
    // leave the caller's string as it was.
    CString unchanged = "unchanged";
    Table().GetPathAt(3, unchanged);
    Table().GetPathAt(-1, unchanged);
    EXPECT_EQ(unchanged, "unchanged");
}

// One answer to the save question and its outcome: whether the window goes, and whether a project
// file is written.
struct CloseCase {
    int answer;
    bool closed;
    bool saved;
};

// gtest prints a failing parameter through this operator. It finds it by argument lookup, so the
// operator must stay in the namespace of CloseCase.
std::ostream& operator<<(std::ostream& os, const CloseCase& c) {
    return os << "answer " << c.answer;
}

class CloseQuestionTest : public paneltest::PanelTest,
                          public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, ClosingAModifiedImageAsksAndFollowsTheAnswer) {
    const CloseCase c = GetParam();
    const std::string path = Picture("plan.tif", 300, 200);
    CImageWnd* wnd = Open(path);
    ASSERT_NE(wnd, nullptr);
    // The count starts at 1 here, so the checks can tell Yes and No, which bring it to 0, from
    // Cancel, which leaves it at 1.
    m_panel->AddShownImages(+1);  // as the open command counts it
    CImageRecord* record = wnd->GetRecord();
    CMeasurementSet& set = record->GetMeasurementSet();
    // Two points 100 apart form the pending line. Committed, it is the one line that must survive
    // Cancel.
    ASSERT_TRUE(set.AddPoint(C2DVector(10, 10)) && set.AddPoint(C2DVector(110, 10)));
    ASSERT_TRUE(set.CommitPendingLine());
    record->SetDataModified(true);
    // Taken before closing, because wnd must not be used once the window is destroyed, while
    // IsWindow can still be asked about the old handle.
    const HWND hwnd = wnd->GetSafeHwnd();

    const std::string project = m_folder / "plan.cld";
    harness::Script script;
    script.ExpectMessageBox(CString("plan.tif") + kSaveQuestion, c.answer);
    // Only Yes goes on to a file dialog, which the script answers with the project path checked
    // below.
    if (c.answer == IDYES)
        script.ExpectFileDialog(false, project.c_str());
    // SendMessage returns only after the close handling has run, with its question and file
    // dialog. Pending events are then worked off before the checks.
    wnd->SendMessage(WM_CLOSE);
    harness::ProcessEvents();
    EXPECT_TRUE(script.Done());

    EXPECT_EQ(std::filesystem::exists(project), c.saved);
    EXPECT_EQ(Table().GetCount(), c.closed ? 0 : 1);
    EXPECT_EQ(m_panel->GetShownImages(), c.closed ? 0 : 1);
    EXPECT_EQ(IsWindow(hwnd) != FALSE, !c.closed);
    if (c.closed) {
        EXPECT_TRUE(m_panel->GetCurrentImage().IsEmpty());
        EXPECT_EQ(m_panel->GetImageSelector().GetCount(), 0);
    } else {
        // wnd and record are used only in this branch; after Yes or No they would point to
        // destroyed objects.
        EXPECT_TRUE(wnd->IsWindowVisible());
        EXPECT_TRUE(record->IsDataModified());
        EXPECT_EQ(set.GetLines().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionTest,
                         testing::Values(CloseCase{IDYES, true, true}, CloseCase{IDNO, true, false},
                                         CloseCase{IDCANCEL, false, false}));

TEST_F(ImageTableTest, AnImageThatCannotBeLoadedLeavesNoEntryAndSaysWhy) {
    const std::string good = Picture("good.tif", 100, 100);
    // A good image is opened first, so the failed open has a current image and a selection that it
    // could disturb.
    ASSERT_NE(Open(good), nullptr);
    const std::string broken = m_folder / "broken.tif";
    // The explicit length keeps the zero byte inside the data; without it the string would end
    // after "II*". The count is 3 + 1 + 18 characters plus the literal's closing zero, 23 in all.
    // The file thus begins like a little-endian TIFF and fails later.
    WriteBytes(broken, std::string("II*\0this is no picture", 23));
    // Loading the same file directly yields the reason that the message must quote, so the test
    // does not fix the decoder's wording. The two assertions make sure that the load fails and
    // that there is a reason to quote.
    CImage probe;
    ASSERT_EQ(probe.Load(broken.c_str(), CLoadOption()), 0);
    ASSERT_FALSE(probe.GetLastErrorText().IsEmpty());

    harness::Script script;
    script.ExpectMessageBox(CString("画像を開けません。\n") + broken.c_str() + ": " +
                            probe.GetLastErrorText());
    EXPECT_FALSE(Table().OpenImage(broken.c_str(), "broken.tif", CString()));
    harness::ProcessEvents();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_EQ(Table().FindImageWindow(broken.c_str()), nullptr);
    EXPECT_EQ(m_panel->GetCurrentImage(), good.c_str());
    EXPECT_EQ(m_panel->GetImageSelector().GetCount(), 1);
    EXPECT_EQ(m_panel->GetImageSelector().GetCurSel(), 0);
}

TEST_F(ImageTableTest, AWindowDestroyedFromOutsideLeavesTheTableOnce) {
    const std::string a = Picture("a.tif", 100, 100);
    const std::string b = Picture("b.tif", 100, 100);
    ASSERT_NE(Open(a), nullptr);
    CImageWnd* wnd = Open(b);
    ASSERT_NE(wnd, nullptr);
    // Starting from 2 makes a double removal visible: one removal leaves 1, two would leave 0.
    m_panel->AddShownImages(+2);
    const HWND hwnd = wnd->GetSafeHwnd();
    wnd->DestroyWindow();  // the object is gone once its destroy handling returns
    harness::ProcessEvents();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_EQ(Table().FindImageWindow(b.c_str()), nullptr);
    EXPECT_EQ(m_panel->GetShownImages(), 1);
    CString item;
    m_panel->GetImageSelector().GetLBText(0, item);
    EXPECT_EQ(m_panel->GetImageSelector().GetCount(), 1);
    EXPECT_EQ(item, "a.tif");
}

}  // namespace

namespace {

TEST_F(ImageTableTest, ClosingOneOfSeveralMakesTheFirstKeyCurrent) {
    const std::string a = Picture("a.tif", 100, 100);
    const std::string b = Picture("b.tif", 100, 100);
    const std::string c = Picture("c.tif", 100, 100);
    for (const std::string& path : {b, c, a})
        ASSERT_NE(Open(path), nullptr);
    // The last opened image is a, so c has to be activated first for the close to hit the current
    // image.
    Table().ActivateImage(c.c_str());
    harness::ProcessEvents();
    ASSERT_EQ(m_panel->GetCurrentImage(), c.c_str());
    EXPECT_TRUE(Table().CloseImage(c.c_str()));
    harness::ProcessEvents();
    // The remaining keys are a and b; a comes first in key order although b was opened first.
    EXPECT_EQ(m_panel->GetCurrentImage(), a.c_str());
    EXPECT_EQ(m_panel->GetImageSelector().GetCount(), 2);
}

}  // namespace

namespace {

// A search that starts after item 0 meets the second title first and accepts it: "a.tif" equals
// "A.tif" without regard to case, and "p.tif.tif" begins with "p.tif". Only the position tells the
// two items apart.
struct TitlePair {
    const char* first;   // sorts first; its title is a case-blind prefix of the other's
    const char* second;
};

class SelectorByPosition : public paneltest::PanelTest,
                           public testing::WithParamInterface<TitlePair> {};

// The selector's search by title would find the other image's item here.
TEST_P(SelectorByPosition, ActivatingAndClosingActOnTheImagesOwnItem) {
    const TitlePair c = GetParam();
    const std::string first = Picture(c.first, 100, 100);
    const std::string second = Picture(c.second, 100, 100);
    CImageWnd* firstWnd = Open(first);
    ASSERT_NE(firstWnd, nullptr);
    ASSERT_NE(Open(second), nullptr);
    CComboBox& selector = m_panel->GetImageSelector();

    // The second image is current after its opening, so this activation has to move the selection
    // back to item 0.
    firstWnd->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(selector.GetCurSel(), 0);
    EXPECT_EQ(m_panel->GetCurrentImage(), first.c_str());

    EXPECT_TRUE(Table().CloseImage(first.c_str()));
    harness::ProcessEvents();
    ASSERT_EQ(selector.GetCount(), 1);
    CString item;
    selector.GetLBText(0, item);
    EXPECT_EQ(item, c.second) << "the closed image's item goes, not the other's";
}

INSTANTIATE_TEST_SUITE_P(Titles, SelectorByPosition,
                         testing::Values(TitlePair{"A.tif", "a.tif"},
                                         TitlePair{"p.tif", "p.tif.tif"}));

}  // namespace

namespace {

TEST_F(ImageTableTest, ANewImageShowsTheTemplatesSettingsBeforeAnyPointerMove) {
    const std::string path = Picture("plan.tif", 300, 200);
    ASSERT_TRUE(Table().OpenImage(path.c_str(), "plan.tif", CString()));
    CImageWnd* wnd = Window(path);
    ASSERT_NE(wnd, nullptr);
    // The fixture's template measures in millimetres; a new record's default is cm.
    EXPECT_EQ(harness::StatusText(wnd->GetSafeHwnd(), 3), "単位：mm（254 dpi）");
}

}  // namespace
