// Files that reach the panel from outside its dialogs: dropped on the panel
// or on an image window, named to open, or sent by a second instance. Projects and images open one
// after another; everything else is named once in one message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/OpenFilesMessage.h"
#include "persist/ProjectWriter.h"
#include "platform/CopyData.h"
#include "platform/DropFiles.h"
#include "res/Texts.h"
#include "tests/panel/PanelFixture.h"

namespace {

class OpenedFilesTest : public paneltest::PanelTest {
protected:
    void WriteProjectOf(const std::string& project, const std::string& image) {
        CMeasurementSet set;
        ASSERT_TRUE(set.SetResolution(254, 254));
        CDistanceLine line;
        ASSERT_TRUE(line.SetId(1));
        ASSERT_TRUE(line.SetSegment(C2DLineSegment(C2DCoordinate(0, 1), C2DCoordinate(9, 1)), 1));
        ASSERT_TRUE(set.AddLine(1, line));
        ASSERT_TRUE(CProjectWriter().Write(project.c_str(), image.c_str(), set, "memo", {}));
    }
    static LRESULT DropOn(CWnd& wnd, const DropFiles& drop) {
        return wnd.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
    }
    static CString Refused(const std::vector<std::string>& names) {
        CString text = res::kUnsupportedFiles;
        for (const std::string& name : names)
            text += CString("\n") + name.c_str();
        return text;
    }
};

TEST_F(OpenedFilesTest, ProjectsAndImagesOfAnyLetterCaseOpenOneAfterAnother) {
    const std::string plan = Picture("plan.tif", 60, 40);
    WriteProjectOf(m_folder / "plan.CLD", plan);
    std::vector<std::string> images;
    for (const char* name : {"a.TIFF", "b.Bmp", "c.JPG", "d.jpeg"})
        images.push_back(Picture(name, 30, 20));
    DropFiles drop;
    drop.m_files = {(m_folder / "plan.CLD").c_str()};
    for (const std::string& image : images)
        drop.m_files.push_back(image.c_str());
    harness::Script script;  // no message
    DropOn(*m_panel, drop);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Table().GetCount(), 5);
    EXPECT_EQ(m_panel->GetShownImages(), 5);
    ASSERT_NE(Table().GetRecord(plan.c_str()), nullptr);
    EXPECT_EQ(Table().GetRecord(plan.c_str())->GetMeasurementSet().GetLines().size(), 1u);
    EXPECT_EQ(Table().GetRecord(plan.c_str())->GetProjectPath(), (m_folder / "plan.CLD").c_str());
    EXPECT_EQ(Table().GetRecord(images[2].c_str())->GetTitle(), "c.JPG");
    EXPECT_EQ(m_panel->GetCurrentImage(), images.back().c_str()) << "the last one opened is current";
}

// One refused file does not stop the others, and the message names each
// refused one once, after the others have opened.
TEST_F(OpenedFilesTest, OtherFilesAreNamedOnceInOneMessage) {
    const std::string image = Picture("plan.bmp", 30, 20);
    const std::string notes = m_folder / "notes.txt";
    const std::string bare = m_folder / "README";
    WriteBytes(notes, "x");
    WriteBytes(bare, "x");
    DropFiles drop;
    drop.m_files = {notes.c_str(), image.c_str(), bare.c_str()};
    drop.m_refused = {"https://example.com/plan.tif"};
    harness::Script script;
    script.ExpectMessageBox(Refused({"https://example.com/plan.tif", notes, bare}));
    DropOn(*m_panel, drop);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_NE(Table().GetRecord(image.c_str()), nullptr);
}

TEST_F(OpenedFilesTest, ADropOnAnImageWindowOpensThroughThePanel) {
    CImageWnd* first = Open(Picture("first.tif", 30, 20));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetExStyle() & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(m_panel->GetExStyle() & WS_EX_ACCEPTFILES);
    const std::string second = Picture("second.jpg", 30, 20);
    DropFiles drop;
    drop.m_files = {second.c_str()};
    DropOn(*first, drop);
    EXPECT_EQ(Table().GetCount(), 2);
    EXPECT_EQ(m_panel->GetCurrentImage(), second.c_str());
}

// Each failure says its own message, and the next file still opens.
TEST_F(OpenedFilesTest, AFileThatCannotOpenDoesNotStopTheNext) {
    const std::string open = Picture("open.tif", 30, 20);
    ASSERT_NE(Open(open), nullptr);
    const std::string next = Picture("next.tif", 30, 20);
    DropFiles drop;
    drop.m_files = {open.c_str(), next.c_str()};
    harness::Script script;
    script.ExpectMessageBox(CString("画像は既に開かれています。\n") + open.c_str());
    DropOn(*m_panel, drop);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Table().GetCount(), 2);
}

TEST_F(OpenedFilesTest, ALongListOfRefusedFilesIsCut) {
    DropFiles drop;
    std::vector<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        drop.m_refused.push_back(CString::Formatted("https://x/%d", i));
        if (i < 10)
            shown.push_back(drop.m_refused.back().str());
    }
    harness::Script script;
    script.ExpectMessageBox(Refused(shown) + "\n（ほか 2 件）");
    DropOn(*m_panel, drop);
    EXPECT_TRUE(script.Done());
}

}  // namespace

// ---- the files a second instance sends ----------------------------------------------

namespace {

TEST(OpenFilesMessage, PathsRoundTripAndSplitIntoMessagesOfTheLimit) {
    const std::vector<CString> paths = {"/w/a.cld", "/w/平面図 1.tif", "/w/b\nc.bmp", "/x.jpg"};
    const std::vector<std::string> one = open_files::Encode(paths, 1024);
    ASSERT_EQ(one.size(), 1u);
    std::vector<CString> decoded;
    ASSERT_TRUE(open_files::Decode(one[0], decoded));
    EXPECT_EQ(decoded, paths);

    // 9 and 7 bytes with their NULs: two per message of 16 bytes.
    const std::vector<std::string> split =
        open_files::Encode({"/w/a.cld", "/x.jpg", "/y.jpg", "/much-too-long-a-name.tif"}, 16);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0], std::string("/w/a.cld\0/x.jpg\0", 16));
    EXPECT_EQ(split[1], std::string("/y.jpg\0", 7));
}

TEST(OpenFilesMessage, BadBytesAndRelativeEntriesAreRefused) {
    std::vector<CString> paths = {"/kept"};
    EXPECT_FALSE(open_files::Decode("", paths));
    EXPECT_FALSE(open_files::Decode(std::string("/a.tif"), paths));  // no NUL at the end
    EXPECT_EQ(paths, std::vector<CString>{"/kept"});
    ASSERT_TRUE(open_files::Decode(std::string("a.tif\0\0/b.tif\0", 14), paths));
    EXPECT_EQ(paths, std::vector<CString>{"/b.tif"});
}

// The send returns before anything opens, so that the second instance does
// not wait on the running one's questions; then the files open in order.
TEST_F(OpenedFilesTest, FilesSentByASecondInstanceOpenOnceTheSendHasReturned) {
    const std::string a = Picture("a.tif", 30, 20);
    const std::string b = Picture("b.bmp", 30, 20);
    const std::string bytes = open_files::Encode({a.c_str(), b.c_str()}, 65536)[0];
    COPYDATASTRUCT data;
    data.dwData = open_files::kOpenFilesData;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    EXPECT_EQ(m_panel->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
    EXPECT_EQ(Table().GetCount(), 0);
    ASSERT_TRUE(harness::WaitUntil([&] { return Table().GetCount() == 2; }));
    EXPECT_EQ(m_panel->GetCurrentImage(), b.c_str());

    data.dwData = open_files::kOpenFilesData + 1;  // not ours
    EXPECT_EQ(m_panel->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
}

}  // namespace
