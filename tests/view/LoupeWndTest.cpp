// The loupe on real windows: Shift over the image shows it centred on the
// pointer, its zoom range and wheel steps, what its frame shows, a press
// through it, and every way it goes, none of which closes the owner's image.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/PixelBuffer.h"
#include "platform/qt/InputState.h"
#include "tests/panel/PanelFixture.h"
#include "view/LoupeWnd.h"

namespace {

using harness::kShift;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// The colour of the mark that OpenMarked draws; the two must be changed together, along with the
// 0x00A000 in the check of the whole loupe frame.
constexpr COLORREF kMark = RGB(0, 160, 0);

// Each test calls OpenMarked first, which sets the path, window and handle that the other helpers
// use. The mouse and keys are then played into the owner's window, and the loupe is reached
// through the owner's GetLoupe.
class LoupeWndTest : public paneltest::PanelTest {
protected:
    // A white 1000 × 500 picture with a green 4 × 4 mark whose top-left pixel
    // is (300, 200), in a 400 × 300 view.
    void OpenMarked() {
        m_path = m_folder / "marked.tif";
        const std::string command = "convert -size 1000x500 xc:white -fill 'rgb(0,160,0)' -draw "
                                    "'rectangle 300,200 303,203' -type TrueColor -units "
                                    "PixelsPerInch -density 254 -compress None '" +
                                    m_path + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        m_wnd = Open(m_path);
        ASSERT_NE(m_wnd, nullptr);
        m_hwnd = m_wnd->GetSafeHwnd();
    }
    CPoint At(double ix, double iy) { return viewtest::ClientPointOf(*m_wnd, ix, iy); }
    // The pointer at a client point, then Shift pressed there.
    CLoupeWnd* ShiftAt(CPoint client) {
        // A key press carries no position, so the pointer has to be in place before Shift goes
        // down. The result is null when no loupe came up.
        harness::MouseMove(m_hwnd, client);
        harness::PressKey(m_hwnd, VK_SHIFT, kShift);
        return m_wnd->GetLoupe();
    }
    COLORREF LoupePixel(CLoupeWnd* loupe, int x, int y) {
        return harness::FramePixel(loupe->GetFrameDC(), x, y);
    }
    // Comparing the window as well as the count tells an image that stayed open from one that was
    // closed and opened again.
    bool StillOpen() { return Table().GetCount() == 1 && Window(m_path) == m_wnd; }

    std::string m_path;
    CImageWnd* m_wnd = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(LoupeWndTest, ShiftOverTheImageShowsItCentredOnThePointerWithoutTakingTheKeyboard) {
    OpenMarked();
    m_wnd->ActivateImageWindow();
    // Fitted at 0.4 the image is 400 × 200 and covers rows 50 to 249, so row 10 is in the black
    // band above it.
    harness::MouseMove(m_hwnd, CPoint(200, 10));
    harness::PressKey(m_hwnd, VK_SHIFT, kShift);
    EXPECT_EQ(m_wnd->GetLoupe(), nullptr) << "not over the image";

    const CPoint p = At(301, 201);
    CLoupeWnd* loupe = ShiftAt(p);
    ASSERT_NE(loupe, nullptr);
    EXPECT_TRUE(loupe->IsWindowVisible());
    // The loupe's rectangle is in screen coordinates, so the pointer's client point is converted
    // before the two are compared.
    POINT screen{p.x, p.y};
    m_wnd->ClientToScreen(screen);
    CRect rc;
    loupe->GetWindowRect(rc);
    // The loupe is 160 pixels square, 80 to each side of the pointer.
    EXPECT_EQ(rc, CRect(screen.x - 80, screen.y - 80, screen.x + 80, screen.y + 80));
    // Window activation and keyboard focus are checked separately, and both must stay with the
    // owner, to which these tests send the Shift key.
    EXPECT_EQ(CWnd::GetActiveWindow(), m_wnd);
    EXPECT_EQ(harness::KeyboardFocusWindow(), m_hwnd);
    EXPECT_EQ(Table().GetCount(), 1) << "the table does not know the loupe";

    harness::PressKey(m_hwnd, VK_SHIFT, kShift, true);  // a repeat follows the pointer
    EXPECT_EQ(m_wnd->GetLoupe(), loupe);
}

// A step adds or takes away 1, within 4 to 100 times the owner's zoom. For 0.5 that is 2 to 50,
// which takes 48 steps. For 0.01 it is 0.04 to 1, where the first step would reach 1.04 and is
// held at 1.
TEST_F(LoupeWndTest, ZoomStartsAtFourTimesTheOwnersAndStepsByOneUpToAHundredTimes) {
    OpenMarked();
    const struct {
        double owner;
        double start;
        double most;
        int steps;  // wheel steps toward the user from start to most
    } cases[] = {{0.5, 2.0, 50.0, 48}, {0.01, 0.04, 1.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        // With no offset the view's centre lies over the image at both zooms, even at 0.01, where
        // the image is 10 × 5 pixels.
        m_wnd->SetView(c.owner, 0.0, 0.0);
        CLoupeWnd* loupe = ShiftAt(CPoint(200, 150));  // the view's centre
        ASSERT_NE(loupe, nullptr);
        const HWND h = *loupe;
        EXPECT_DOUBLE_EQ(loupe->GetZoom(), c.start);
        // Two steps more than needed, to show that the zoom stays at its upper limit.
        for (int i = 1; i <= c.steps + 2; ++i) {
            harness::Wheel(h, CPoint(80, 80), -WHEEL_DELTA, kShift);
            const double expected = i < c.steps ? c.start + i : c.most;
            ASSERT_DOUBLE_EQ(loupe->GetZoom(), expected) << "step " << i;
        }
        for (int i = 0; i < c.steps + 2; ++i)
            harness::Wheel(h, CPoint(80, 80), WHEEL_DELTA, kShift);
        EXPECT_DOUBLE_EQ(loupe->GetZoom(), c.start) << "never below four times";
        EXPECT_DOUBLE_EQ(m_wnd->GetZoom(), c.owner) << "the wheel over the loupe is the loupe's";
        // Ends this loupe, so that the next case gets a new one that starts from its own owner
        // zoom.
        harness::ReleaseKey(m_hwnd, VK_SHIFT);
    }
}

TEST_F(LoupeWndTest, TheCentreShowsTheImagePointUnderThePointerAndBlackBeyondTheEdge) {
    OpenMarked();
    m_wnd->SetView(0.5, 0.0, 0.0);
    CLoupeWnd* loupe = ShiftAt(At(301.5, 201.5));
    ASSERT_NE(loupe, nullptr);
    // Zoom 2: the mark is 8 loupe pixels across around the centre.
    EXPECT_EQ(LoupePixel(loupe, 80, 80), kMark);
    // 15 loupe pixels from the centre are 7.5 image pixels, which is past the edge of the 4-pixel
    // mark.
    EXPECT_EQ(LoupePixel(loupe, 80, 95), kWhite);
    EXPECT_EQ(LoupePixel(loupe, 65, 80), kWhite);
    EXPECT_EQ(harness::WindowPixel(*loupe, 80, 80), kMark) << "the loupe paints its frame";

    // The image's top-left corner in view, 6 pixels in: black above and left of it.
    m_wnd->SetView(0.5, 300.0, 100.0);
    harness::MouseMove(m_hwnd, At(6, 6), kShift);
    // The owner's view has changed under an open loupe; the repeated Shift makes the same loupe
    // follow to the new place.
    harness::PressKey(m_hwnd, VK_SHIFT, kShift, true);
    ASSERT_EQ(m_wnd->GetLoupe(), loupe);
    // The centre is 6 image pixels inside the corner, which is 12 loupe pixels at zoom 2. The
    // corner therefore lies near (68, 68): three of the points below fall outside the image and
    // (150, 150) falls inside.
    EXPECT_EQ(LoupePixel(loupe, 80, 80), kWhite);
    EXPECT_EQ(LoupePixel(loupe, 10, 10), kBlack) << "beyond the image's corner";
    EXPECT_EQ(LoupePixel(loupe, 150, 10), kBlack);
    EXPECT_EQ(LoupePixel(loupe, 10, 150), kBlack);
    EXPECT_EQ(LoupePixel(loupe, 150, 150), kWhite);
}

TEST_F(LoupeWndTest, TheLoupeShowsNoLinesRulersGridCommentOrMeasurementInProgress) {
    OpenMarked();
    CImageRecord& record = *m_wnd->GetRecord();
    CMeasurementSet& set = record.GetMeasurementSet();
    ASSERT_TRUE(set.AddPoint(C2DVector(250, 201)));
    ASSERT_TRUE(set.AddPoint(C2DVector(350, 201)));
    ASSERT_TRUE(set.CommitPendingLine());
    // A point after the committed line leaves a measurement in progress.
    ASSERT_TRUE(set.AddPoint(C2DVector(301, 150)));
    record.SetRulers({RulerEntry{400.0, 10.0, UNIT_PIXEL, false, -200.0, 0.0, false}});
    m_wnd->ToggleRulers();
    m_wnd->ToggleGrid();
    m_wnd->ToggleComment();
    m_wnd->SetView(1.0, 200.0, 50.0);
    // Proves that the owner does draw the line at this place; without it the loupe's check could
    // pass because there was nothing to leave out.
    ASSERT_EQ(viewtest::Frame(*m_wnd, At(280, 201).x, At(280, 201).y), kRed);

    CLoupeWnd* loupe = ShiftAt(At(280, 201));
    ASSERT_NE(loupe, nullptr);
    PixelBuffer frame;
    ASSERT_TRUE(GetDCPixelBuffer(loupe->GetFrameDC().GetSafeHdc(), frame));
    // At four times the owner's zoom of 1 the loupe spans 40 image pixels around (280, 201), so
    // the line from 250 to 350 would cross its whole width if it were drawn.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The mask drops the top byte and leaves the three colour bytes to compare.
            const std::uint32_t px = frame.Row(y)[x] & 0xFFFFFF;
            ASSERT_TRUE(px == 0xFFFFFF || px == 0x00A000 || px == 0) << x << "," << y;
        }
}

TEST_F(LoupeWndTest, APressOnTheLoupeActsWhereTheUserSeesItInTheOwner) {
    OpenMarked();
    harness::TypeKey(m_hwnd, VK_F8);
    ASSERT_TRUE(m_panel->IsMeasureMode());
    const CPoint p = At(301, 201);
    CLoupeWnd* loupe = ShiftAt(p);
    ASSERT_NE(loupe, nullptr);
    // (80, 80) is the loupe's centre, which lies over the client point p of the owner.
    harness::Click(*loupe, CPoint(80, 80), harness::Button::kLeft, kShift);
    CMeasurementSet& set = m_wnd->GetRecord()->GetMeasurementSet();
    ASSERT_EQ(set.GetPointCount(), 1);
    C2DVector point;
    ASSERT_TRUE(set.GetPoint(0, point));
    C2DCoordinate under;
    // The expected position is what the owner itself makes of p, so the press must arrive as if
    // made directly on the image.
    ASSERT_TRUE(m_wnd->ClientPointToCoordinate(p, under));
    EXPECT_DOUBLE_EQ(point.x, under.x);
    EXPECT_DOUBLE_EQ(point.y, under.y);
    EXPECT_EQ(CWnd::GetActiveWindow(), m_wnd) << "the press does not activate the loupe";
}

// Each way is played on a new loupe. Afterwards its window must be gone and the owner must still
// be the one open image, and releasing Shift must leave no loupe behind.
TEST_F(LoupeWndTest, EveryWayTheLoupeGoesLeavesTheOwnersImageOpen) {
    OpenMarked();
    const CPoint over = At(301, 201);
    const CPoint off(200, 10);  // the black band above the image
    const struct {
        const char* how;
        std::function<void(CLoupeWnd*)> remove;
    } ways[] = {
        {"Shift released", [&](CLoupeWnd*) { harness::ReleaseKey(m_hwnd, VK_SHIFT); }},
        {"another key released with Shift up",
         [&](CLoupeWnd*) { harness::ReleaseKey(m_hwnd, VK_F7); }},
        {"pointer off the image with Shift down",
         [&](CLoupeWnd*) { harness::MouseMove(m_hwnd, off, kShift); }},
        {"a key with Shift down off the image",
         [&](CLoupeWnd*) {
             POINT screen{off.x, off.y};
             m_wnd->ClientToScreen(screen);
             // Moves the pointer without a mouse message, so that the key press alone has to find
             // it off the image.
             platform_qt::SetCursorOverride(screen);
             harness::PressKey(m_hwnd, VK_SHIFT, kShift, true);
         }},
        {"the loupe following the pointer off the image",
         [&](CLoupeWnd* loupe) {
             // (0, 0) of the loupe lies 80 pixels up and left: above the image.
             harness::MouseMove(*loupe, CPoint(0, 0), kShift);
         }},
        {"its close message", [&](CLoupeWnd* loupe) { loupe->SendMessage(WM_CLOSE); }},
        {"its window destroyed", [&](CLoupeWnd* loupe) { loupe->DestroyWindow(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Row 60 of the image is at client row 50 + 60 × 0.4 = 74. The loupe's top-left corner is
        // then at row -6, above the image, as the case that follows the pointer off it needs.
        CLoupeWnd* loupe = ShiftAt(At(301, 60));
        ASSERT_NE(loupe, nullptr);
        // The handle is taken first, since the loupe object may not outlive the removal.
        const HWND h = *loupe;
        way.remove(loupe);
        harness::ProcessEvents();
        EXPECT_FALSE(IsWindow(h));
        EXPECT_TRUE(StillOpen());
        // The owner may still hold a loupe whose window is gone, and that one must not keep a new
        // one from showing.
        if (m_wnd->GetLoupe()) {
            // Only its window went: the next Shift makes a new one.
            CLoupeWnd* again = ShiftAt(over);
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(again->IsWindowVisible());
        }
        harness::ReleaseKey(m_hwnd, VK_SHIFT);
        EXPECT_EQ(m_wnd->GetLoupe(), nullptr);
    }
}

TEST_F(LoupeWndTest, ClosingTheOwnerTakesTheLoupeAlong) {
    OpenMarked();
    CLoupeWnd* loupe = ShiftAt(At(301, 201));
    ASSERT_NE(loupe, nullptr);
    // Kept so that the window can be looked for after its owner has closed.
    const HWND h = *loupe;
    ASSERT_TRUE(Table().CloseImage(m_path.c_str()));
    harness::ProcessEvents();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Table().GetCount(), 0);
}

}  // namespace
