// The open-image table on its own: fake windows and a fake panel record what
// the table asks of them, so that the key order, the opening and closing
// steps and the save question are checked without any window.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ImageRecord.h"
#include "model/ImageTable.h"
#include "model/ImageTableHost.h"
#include "model/ImageWindow.h"
#include "model/ImageWindowFactory.h"
#include "platform/MessageBox.h"

namespace {

// Every call the table makes, in order, as one line each.
using Log = std::vector<std::string>;

// Stands in for a real image window and writes each action the table asks of it to the shared log.
// Whether it counts as loaded is fixed at construction, and it deletes itself in Dispose, so it
// must be made with new.
class FakeWindow final : public IImageWindow {
public:
    FakeWindow(Log& log, const CString& path, const CString& title, bool loads)
        : m_log(log), m_path(path.str()), m_title(title) {
        // Only a window that loads gets a record. IsLoaded and GetRecord both go by this pointer,
        // so a broken image reports not loaded and hands out null.
        if (loads) {
            m_record = std::make_unique<CImageRecord>();
            m_record->SetTitle(title);
        }
    }
    // Succeeds for a broken image too; that one shows its failure only through IsLoaded, which is
    // why its log has an open line before the dispose line.
    bool OpenWindow() override {
        m_log.push_back("open " + m_path);
        return true;
    }
    bool IsLoaded() const override { return m_record != nullptr; }
    CString GetLoadError() const override { return "壊れています。"; }
    void ShowImageWindow(bool restored) override {
        m_log.push_back(std::string(restored ? "restore " : "show ") + m_path);
    }
    CImageRecord* GetRecord() override { return m_record.get(); }
    const CString& GetTitle() const override { return m_title; }
    void ActivateImageWindow() override { m_log.push_back("activate " + m_path); }
    // Records the unit the labels are drawn in, so that the order of the
    // settings copy and the rendering shows.
    void Render() override {
        // The record is null for a broken image, so the unit is added only when there is one.
        // UNIT_MM comes out as "unit 2".
        m_log.push_back("render " + m_path +
                        (m_record ? " unit " + std::to_string(m_record->GetUnit()) : ""));
    }
    void RedrawLines() override { m_log.push_back("lines " + m_path); }
    void Dispose() override {
        // The line must be logged before the delete, because m_path and the log reference are
        // members of the object that goes away.
        m_log.push_back("dispose " + m_path);
        delete this;
    }

private:
    Log& m_log;
    std::string m_path;
    CString m_title;
    std::unique_ptr<CImageRecord> m_record;
};

class FakeFactory final : public IImageWindowFactory {
public:
    explicit FakeFactory(Log& log) : m_log(log) {}
    IImageWindow* NewImageWindow(const CString& path, const CString& title,
                                 const CString&) override {
        // The window is handed over as a raw pointer and ends through its own Dispose; the factory
        // keeps no hold on it.
        return new FakeWindow(m_log, path, title, !m_broken.count(path.str()));
    }
    // Paths whose windows fail to load. Only the presence of the key counts: an entry set to false
    // would mark its path as broken as well.
    std::map<std::string, bool> m_broken;

private:
    Log& m_log;
};

class FakeHost final : public IImageTableHost {
public:
    // The template gets a known unit, which the opening test looks for in the render line and in
    // the new image's record.
    explicit FakeHost(Log& log) : m_log(log) { m_template.SetUnit(UNIT_MM); }
    bool IsMainWindow() const override { return m_bMain; }
    const CImageRecord& GetSettingsTemplate() const override { return m_template; }
    const CString& GetCurrentImage() const override { return m_current; }
    void OnCurrentImageChanged(const CString& key, const CString& title) override {
        m_log.push_back("current " + key.str() + "|" + title.str());
    }
    void SyncImageSelector(int action, const CString& key) override {
        m_log.push_back("selector " + std::to_string(action) + " " + key.str());
    }
    void RestoreCurrentImage(const CString& key) override {
        m_log.push_back("restore current " + key.str());
    }
    void SendToolBarText(const CString& text) override { m_log.push_back("text " + text.str()); }
    void NotifyGridShown() override { m_log.push_back("grid"); }
    void NotifyRulersShown() override { m_log.push_back("rulers"); }
    bool SaveImage(const CString& key, bool saveAs) override {
        m_log.push_back("save " + key.str() + (saveAs ? " as" : ""));
        return m_bSaves;
    }

    bool m_bMain = true;
    // Whether a save writes; false as when it fails or its dialog is cancelled.
    bool m_bSaves = true;
    // The image that is current before a test opens anything; a failed opening must name it in its
    // "restore current" line.
    CString m_current = "/previous.tif";
    CImageRecord m_template;

private:
    Log& m_log;
};

// Answers message boxes from a queue and keeps their texts.
class Boxes {
public:
    // The handler captures this object's address, so the object has to stay where it is until the
    // destructor puts the previous handler back.
    Boxes() {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_texts.push_back(request.text.str());
            // With no answer queued a box gets IDOK, so an unexpected question does not stop a
            // test. It shows up only in m_texts, which tests have to check.
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~Boxes() { SetMessageBoxHandler(m_previous); }
    std::deque<int> m_answers;
    std::vector<std::string> m_texts;

private:
    MessageBoxHandler m_previous;
};

class ImageTableModel : public testing::Test {
protected:
    bool Open(const std::string& path) {
        // The title is what follows the last slash: "/d/plan.tif" gives "plan.tif". Without a
        // slash, rfind returns npos, adding 1 wraps it to 0, and the whole path is the title.
        const std::string title = path.substr(path.rfind('/') + 1);
        return m_table.OpenImage(path.c_str(), title.c_str(), CString());
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        // Walks the table from begin to end without sorting, so the result shows the table's own
        // key order.
        for (const auto& entry : m_table)
            keys.push_back(entry.first.str());
        return keys;
    }
    // Marks the image's distance data as changed.
    void Modify(const std::string& path) { m_table.GetRecord(path.c_str())->SetDataModified(true); }

    // The order of the members matters. The log is built first because the host and the factory
    // keep references to it, and the table comes last because it is given both. Destruction runs
    // the other way, so the table goes while everything it was given still exists.
    Log m_log;
    FakeHost m_host{m_log};
    FakeFactory m_factory{m_log};
    Boxes m_boxes;
    CImageTable m_table{m_host, m_factory};
};

TEST_F(ImageTableModel, OpeningRunsItsStepsInOrderAndRendersWithTheTemplatesSettings) {
    ASSERT_TRUE(Open("/d/plan.tif"));
    // The unit in the render line proves that the template's settings were copied before the first
    // drawing. The text line is a flag, 1 for opened, directly followed by the path.
    const Log expected = {"open /d/plan.tif",     "show /d/plan.tif",     "render /d/plan.tif unit 2",
                          "selector 1 /d/plan.tif", "activate /d/plan.tif", "text 1/d/plan.tif",
                          "grid",                 "rulers"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_table.GetRecord("/d/plan.tif")->GetUnit(), UNIT_MM);
}

TEST_F(ImageTableModel, APathOpensOnceAndNothingOpensWithoutAMainWindow) {
    ASSERT_TRUE(Open("/d/plan.tif"));
    // Drops the lines of the first opening, so that the empty log below speaks for the refused
    // second one alone.
    m_log.clear();
    EXPECT_FALSE(Open("/d/plan.tif"));
    EXPECT_EQ(m_boxes.m_texts, std::vector<std::string>{"画像は既に開かれています。\n/d/plan.tif"});
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_table.GetCount(), 1);

    // Without a main window closing is refused like opening: the image already open keeps its
    // entry, and neither call reaches a window or the host.
    m_host.m_bMain = false;
    EXPECT_FALSE(Open("/d/other.tif"));
    EXPECT_FALSE(m_table.CloseImage("/d/plan.tif"));
    EXPECT_EQ(m_table.GetCount(), 1);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ImageTableModel, AnImageThatCannotBeLoadedLeavesNoEntryAndPutsTheCurrentImageBack) {
    m_factory.m_broken["/d/broken.tif"] = true;
    EXPECT_FALSE(Open("/d/broken.tif"));
    // The failure is noticed between opening and showing, so there is no show, render or selector
    // line: nothing has to be undone in the host except the current image.
    const Log expected = {"open /d/broken.tif", "dispose /d/broken.tif",
                          "restore current /previous.tif"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_boxes.m_texts,
              std::vector<std::string>{"画像を開けません。\n/d/broken.tif: 壊れています。"});
    EXPECT_EQ(m_table.GetCount(), 0);
    EXPECT_EQ(m_table.FindImageWindow("/d/broken.tif"), nullptr);
}

TEST_F(ImageTableModel, KeysRunInCp932ByteOrderAndDifferentPathsAreNeverOneKey) {
    // "é" has no CP932 form and sorts by its UTF-8 bytes C3 A9, which are
    // exactly the CP932 bytes of the half-width "ﾃｩ".
    const std::string accented = "/d/é.tif";
    const std::string katakana = "/d/ﾃｩ.tif";
    for (const std::string& path :
         std::vector<std::string>{"/d/b.tif", "/d/a.tif", "/d/A.tif", katakana, accented})
        ASSERT_TRUE(Open(path)) << path;
    EXPECT_TRUE(m_boxes.m_texts.empty());
    ASSERT_EQ(m_table.GetCount(), 5);
    // Were keys compared by their CP932 bytes alone, these two paths would be one key and the
    // second opening would have been refused as a repeat.
    EXPECT_NE(m_table.FindImageWindow(accented.c_str()), m_table.FindImageWindow(katakana.c_str()));
    EXPECT_EQ(m_table.FindImageWindow(accented.c_str())->GetTitle(), "é.tif");
    EXPECT_EQ(m_table.FindImageWindow(katakana.c_str())->GetTitle(), "ﾃｩ.tif");
    // Byte order: 'A' 0x41 < 'a' 0x61 < 'b' 0x62 < 0xC3; the tie of the two
    // 0xC3 0xA9 keys is broken by the paths' own bytes.
    const std::vector<std::string> expected = {"/d/A.tif", "/d/a.tif", "/d/b.tif", accented,
                                               katakana};
    EXPECT_EQ(Keys(), expected);
    for (int i = 0; i < 5; ++i) {
        CString key;
        m_table.GetPathAt(i, key);
        EXPECT_EQ(key.str(), expected[i]);
        EXPECT_EQ(m_table.IndexOf(key), i);
    }
    // An index equal to the count and a negative one are both out of range, and each must leave
    // the caller's string as it was.
    CString unchanged = "unchanged";
    m_table.GetPathAt(5, unchanged);
    m_table.GetPathAt(-1, unchanged);
    EXPECT_EQ(unchanged, "unchanged");
}

// One answer to the save question and what must come of it.
struct CloseCase {
    int answer;
    bool saves;  // whether the save behind Yes writes
    bool closed;
    const char* step;  // what the answer makes the table do, "" for nothing
};

class CloseQuestion : public ImageTableModel, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AModifiedImageAsksOnceAndFollowsTheAnswer) {
    const CloseCase c = GetParam();
    ASSERT_TRUE(Open("/d/plan.tif"));
    Modify("/d/plan.tif");
    m_log.clear();
    // A single answer is queued. A second question would be answered with IDOK and add a second
    // text, which the exact comparison of the texts below would catch.
    m_boxes.m_answers = {c.answer};
    m_host.m_bSaves = c.saves;
    EXPECT_EQ(m_table.CloseImage("/d/plan.tif"), c.closed);
    EXPECT_EQ(m_boxes.m_texts,
              std::vector<std::string>{"plan.tif　距離データへの変更を保存しますか？"});
    EXPECT_EQ(m_table.GetCount(), c.closed ? 0 : 1);
    ASSERT_FALSE(m_log.empty());
    // The first line tells the answers apart: Yes starts with the save, No goes straight to
    // disposing, and Cancel goes straight to showing the window again.
    EXPECT_EQ(m_log.front(), c.step);
    if (c.closed) {
        EXPECT_EQ(m_log.back(), "text 00");
    } else {
        // The window is shown again with its data, still modified.
        EXPECT_EQ(m_log.back(), "restore /d/plan.tif");
        EXPECT_TRUE(m_table.GetRecord("/d/plan.tif")->IsDataModified());
    }
}

// A save behind Yes that fails, or whose file dialog is cancelled, keeps the
// image open as Cancel does.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         testing::Values(CloseCase{IDYES, true, true, "save /d/plan.tif"},
                                         CloseCase{IDYES, false, false, "save /d/plan.tif"},
                                         CloseCase{IDNO, true, true, "dispose /d/plan.tif"},
                                         CloseCase{IDCANCEL, true, false, "restore /d/plan.tif"}));

TEST_F(ImageTableModel, ClosingTheLastImageSaysNoneIsOpenAndClosingOneOfSeveralFocusesTheFirstKey) {
    for (const char* path : {"/d/b.tif", "/d/c.tif", "/d/a.tif"})
        ASSERT_TRUE(Open(path));
    m_log.clear();
    EXPECT_TRUE(m_table.CloseImage("/d/c.tif"));
    // The selector gets -1 for a removal where opening gives 1. The focus goes to "/d/a.tif", the
    // lowest key left, although "/d/b.tif" was opened first.
    const Log severalLeft = {"dispose /d/c.tif", "selector -1 /d/c.tif", "activate /d/a.tif",
                             "text 0/d/c.tif"};
    EXPECT_EQ(m_log, severalLeft);
    // For a key that is not in the table IndexOf gives the place it would take, here 2 after a and
    // b. That equals the count, so the result does not prove that a key is present.
    EXPECT_EQ(m_table.IndexOf("/d/c.tif"), 2) << "the position the closed image had";
    EXPECT_TRUE(m_boxes.m_texts.empty()) << "unmodified images close without a question";

    EXPECT_TRUE(m_table.CloseImage("/d/a.tif"));
    m_log.clear();
    EXPECT_TRUE(m_table.CloseImage("/d/b.tif"));
    // With no image left the host is told of an empty current key and title, and the text is the
    // flag 0 followed by "0" in place of a path.
    const Log lastOne = {"dispose /d/b.tif", "selector -1 /d/b.tif", "current |", "text 00"};
    EXPECT_EQ(m_log, lastOne);
    EXPECT_FALSE(m_table.CloseImage("/d/b.tif"));
}

TEST_F(ImageTableModel, DestroyAllDisposesEveryWindowInKeyOrderWithoutAQuestion) {
    for (const char* path : {"/d/b.tif", "/d/a.tif"})
        ASSERT_TRUE(Open(path));
    // A modified image would raise the question in CloseImage; here it makes sure that DestroyAll
    // passes over it.
    Modify("/d/a.tif");
    m_log.clear();
    m_table.DestroyAll();
    // The whole log is compared, so no selector, activate or text line may appear while everything
    // is torn down.
    EXPECT_EQ(m_log, (Log{"dispose /d/a.tif", "dispose /d/b.tif"}));
    EXPECT_TRUE(m_boxes.m_texts.empty());
    EXPECT_EQ(m_table.GetCount(), 0);
}

}  // namespace
