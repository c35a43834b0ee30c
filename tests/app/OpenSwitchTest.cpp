// "--open FILE…" beside the command line of old: what each part of the
// arguments means, and the files made absolute for a running instance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/OpenSwitch.h"
#include "app/ViewerApp.h"

namespace {

using Args = std::vector<CString>;

TEST(OpenSwitch, SplitsTheArgumentsAtTheSwitch) {
    struct Case {
        Args args;
        Args before;
        bool open;
        Args files;
    } cases[] = {
        {{}, {}, false, {}},
        {{"plan.tif"}, {"plan.tif"}, false, {}},  // a bare image path is no --open
        {{"/w/plan.cld", "/RegServer"}, {"/w/plan.cld", "/RegServer"}, false, {}},
        {{"--open"}, {}, true, {}},
        {{"--open", "/w/a.cld", "b.TIF"}, {}, true, {"/w/a.cld", "/home/u/b.TIF"}},
        {{"--open", "../scans/平面図.jpg"}, {}, true, {"/home/u/../scans/平面図.jpg"}},
        // After the switch every argument is a file, switches of old included.
        {{"--open", "/RegServer", "-Embedding", "--open"},
         {},
         true,
         {"/RegServer", "/home/u/-Embedding", "/home/u/--open"}},
        {{"/w/p.cld", "--open", "/w/a.bmp"}, {"/w/p.cld"}, true, {"/w/a.bmp"}},
        {{"--open", ""}, {}, true, {}},
        {{"-open", "a.tif"}, {"-open", "a.tif"}, false, {}},
    };
    for (const Case& c : cases) {
        const OpenSwitch split = SplitOpenSwitch(c.args, "/home/u");
        std::string name;
        for (const CString& arg : c.args)
            name += arg.str() + " ";
        EXPECT_EQ(split.m_args, c.before) << name;
        EXPECT_EQ(split.m_bOpen, c.open) << name;
        EXPECT_EQ(split.m_files, c.files) << name;
    }
}

TEST(OpenSwitch, AWorkingFolderEndingInASlashGivesNoDoubleSlash) {
    EXPECT_EQ(SplitOpenSwitch({"--open", "a.tif"}, "/").m_files, Args{"/a.tif"});
}

// Files after the switch never end the process before its window.
TEST(OpenSwitch, OnlyTheArgumentsBeforeTheSwitchCanEndTheProcess) {
    EXPECT_FALSE(CViewerApp::EndsWithoutWindow({"--open", "/Embedding"}));
    EXPECT_FALSE(CViewerApp::EndsWithoutWindow({"--open", "/RegServer"}));
    EXPECT_FALSE(CViewerApp::EndsWithoutWindow({"--open", "-UnregServer"}));
    EXPECT_TRUE(CViewerApp::EndsWithoutWindow({"/RegServer", "--open", "/w/a.tif"}));
    EXPECT_TRUE(CViewerApp::EndsWithoutWindow({"/Embedding", "--open"}));
}

}  // namespace
