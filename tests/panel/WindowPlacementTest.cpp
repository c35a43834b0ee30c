// Where new image windows open: beside the panel, each further one offset
// from the last, and always whole inside the screen's available area.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/WindowPlacement.h"
#include "tests/panel/PanelFixture.h"

namespace {

// Gives the edges as left, top, right, bottom for failure messages, the same order as the braces
// in the cases.
std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool Equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Edges may coincide, so a window that fills the work area exactly, as the shrunk one of 400 by
// 300 does, still counts as inside.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// One call of CascadeRect: the available area, the panel's rectangle, the window opened before,
// the wanted size and the exact result.
struct PlacementCase {
    const char* name;
    RECT work;
    RECT owner;
    // False stands for the first window: the call then gets a null pointer and the value in last
    // is not used.
    bool hasLast;
    RECT last;
    SIZE size;
    RECT expected;
};

TEST(CascadeRectTest, BesideTheOwnerThenOffsetAlwaysInsideTheWorkArea) {
    const RECT screen{0, 0, 1000, 800};
    // The expected numbers come from a gap of 8 beside the owner and a step of 24 from the last
    // window. Right of an owner ending at 200 is 208; left of one starting at 700 is 700 - 8 - 300
    // = 392. At the right edge 690 + 24 + 300 = 1014 passes 1000, so left is held at 700 while top
    // still moves on. At the bottom 90 + 24 + 200 = 314 passes 300, so the place beside the owner
    // is taken again.
    const PlacementCase cases[] = {
        {"right of the owner", screen, {0, 0, 200, 300}, false, {}, {300, 200}, {208, 0, 508, 200}},
        {"left when the right has no room",
         screen,
         {700, 100, 900, 400},
         false,
         {},
         {300, 200},
         {392, 100, 692, 300}},
        {"over the owner when neither side has room",
         {0, 0, 500, 400},
         {100, 0, 400, 300},
         false,
         {},
         {300, 200},
         {200, 0, 500, 200}},
        {"offset from the last",
         screen,
         {0, 0, 200, 300},
         true,
         {208, 0, 508, 200},
         {300, 200},
         {232, 24, 532, 224}},
        {"offset from a last window the user moved",
         screen,
         {0, 0, 200, 300},
         true,
         {500, 400, 800, 600},
         {300, 200},
         {524, 424, 824, 624}},
        {"at the right edge the cascade goes on downward",
         screen,
         {0, 0, 200, 300},
         true,
         {690, 0, 990, 200},
         {300, 200},
         {700, 24, 1000, 224}},
        {"beside the owner again at the bottom",
         {0, 0, 1000, 300},
         {0, 0, 200, 300},
         true,
         {208, 90, 508, 290},
         {300, 200},
         {208, 0, 508, 200}},
        {"an owner low on the screen",
         screen,
         {0, 700, 200, 790},
         false,
         {},
         {300, 200},
         {208, 600, 508, 800}},
        {"a work area below a top panel",
         {0, 30, 1000, 800},
         {0, 0, 200, 300},
         false,
         {},
         {300, 200},
         {208, 30, 508, 230}},
        {"larger than the work area: shrunk",
         {0, 0, 400, 300},
         {0, 0, 100, 100},
         false,
         {},
         {500, 400},
         {0, 0, 400, 300}},
    };
    for (const PlacementCase& c : cases) {
        const RECT placed = CascadeRect(c.work, c.owner, c.hasLast ? &c.last : nullptr, c.size);
        EXPECT_TRUE(Equal(placed, c.expected)) << c.name << ": " << Text(placed);
        // Checked apart from the exact result, so that a wrong expectation outside the work area
        // fails too.
        EXPECT_TRUE(Inside(placed, c.work)) << c.name;
    }
}

using WindowPlacementTest = paneltest::PanelTest;

// The same rules with real windows, whose outer size is read back from each window instead of
// being fixed here.
TEST_F(WindowPlacementTest, ImageWindowsOpenBesideThePanelAndCascadeOnScreen) {
    CRect panel;
    m_panel->GetWindowRect(panel);
    const RECT work = GetWorkArea(POINT{panel.left, panel.top});
    CRect previous;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "p" + std::to_string(i) + ".tif";
        ASSERT_TRUE(m_panel->GetImageTable()->OpenImage(Picture(name, 50, 50).c_str(), name.c_str(),
                                                        CString()));
        CRect placed;
        Window(m_folder / name)->GetWindowRect(placed);
        EXPECT_TRUE(Inside(placed, work)) << name << " " << Text(placed);
        if (i == 0) {
            EXPECT_GE(placed.left, panel.right) << "beside the panel, not over it";
            EXPECT_EQ(placed.top, panel.top);
        } else if (previous.top + kCascadeStep + placed.Height() <= work.bottom) {
            // The step to the right stops where the window's right edge meets the work area's,
            // while the step down goes on.
            const int right =
                std::min<int>(previous.left + kCascadeStep, work.right - placed.Width());
            EXPECT_EQ(placed.left, right) << name;
            EXPECT_EQ(placed.top, previous.top + kCascadeStep) << name;
        } else {
            // Another step down would pass the bottom edge, so the top returns to the panel's.
            EXPECT_EQ(placed.top, panel.top) << name << ": the cascade starts again";
        }
        // The next pass measures its step from where this window really is, not from a computed
        // place.
        previous = placed;
    }
}

}  // namespace
