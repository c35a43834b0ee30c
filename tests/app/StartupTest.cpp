// The viewer's start-up as the user meets it, with the built programs run
// from a folder of the test's in a fresh home: the project named on the
// command line, and the second instance that ends at once and hands its
// request to the running one, before any registration switch is looked at.
// The test finds the viewers' windows by caption, as a second instance does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "panel/ToolBarLink.h"
#include "platform/Wnd.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "tests/app/UserFolders.h"
#include "tests/app/StartedProgram.h"
#include "tests/imaging/BmpBuilder.h"
#include "tests/support/Harness.h"

namespace {

// Long enough for a start under the sanitizers on a busy machine.
constexpr int kStartLimitMs = 60000;

CString PanelCaption() {
    return res::LoadString(res::IDS_PRODUCT_NAME);
}

// Every file below folder with its bytes, to see that nothing changed.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().string()] = ReadBytes(entry.path().string());
    }
    return files;
}

class StartupTest : public testing::Test {
protected:
    // The harness gave this test program a runtime folder of its own, which
    // the viewers must share with it for their windows to be found.
    StartupTest() : m_home(CUserFolders::Runtime::Inherited) {
        m_home.UseRecordingCommands({});
        m_viewer = PlaceProgram(m_home.Dir() / "app", VIEWER_PATH);
    }
    ~StartupTest() override {
        for (auto& viewer : m_viewers)
            viewer->End();
        CloseToolBars();
    }

    void PlaceToolBarProgram() { PlaceProgram(m_home.Dir() / "app", DOCKPAD_PATH); }

    // A project whose image, name.bmp, is a real picture.
    std::string WriteProject(const std::string& name, const std::string& fileName) {
        const std::string image = m_home.Dir() / (name + ".bmp");
        BmpSpec picture;
        picture.pixel = [](int, int) { return 0xFFFFFFu; };
        const std::vector<std::uint8_t> bytes = MakeBmp(picture);
        WriteBytes(image, std::string(bytes.begin(), bytes.end()));
        const std::string project = m_home.Dir() / fileName;
        WriteBytes(project,
                   "/IMAGEPATH\n" + image + "\n/RULERLIST\n/COMMENT\n\n/DISTANCEDATA\n/END\n");
        return project;
    }

    // Started in the home's folder, where the projects are.
    CStartedProgram& Start(const std::vector<std::string>& args) {
        m_viewers.push_back(std::make_unique<CStartedProgram>());
        const std::string log =
            m_home.Dir() / ("viewer-" + std::to_string(m_viewers.size()) + ".log");
        EXPECT_TRUE(m_viewers.back()->Start(m_viewer, args, log, m_home.Dir().Path().string()));
        return *m_viewers.back();
    }

    // The first instance, once its panel can be found.
    CStartedProgram& StartFirst(const std::vector<std::string>& args = {}) {
        CStartedProgram& viewer = Start(args);
        EXPECT_TRUE(harness::WaitUntil(
            [] { return FindWindow(nullptr, PanelCaption()) != nullptr; }, kStartLimitMs))
            << viewer.Log();
        return viewer;
    }

    // The viewer with the tool-bar program beside it, once that has shown
    // itself, and the tool-bar closed again, so that a later start's request
    // to show it can be seen.
    CStartedProgram& StartFirstAndCloseItsToolBar() {
        PlaceToolBarProgram();
        CStartedProgram& first = StartFirst();
        EXPECT_TRUE(harness::WaitUntil(
            [] { return FindWindow(nullptr, toolbar::kCaption) != nullptr; }, kStartLimitMs))
            << first.Log();
        CloseToolBars();
        return first;
    }

    // Serves this process's messages meanwhile: the viewer asks every
    // process of the runtime folder for the panel's caption.
    static bool Ends(CStartedProgram& viewer) {
        return harness::WaitUntil([&] { return !viewer.Running(); }, kStartLimitMs);
    }

    static void CloseToolBars() {
        harness::WaitUntil(
            [] {
                CWnd* toolBar = CWnd::FromHandle(FindWindow(nullptr, toolbar::kCaption));
                if (toolBar)
                    toolBar->SendMessage(WM_COMMAND, toolbar::kClose, 0);
                return toolBar == nullptr;
            },
            kStartLimitMs);
    }

    std::map<std::string, std::string> UserFiles() const {
        std::map<std::string, std::string> files = FilesBelow(m_home.ConfigHome());
        files.merge(FilesBelow(m_home.DataHome()));
        return files;
    }

    CUserFolders m_home;
    std::string m_viewer;
    std::vector<std::unique_ptr<CStartedProgram>> m_viewers;
};

// ---- the command line's file --------------------------------------------------------

struct FileCase {
    const char* fileName;                    // a copy of plan.cld, or its image plan.bmp
    std::vector<std::string> before, after;  // arguments around the file
    bool opens;
    bool byName = false;  // the file's name alone, not its full path
};

void PrintTo(const std::vector<std::string>& args, std::ostream* os) {
    for (const std::string& arg : args)
        *os << arg << " ";
}

void PrintTo(const FileCase& c, std::ostream* os) {
    PrintTo(c.before, os);
    *os << c.fileName << " ";
    PrintTo(c.after, os);
}

class CommandLineFileTest : public StartupTest, public testing::WithParamInterface<FileCase> {};

// The panel is found only once its initialisation is over and its loop
// runs, so the project has been opened by then or never will be. Without
// the tool-bar program beside it, the viewer runs alone.
TEST_P(CommandLineFileTest, OnlyAProjectIsOpened) {
    const FileCase& c = GetParam();
    const std::string project = WriteProject("plan", "plan.cld");
    const std::string file = m_home.Dir() / c.fileName;
    if (!std::filesystem::exists(file))
        std::filesystem::copy_file(project, file);
    std::vector<std::string> args = c.before;
    args.push_back(c.byName ? c.fileName : file);
    args.insert(args.end(), c.after.begin(), c.after.end());
    CStartedProgram& viewer = StartFirst(args);
    if (c.opens)
        harness::WaitUntil([] { return FindWindow(nullptr, "plan.bmp") != nullptr; },
                           kStartLimitMs);
    EXPECT_EQ(FindWindow(nullptr, "plan.bmp") != nullptr, c.opens) << viewer.Log();
    EXPECT_TRUE(viewer.Running()) << viewer.Log();
    EXPECT_EQ(FindWindow(nullptr, toolbar::kCaption), nullptr);
    // A project opened is a recent one, for the viewer and for the desktop,
    // which is no registration.
    if (c.opens)
        harness::WaitUntil(
            [&] {
                return ReadBytes(m_home.RecentProjectsFile()) == file + "\n" &&
                       std::filesystem::exists(m_home.Data("recently-used.xbel"));
            },
            kStartLimitMs);
    auto files = UserFiles();
    EXPECT_EQ(files.erase(m_home.Data("recently-used.xbel")), c.opens ? 1u : 0u);
    EXPECT_TRUE(files.empty()) << "nothing is registered";
    EXPECT_EQ(ReadBytes(m_home.RecentProjectsFile()), c.opens ? file + "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, CommandLineFileTest,
    testing::Values(FileCase{"plan.cld", {}, {}, true}, FileCase{"plan.CLD", {}, {}, true},
                    FileCase{"cld", {}, {}, true, true},
                    // The image itself, and the project under a name that is no project's.
                    FileCase{"plan.bmp", {}, {}, false}, FileCase{"plan.cld.txt", {}, {}, false},
                    // A switch counts only as the last thing on the command line.
                    FileCase{"plan.cld", {"/RegServer"}, {}, true},
                    FileCase{"plan.cld", {"-UnregServer"}, {}, true}));

// ---- a second instance --------------------------------------------------------------

struct SecondCase {
    std::vector<std::string> args;  // "@" stands for the second project's path
    bool registeredBefore;
    bool asksTheRunningOne;
};

void PrintTo(const SecondCase& c, std::ostream* os) {
    PrintTo(c.args, os);
}

class SecondInstanceTest : public StartupTest, public testing::WithParamInterface<SecondCase> {};

// The running viewer's tool-bar is closed first: the request of a second
// instance brings it back, and so shows that the request arrived.
TEST_P(SecondInstanceTest, EndsAtOnceAndOnlyAsksTheRunningOneToShowItsToolBar) {
    const SecondCase& c = GetParam();
    const std::string project = WriteProject("second", "second.cld");
    if (c.registeredBefore) {
        CStartedProgram& registration = Start({"/RegServer"});
        ASSERT_TRUE(Ends(registration));
        ASSERT_EQ(registration.ExitStatus(), 0) << registration.Log();
    }
    CStartedProgram& first = StartFirstAndCloseItsToolBar();
    ASSERT_FALSE(HasFailure()) << first.Log();
    ASSERT_EQ(FindWindow(nullptr, toolbar::kCaption), nullptr);
    const auto filesBefore = UserFiles();
    EXPECT_EQ(filesBefore.empty(), !c.registeredBefore);

    std::vector<std::string> args = c.args;
    for (std::string& arg : args)
        arg = arg == "@" ? project : arg;
    CStartedProgram& second = Start(args);
    ASSERT_TRUE(Ends(second)) << "the second instance still runs";
    EXPECT_EQ(second.ExitStatus(), 0) << second.Log();

    EXPECT_TRUE(first.Running()) << first.Log();
    EXPECT_NE(FindWindow(nullptr, PanelCaption()), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "second.bmp"), nullptr)
        << "the second instance's project is not opened";
    // Its answer came once the tool-bar was running again.
    EXPECT_EQ(FindWindow(nullptr, toolbar::kCaption) != nullptr, c.asksTheRunningOne);
    EXPECT_EQ(UserFiles(), filesBefore) << "nothing is registered or unregistered";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SecondInstanceTest,
    testing::Values(SecondCase{{"@"}, false, true}, SecondCase{{}, false, true},
                    // The single-instance check comes before the switches.
                    SecondCase{{"/RegServer"}, false, true},
                    SecondCase{{"@", "-regserver"}, false, true},
                    SecondCase{{"/UnregServer"}, true, true},
                    // A switch that is not last is none.
                    SecondCase{{"/RegServer", "@"}, false, true},
                    // A COM server start ends before the check and asks nothing.
                    SecondCase{{"/Embedding", "@"}, false, false}));

// ---- --open, as a desktop's "Open with" starts the viewer ------------------------------

// Names relative to the working folder are the viewer's own to make absolute.
TEST_F(StartupTest, OpenOpensProjectsAndImagesAlike) {
    WriteProject("plan", "plan.cld");
    WriteProject("other", "other.cld");  // other.bmp is opened by itself
    CStartedProgram& viewer = StartFirst({"--open", "plan.cld", m_home.Dir() / "other.bmp"});
    EXPECT_TRUE(harness::WaitUntil(
        [] {
            return FindWindow(nullptr, "plan.bmp") != nullptr &&
                   FindWindow(nullptr, "other.bmp") != nullptr;
        },
        kStartLimitMs))
        << viewer.Log();
    EXPECT_TRUE(viewer.Running()) << viewer.Log();
}

// The running viewer opens them; the second one ends, as it always has, and
// its request to show the tool-bar still arrives.
TEST_F(StartupTest, ASecondInstanceHandsItsOpenFilesToTheRunningOne) {
    WriteProject("second", "second.cld");
    WriteProject("third", "third.cld");
    CStartedProgram& first = StartFirstAndCloseItsToolBar();
    ASSERT_FALSE(HasFailure()) << first.Log();
    CStartedProgram& second = Start({"--open", "second.cld", "third.bmp"});
    ASSERT_TRUE(Ends(second)) << "the second instance still runs";
    EXPECT_EQ(second.ExitStatus(), 0) << second.Log();
    EXPECT_TRUE(harness::WaitUntil(
        [] {
            return FindWindow(nullptr, "second.bmp") != nullptr &&
                   FindWindow(nullptr, "third.bmp") != nullptr;
        },
        kStartLimitMs))
        << first.Log();
    EXPECT_NE(FindWindow(nullptr, toolbar::kCaption), nullptr);
    EXPECT_TRUE(first.Running()) << first.Log();
}

}  // namespace
