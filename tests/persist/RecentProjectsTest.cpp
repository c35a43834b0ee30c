// The list of recent projects: its order and bound, and a file that is
// read back as written and is never trusted further than it must be.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "persist/RecentProjects.h"
#include "tests/persist/TempFolder.h"

namespace {

using Paths = std::vector<CString>;

TEST(RecentProjects, NewestFirstEachOnceAndAtMostTen) {
    CRecentProjects recent;
    EXPECT_TRUE(recent.Add("/w/a.cld"));
    EXPECT_TRUE(recent.Add("/w/b.cld"));
    EXPECT_TRUE(recent.Add("/w/a.cld"));  // moves to the top
    EXPECT_EQ(recent.GetEntries(), (Paths{"/w/a.cld", "/w/b.cld"}));
    // Twelve more paths go on top of the two, and the bound of ten drops the oldest: a, b, 0 and 1
    // fall out, leaving 11 down to 2.
    for (int i = 0; i < 12; ++i)
        recent.Add(CString::Formatted("/w/%d.cld", i));
    ASSERT_EQ(recent.GetEntries().size(), CRecentProjects::kMaxEntries);
    EXPECT_EQ(recent.GetEntries().front(), "/w/11.cld");
    EXPECT_EQ(recent.GetEntries().back(), "/w/2.cld");
}

TEST(RecentProjects, PathsThatCannotBeALineAreNotTaken) {
    CRecentProjects recent;
    recent.Add("/w/a.cld");
    // The file gives each path one line, so an empty path or one with a line break could not be
    // read back. Relative paths are refused here as they are on loading.
    for (const char* path : {"", "relative.cld", "/w/a\nb.cld", "/w/a\rb.cld"})
        EXPECT_FALSE(recent.Add(path)) << path;
    EXPECT_EQ(recent.GetEntries(), (Paths{"/w/a.cld"}));
}

TEST(RecentProjects, RemoveTakesOutOneEntry) {
    CRecentProjects recent;
    recent.Add("/w/a.cld");
    recent.Add("/w/b.cld");
    EXPECT_TRUE(recent.Remove("/w/a.cld"));
    EXPECT_FALSE(recent.Remove("/w/a.cld"));
    EXPECT_EQ(recent.GetEntries(), (Paths{"/w/b.cld"}));
}

TEST(RecentProjects, TheFileRoundTripsAndItsFolderIsMade) {
    CTempFolder dir;
    // Neither folder of this path exists yet, so Save has to make both.
    const std::string file = dir / "state/Mensora Viewer/recent-projects";
    CRecentProjects recent(file.c_str());
    recent.Add("/w/平面図 1.cld");
    recent.Add("/w/b.cld");
    ASSERT_TRUE(recent.Save());
    EXPECT_EQ(ReadBytes(file), "/w/b.cld\n/w/平面図 1.cld\n");
    CRecentProjects again(file.c_str());
    again.Load();
    EXPECT_EQ(again.GetEntries(), recent.GetEntries());
}

TEST(RecentProjects, WhatAFileHoldsBeyondTheListIsDropped) {
    // Lines are taken from the top, the newest first, so a duplicate keeps its first place and ten
    // of twelve lines remain. Indented paths and those ending in CR are dropped as lines, but a
    // file one byte over the limit is refused as a whole.
    struct Case {
        const char* fixture;
        std::string bytes;
        Paths entries;
    } cases[] = {
        {"empty", "", {}},
        {"no-final-line-end", "/a.cld\n/b.cld", {"/a.cld", "/b.cld"}},
        {"relative-and-blank-lines", "rel.cld\n\n/a.cld\n  /b.cld\n", {"/a.cld"}},
        {"crlf-lines", "/a.cld\r\n/b.cld\n", {"/b.cld"}},
        {"duplicates", "/a.cld\n/b.cld\n/a.cld\n", {"/a.cld", "/b.cld"}},
        {"twelve-lines",
         "/0\n/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n/10\n/11\n",
         {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
        {"too-large", std::string(CRecentProjects::kMaxFileBytes + 1, '/'), {}},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        WriteBytes(dir / c.fixture, c.bytes);
        CRecentProjects recent((dir / c.fixture).c_str());
        // Load replaces the list even when the file yields nothing, so this entry must be gone in
        // each case.
        recent.Add("/replaced.cld");
        recent.Load();
        EXPECT_EQ(recent.GetEntries(), c.entries) << c.fixture;
    }
}

TEST(RecentProjects, AMissingFolderOrFifoReadsAsEmpty) {
    CTempFolder dir;
    CRecentProjects missing((dir / "none/recent-projects").c_str());
    missing.Load();
    EXPECT_TRUE(missing.GetEntries().empty());
    const std::string fifo = dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and there is none here; a Load that
    // waited would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CRecentProjects blocked(fifo.c_str());
    blocked.Load();  // returns at once
    EXPECT_TRUE(blocked.GetEntries().empty());
}

TEST(RecentProjects, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    CTempFolder dir;
    WriteBytes(dir / "blocker", "x");  // a file where the folder belongs
    // The folder cannot be made where a plain file stands, which holds for root too.
    CRecentProjects recent((dir / "blocker/recent-projects").c_str());
    recent.Add("/w/a.cld");
    const COutcome outcome = recent.Save();
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.Reason().IsEmpty());
    EXPECT_EQ(ReadBytes(dir / "blocker"), "x");
}

TEST(RecentProjects, WithoutAFileTheListLivesInMemory) {
    CRecentProjects recent;
    recent.Add("/w/a.cld");
    // Saving without a path counts as done though nothing is written. Load then finds nothing and
    // empties the list, so the entry is lost.
    EXPECT_TRUE(recent.Save());
    recent.Load();
    EXPECT_TRUE(recent.GetEntries().empty());
}

}  // namespace
