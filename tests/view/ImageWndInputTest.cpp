// The image window's keys and pointer on real windows, driven by input
// events: measuring, selecting, deleting, rulers, grid moving, panning, zoom
// and arrow keys, label modes and the context menu's check marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/Keys.h"
#include "platform/Messages.h"
#include "tests/panel/PanelFixture.h"

namespace {

using harness::kAlt;
using harness::kCtrl;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Committed lines are drawn in red and turn blue while selected, so one pixel on a line tells its
// selection state.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGridGrey = RGB(100, 100, 100);

CPoint Offset(CPoint p, int dx, int dy) {
    return CPoint(p.x + dx, p.y + dy);
}

// Each test opens a window first, since Key and Click send to m_hwnd while Record and Set go
// through m_wnd. AddLine and SetRulers write straight to the record without any input, so a test
// that then looks at pixels needs a render before it reads the frame.
class ImageWndInputTest : public paneltest::PanelTest {
protected:
    // A 1000 × 500 white picture at 254 dpi (10 pixels a millimetre) in a
    // 400 × 300 view: fitted at zoom 0.4, with black bands of 50 pixels
    // above and below the image.
    void OpenPlan() {
        m_wnd = Open(Picture("plan.tif", 1000, 500));
        ASSERT_NE(m_wnd, nullptr);
        m_hwnd = m_wnd->GetSafeHwnd();
    }

    // Client pixels of an image point (image pixels from the top-left corner).
    CPoint At(double ix, double iy) { return viewtest::ClientPointOf(*m_wnd, ix, iy); }

    void Key(UINT vk, unsigned modifiers = harness::kNone) {
        harness::TypeKey(m_hwnd, vk, modifiers);
    }
    void Click(CPoint client, unsigned modifiers = harness::kNone) {
        harness::Click(m_hwnd, client, harness::Button::kLeft, modifiers);
    }
    // Ctrl as the physical key too, since selection reads it asynchronously.
    void CtrlClick(CPoint client) {
        // The physical state is set before the press and reset after it; left down, it would turn
        // the next plain Click into a toggle.
        harness::SetAsyncKeysDown({static_cast<int>(VK_CONTROL)});
        Click(client, kCtrl);
        harness::ResetAsyncKeys();
    }

    void SetZoom(double zoom) {
        m_wnd->SetView(zoom, 0.0, 0.0);
    }

    // A committed line between two image points, as the measurement set makes it.
    void AddLine(double ax, double ay, double bx, double by) {
        // Goes round keys and pointer, so measuring mode is not needed. Ids count from 1 in the
        // order of the calls, which is how the tests name the lines. The ASSERT macros leave the
        // function with a plain return, hence the void result.
        CMeasurementSet& set = Set();
        ASSERT_TRUE(set.AddPoint(C2DVector(ax, ay)));
        ASSERT_TRUE(set.AddPoint(C2DVector(bx, by)));
        ASSERT_TRUE(set.CommitPendingLine());
    }

    std::vector<int> Selection() {
        // Sorted so that comparisons do not depend on the order in which the set hands out the
        // ids.
        std::vector<int> ids = Set().GetSelection();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    COLORREF Frame(CPoint p) { return viewtest::Frame(*m_wnd, p.x, p.y); }
    // Takes its height from the first point alone, so it suits horizontal lines: (180, 150) and
    // (220, 150) give (200, 150).
    CPoint Mid(CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, a.y); }

    CImageRecord& Record() { return *m_wnd->GetRecord(); }
    CMeasurementSet& Set() { return Record().GetMeasurementSet(); }

    CImageWnd* m_wnd = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(ImageWndInputTest, TwoClicksAndEnterMeasureALineDrawnOnItsPixelsAtEveryZoom) {
    OpenPlan();
    // At zoom 1 a client pixel is one image pixel, so the clicks give whole coordinates that can
    // be compared exactly. At the fitted 0.4 a client pixel spans 2.5 image pixels.
    SetZoom(1.0);
    Key(VK_F8);
    ASSERT_TRUE(m_panel->IsMeasureMode());

    Click(At(450, 250));
    Click(At(550, 250));
    Click(At(500, 100));  // a third point is refused
    EXPECT_EQ(Set().GetPointCount(), 2);
    // Pending points are not yet data of the record; the commit by Enter is what marks it
    // modified.
    EXPECT_FALSE(Record().IsDataModified());
    Key(VK_RETURN);

    ASSERT_EQ(Set().GetLines().size(), 1u);
    const CDistanceLine& line = Set().GetLines().begin()->second;
    EXPECT_EQ(line.GetId(), 1);
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    C2DCoordinate from;
    C2DCoordinate to;
    segment.GetEndPoints(from, to);
    EXPECT_DOUBLE_EQ(from.x, 450.0);
    EXPECT_DOUBLE_EQ(from.y, 250.0);
    EXPECT_DOUBLE_EQ(to.x, 550.0);
    EXPECT_DOUBLE_EQ(to.y, 250.0);
    // 100 pixels at 10 pixels a millimetre.
    EXPECT_DOUBLE_EQ(length, 10.0);
    EXPECT_EQ(Set().GetPointCount(), 0);
    EXPECT_TRUE(Record().IsDataModified());

    // Zoom 1, about 1.95 and about 0.51, all about the view centre.
    for (const auto& step :
         {std::make_pair(VK_PRIOR, 0), std::make_pair(VK_PRIOR, 7), std::make_pair(VK_NEXT, 14)}) {
        // The steps add up over the rounds, each key press being a factor of 1.1: seven up from 1
        // give 1.1^7 = 1.95, and fourteen down from there give 1.1^-7 = 0.51.
        for (int i = 0; i < step.second; ++i)
            Key(step.first);
        SCOPED_TRACE(m_wnd->GetZoom());
        // Worked out anew in each round, because the zoom moves both end points on the screen.
        const CPoint a = At(450, 250);
        const CPoint b = At(550, 250);
        EXPECT_EQ(Frame(Mid(a, b)), kRed);
        EXPECT_EQ(Frame(Offset(Mid(a, b), 0, -4)), kWhite);
        EXPECT_TRUE(viewtest::FrameShowsText(*m_wnd, b.x, b.y, "10.00"));
    }
}

TEST_F(ImageWndInputTest, EnterWithoutTwoDistinctPointsCommitsNothing) {
    OpenPlan();
    Key(VK_F8);
    // The client points stay valid for both cases since nothing here moves or zooms the view.
    const std::vector<std::vector<CPoint>> cases = {{At(300, 300)}, {At(300, 300), At(300, 300)}};
    for (const auto& clicks : cases) {
        for (CPoint p : clicks)
            Click(p);
        // A repeated point is accepted as pending, so the second case does reach Enter with two
        // points and is turned down only at the commit.
        ASSERT_EQ(Set().GetPointCount(), static_cast<int>(clicks.size()));
        Key(VK_RETURN);
        EXPECT_TRUE(Set().GetLines().empty());
        EXPECT_FALSE(Record().IsDataModified());
        // Empties the pending points so that the next case counts from zero.
        Set().ClearPoints();
    }
}

TEST_F(ImageWndInputTest, BackspaceAndPointerMovesOutsideMeasuringRemovePendingPoints) {
    OpenPlan();
    Key(VK_F8);
    Click(At(200, 200));
    Click(At(400, 200));
    harness::MouseMove(m_hwnd, At(600, 300));  // measuring: the points stay
    EXPECT_EQ(Set().GetPointCount(), 2);
    // No ruler is selected here, so Backspace takes back the last pending point.
    Key(VK_BACK);
    EXPECT_EQ(Set().GetPointCount(), 1);
    // Back to two points, so that the moves after measuring can be seen to drop one point each: 2,
    // 1, 0.
    Click(At(700, 200));
    Key(VK_F8);
    EXPECT_FALSE(m_panel->IsMeasureMode());
    harness::MouseMove(m_hwnd, At(600, 300));
    EXPECT_EQ(Set().GetPointCount(), 1);
    harness::MouseMove(m_hwnd, At(610, 300));
    EXPECT_EQ(Set().GetPointCount(), 0);
}

TEST_F(ImageWndInputTest, ClicksSelectLinesCtrlTogglesAndAClickOffTheImageClearsUnrendered) {
    OpenPlan();
    AddLine(200, 150, 800, 150);
    AddLine(200, 350, 800, 350);
    // AddLine does not touch the window's frame, so the lines must be rendered before their pixels
    // are read.
    m_wnd->Render();
    const CPoint line1 = At(500, 150);
    const CPoint line2 = At(500, 350);

    Click(line1);
    EXPECT_EQ(Selection(), std::vector<int>({1}));
    EXPECT_EQ(Frame(line1), kBlue);
    Click(line2);
    EXPECT_EQ(Selection(), std::vector<int>({2}));
    EXPECT_EQ(Frame(line1), kRed);
    CtrlClick(line1);
    EXPECT_EQ(Selection(), std::vector<int>({1, 2}));
    CtrlClick(line2);
    EXPECT_EQ(Selection(), std::vector<int>({1}));

    Click(CPoint(200, 10));  // the black band above the image
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(Frame(line1), kBlue) << "a press off the image renders nothing";
    // The selection is already empty; it is this move, outside measuring, that renders the frame
    // and brings the red back.
    harness::MouseMove(m_hwnd, CPoint(200, 20));
    EXPECT_EQ(Frame(line1), kRed);
}

TEST_F(ImageWndInputTest, DeleteRemovesTheSelectedRulerAndLines) {
    OpenPlan();
    AddLine(200, 150, 800, 150);
    AddLine(200, 250, 800, 250);
    AddLine(200, 350, 800, 350);
    ASSERT_TRUE(Set().SelectLines({1, 3}));
    RulerEntry kept;
    kept.m_dLength = 100.0;
    kept.m_dTick = 10.0;
    kept.m_nUnit = UNIT_PIXEL;
    // Copied before the flag is set, so the two rulers differ only in position and selection.
    RulerEntry selected = kept;
    selected.m_dX = 50.0;
    selected.m_bSelected = true;
    Record().SetRulers({kept, selected});

    Key(VK_DELETE);
    ASSERT_EQ(Record().GetRulers().size(), 1u);
    EXPECT_FALSE(Record().GetRulers()[0].m_bSelected);
    ASSERT_EQ(Set().GetLines().size(), 1u);
    // The remaining line keeps its id 2; lines are not renumbered after a deletion.
    EXPECT_EQ(Set().GetLines().begin()->first, 2);
    EXPECT_TRUE(Record().IsDataModified());
    // Delete discards the ruler for good, while Backspace would hand it to the pointer to be
    // placed again.
    EXPECT_FALSE(m_wnd->IsAddingRuler());

    // Reset so that the second Delete can be seen to leave the flag alone.
    Record().SetDataModified(false);
    Key(VK_DELETE);  // nothing selected: nothing changes
    EXPECT_EQ(Record().GetRulers().size(), 1u);
    EXPECT_EQ(Set().GetLines().size(), 1u);
    EXPECT_FALSE(Record().IsDataModified());
}

TEST_F(ImageWndInputTest, BackspacePicksUpTheSelectedRulerAndAClickOnTheImagePlacesIt) {
    OpenPlan();
    RulerEntry ruler;
    ruler.m_dLength = 50.0;
    ruler.m_dTick = 5.0;
    ruler.m_nUnit = UNIT_MM;
    ruler.m_bVertical = true;
    ruler.m_dX = 10.0;
    ruler.m_dY = 20.0;
    ruler.m_bSelected = true;
    Record().SetRulers({ruler});

    // Picking up takes the ruler out of the record at once, which already counts as a change, and
    // shows the rulers so that it can be seen at the pointer.
    Key(VK_BACK);
    EXPECT_TRUE(Record().GetRulers().empty());
    EXPECT_TRUE(Record().IsDataModified());
    EXPECT_TRUE(m_wnd->IsAddingRuler());
    EXPECT_TRUE(m_wnd->IsRulersShown());

    // Off the image, and on its first column: still adding.
    for (CPoint miss : {CPoint(200, 10), At(0, 250)}) {
        Click(miss);
        EXPECT_TRUE(m_wnd->IsAddingRuler());
        EXPECT_TRUE(Record().GetRulers().empty());
    }

    // Cleared because the pick-up had set it; the check at the end then proves that placing sets
    // it as well.
    Record().SetDataModified(false);
    Click(At(600, 300));
    EXPECT_FALSE(m_wnd->IsAddingRuler());
    ASSERT_EQ(Record().GetRulers().size(), 1u);
    const RulerEntry& placed = Record().GetRulers()[0];
    // Length, tick, unit and direction survive the move; the selection does not, and the position
    // comes from the click.
    EXPECT_DOUBLE_EQ(placed.m_dLength, 50.0);
    EXPECT_DOUBLE_EQ(placed.m_dTick, 5.0);
    EXPECT_EQ(placed.m_nUnit, UNIT_MM);
    EXPECT_TRUE(placed.m_bVertical);
    EXPECT_FALSE(placed.m_bSelected);
    // Relative to the image centre (500, 250), within a screen pixel.
    const double pixel = 1.0 / m_wnd->GetZoom();
    // The click at (600, 300) lies (100, 50) from the centre. One screen pixel at zoom 0.4 is 2.5
    // image pixels, the most that rounding to client pixels may cost.
    EXPECT_NEAR(placed.m_dX, 100.0, pixel);
    EXPECT_NEAR(placed.m_dY, 50.0, pixel);
    EXPECT_TRUE(Record().IsDataModified());
}

TEST_F(ImageWndInputTest, CtrlAltF3TogglesAddingAndTheRulerFollowsThePointer) {
    OpenPlan();
    Key(VK_F3, kCtrl | kAlt);
    EXPECT_TRUE(m_wnd->IsAddingRuler());
    EXPECT_TRUE(m_wnd->IsRulersShown());
    // 100 pixels at zoom 0.4: a red ruler body 40 pixels long from the pointer.
    const CPoint pointer = At(300, 300);
    harness::MouseMove(m_hwnd, pointer);
    // 20 pixels along is the middle of the 40-pixel body, away from its ends.
    EXPECT_EQ(Frame(Offset(pointer, 20, 0)), kRed);
    Key(VK_F3, kCtrl | kAlt);
    EXPECT_FALSE(m_wnd->IsAddingRuler());
    // The pointer goes to the same spot again, so the white pixel can only mean that the ruler is
    // gone.
    harness::MouseMove(m_hwnd, pointer);
    EXPECT_EQ(Frame(Offset(pointer, 20, 0)), kWhite);
}

TEST_F(ImageWndInputTest, TheGridOriginFollowsThePointerUntilAPress) {
    OpenPlan();
    Key(VK_F2, kCtrl | kAlt);
    EXPECT_FALSE(m_wnd->IsGridMoving()) << "only a shown grid moves";
    Key(VK_F2);
    ASSERT_TRUE(m_wnd->IsGridShown());
    Key(VK_F2, kCtrl | kAlt);
    ASSERT_TRUE(m_wnd->IsGridMoving());

    // Centre-relative image pixels, truncated: within one screen pixel.
    const double pixel = 1.0 / m_wnd->GetZoom();
    // (700, 100) lies (200, -150) from the image centre (500, 250); y grows downwards.
    const CPoint moved = At(700, 100);
    harness::MouseMove(m_hwnd, moved);
    EXPECT_EQ(m_wnd->GetGridOriginScreen(), moved);
    EXPECT_NEAR(m_wnd->GetGridOrigin().x, 200, pixel);
    EXPECT_NEAR(m_wnd->GetGridOrigin().y, -150, pixel);
    // A point straight below the origin lies on the vertical grid line through it.
    EXPECT_EQ(Frame(Offset(moved, 0, 20)), kGridGrey);

    // The press first takes the origin along to its own point, (-200, 150) from the centre, and
    // then ends the moving, so the next move must leave it there.
    Click(At(300, 400));
    EXPECT_FALSE(m_wnd->IsGridMoving());
    EXPECT_NEAR(m_wnd->GetGridOrigin().x, -200, pixel);
    EXPECT_NEAR(m_wnd->GetGridOrigin().y, 150, pixel);
    harness::MouseMove(m_hwnd, At(700, 100));
    EXPECT_NEAR(m_wnd->GetGridOrigin().x, -200, pixel) << "a press ends the moving";
}

TEST_F(ImageWndInputTest, ADragPansPixelForPixelOnlyOutsideMeasuring) {
    OpenPlan();
    for (bool measuring : {false, true}) {
        if (m_panel->IsMeasureMode() != measuring)
            m_panel->ToggleMeasureMode();
        // Read afresh in each round, as the first drag leaves the image shifted by (30, 20).
        const double x0 = m_wnd->GetOriginX();
        const double y0 = m_wnd->GetOriginY();
        const CPoint from = At(500, 250);
        harness::MouseDown(m_hwnd, from);
        harness::MouseMove(m_hwnd, Offset(from, 30, 20), harness::kNone, true);
        harness::MouseUp(m_hwnd, Offset(from, 30, 20));
        // The origin is in screen pixels, so the drag's 30 and 20 count in full and are not
        // divided by the zoom of 0.4.
        EXPECT_DOUBLE_EQ(m_wnd->GetOriginX() - x0, measuring ? 0.0 : 30.0);
        EXPECT_DOUBLE_EQ(m_wnd->GetOriginY() - y0, measuring ? 0.0 : 20.0);
    }
}

// An arrow moves the image by a hundredth of its size (integer division) in
// screen pixels, whatever the zoom; Left and Up move it right and down.
struct ArrowCase {
    int width;
    int height;
    UINT key;
    // Expected change of the view's origin; positive values move the image right and down.
    double dx;
    double dy;
};

// Lets the test framework name a failing case by size and key in place of a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const ArrowCase& c) {
    return os << c.width << "x" << c.height << " key " << c.key;
}

class ArrowKeyTest : public ImageWndInputTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeyTest, MovesTheImageByAHundredthOfItsSize) {
    const ArrowCase c = GetParam();
    // Opened here and not by OpenPlan, because the picture's size is what the cases vary.
    m_wnd = Open(Picture("arrow.tif", c.width, c.height));
    ASSERT_NE(m_wnd, nullptr);
    m_hwnd = m_wnd->GetSafeHwnd();
    const double x0 = m_wnd->GetOriginX();
    const double y0 = m_wnd->GetOriginY();
    Key(c.key);
    EXPECT_NEAR(m_wnd->GetOriginX() - x0, c.dx, 1e-9);
    EXPECT_NEAR(m_wnd->GetOriginY() - y0, c.dy, 1e-9);
}

// 1000 / 100 gives 10 and 500 / 100 gives 5. With 80 × 60 both divisions give 0, so an image below
// 100 pixels a side does not move by arrow keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowKeyTest,
    testing::Values(ArrowCase{1000, 500, VK_LEFT, 10, 0}, ArrowCase{1000, 500, VK_RIGHT, -10, 0},
                    ArrowCase{1000, 500, VK_UP, 0, 5}, ArrowCase{1000, 500, VK_DOWN, 0, -5},
                    ArrowCase{80, 60, VK_LEFT, 0, 0}, ArrowCase{80, 60, VK_RIGHT, 0, 0},
                    ArrowCase{80, 60, VK_UP, 0, 0}, ArrowCase{80, 60, VK_DOWN, 0, 0}));

TEST_F(ImageWndInputTest, ZoomKeysStopAtTheirLimitsAndHomeAndF4Fit) {
    OpenPlan();
    // Taken before the cases change the zoom, as the value that Home and F4 must return to.
    const double fitted = m_wnd->GetZoom();
    struct Case {
        double start;
        UINT key;
        double expected;
    };
    // A step that would pass a limit stops on it: 250 × 1.1 = 275 is held at 256, and 0.0105 / 1.1
    // = 0.0095 at 0.01. Between the limits the step is the plain factor of 1.1.
    for (const Case& c :
         {Case{250.0, VK_PRIOR, 256.0}, Case{1.0, VK_PRIOR, 1.1}, Case{0.0105, VK_NEXT, 0.01},
          Case{1.1, VK_NEXT, 1.0}, Case{3.0, VK_HOME, fitted}, Case{3.0, VK_F4, fitted}}) {
        SetZoom(c.start);
        Key(c.key);
        EXPECT_NEAR(m_wnd->GetZoom(), c.expected, 1e-12) << "from " << c.start;
    }
}

TEST_F(ImageWndInputTest, EscAndF1DoNothing) {
    OpenPlan();
    harness::Script script;  // any message box would fail the test
    const double zoom = m_wnd->GetZoom();
    for (UINT key : {VK_ESCAPE, VK_F1}) {
        Key(key);
        // Runs whatever the key may have posted, so that a delayed close would show in the checks
        // below.
        harness::ProcessEvents();
        EXPECT_EQ(Table().GetCount(), 1);
        ASSERT_TRUE(IsWindow(m_hwnd));
        EXPECT_TRUE(m_wnd->IsWindowVisible());
        EXPECT_EQ(m_wnd->GetZoom(), zoom);
    }
}

TEST_F(ImageWndInputTest, F7CyclesAllLabelsSelectedLabelsAndHiddenLines) {
    OpenPlan();
    AddLine(200, 250, 700, 250);  // 50 mm
    m_wnd->Render();
    const CPoint a = At(200, 250);
    const CPoint b = At(700, 250);
    EXPECT_EQ(Frame(Mid(a, b)), kRed);
    EXPECT_TRUE(viewtest::FrameShowsText(*m_wnd, b.x, b.y, "50.00"));

    Key(VK_F7);
    EXPECT_EQ(Set().GetLabelMode(), 1);
    EXPECT_EQ(Frame(Mid(a, b)), kRed);
    EXPECT_FALSE(viewtest::FrameShowsText(*m_wnd, b.x, b.y, "50.00"));
    // The click selects the line, and in mode 1 that alone brings the label back.
    Click(Mid(a, b));  // selected lines keep their label
    EXPECT_EQ(Frame(Mid(a, b)), kBlue);
    EXPECT_TRUE(viewtest::FrameShowsText(*m_wnd, b.x, b.y, "50.00"));

    Key(VK_F7);
    EXPECT_EQ(Set().GetLabelMode(), 2);
    // Mode 2 hides even a selected line, so the image's white shows through.
    EXPECT_EQ(Frame(Mid(a, b)), kWhite);
    Key(VK_F7);
    EXPECT_EQ(Set().GetLabelMode(), 0);
    // Blue again, since the selection outlasts the change of modes.
    EXPECT_EQ(Frame(Mid(a, b)), kBlue);
}

TEST_F(ImageWndInputTest, TheContextMenuShowsTheStatesAndItsCommandsReachThePanel) {
    CImageWnd* one = Open(Picture("one.tif", 1000, 500));
    ASSERT_NE(one, nullptr);
    m_wnd = Open(Picture("two.tif", 1000, 500));
    ASSERT_NE(m_wnd, nullptr);
    m_hwnd = m_wnd->GetSafeHwnd();
    ASSERT_EQ(m_panel->GetCurrentImage(), m_wnd->GetImagePath());

    // Measurement mode is the panel's: F8 in one window switches it for all.
    harness::TypeKey(one->GetSafeHwnd(), VK_F8);
    // Grid and rulers are switched in the second window only, unlike the measuring mode.
    Key(VK_F2);
    Key(VK_F3);
    harness::Script script;
    // The argument is the command to pick from the menu; with 0 none is picked and the menu is
    // opened just for its check marks.
    script.ExpectPopupMenu(0);
    harness::Click(m_hwnd, At(500, 250), harness::Button::kRight);
    ASSERT_TRUE(harness::WaitUntil([&] { return script.Done(); }));
    ASSERT_EQ(script.CheckedItems().size(), 1u);
    std::vector<UINT> checked = script.CheckedItems()[0];
    std::sort(checked.begin(), checked.end());
    // Three marks for the three switches made above: measuring, grid and rulers.
    EXPECT_EQ(checked, std::vector<UINT>({32790, 32801, 32805}));
    EXPECT_FALSE(one->IsGridShown());

    script.ExpectPopupMenu(32805);  // グリッド表示, handled by the panel
    harness::Click(m_hwnd, At(500, 250), harness::Button::kRight);
    // Waits for the state to change, as the command takes effect while events are processed.
    EXPECT_TRUE(harness::WaitUntil([&] { return !m_wnd->IsGridShown(); }));
    EXPECT_FALSE(one->IsGridShown());
}

}  // namespace
