// The image window's view transform, fitting, zoom steps, frame and status
// texts, on real windows of the offscreen platform.

#include <cmath>

#include "model/Units.h"
#include "tests/view/ImageWndFixture.h"

namespace {

using viewtest::Frame;
using viewtest::WindowTest;

// The colour these tests expect of the frame where the image does not reach.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// In these tests Open takes the picture's width and height, its horizontal and vertical dpi, and
// then the width and height of the view.
class ImageWndView : public WindowTest {};

TEST_F(ImageWndView, FitsTheWidthAndCentresVertically) {
    Open(1000, 500, 300, 300, 500, 400);
    EXPECT_DOUBLE_EQ(m_wnd->GetZoom(), 0.5);
    EXPECT_EQ(harness::StatusText(m_wnd->GetSafeHwnd(), 1), "スケール：50%");
    CRect dst;
    CRect src;
    ASSERT_TRUE(m_wnd->ComputeDrawRects(dst, src));
    EXPECT_EQ(dst, CRect(0, 75, 500, 325));
    EXPECT_EQ(src, CRect(0, 0, 1000, 500));
    // The frame is black outside the image, the image's own colour inside.
    EXPECT_EQ(Frame(*m_wnd, 250, 74), kBlack);
    EXPECT_EQ(Frame(*m_wnd, 250, 75), kGrey);
    // The right and bottom of a CRect are exclusive, so column 499 and row 324 still belong to the
    // image and row 325 is the first black one below it.
    EXPECT_EQ(Frame(*m_wnd, 499, 324), kGrey);
    EXPECT_EQ(Frame(*m_wnd, 250, 325), kBlack);
}

// The two resolutions differ, so that a mix-up of the axes would show.
TEST_F(ImageWndView, NewWindowHasItsRecordAndCaption) {
    Open(600, 300, 300, 150, 500, 400);
    CString caption;
    m_wnd->GetWindowText(caption);
    EXPECT_EQ(caption, "picture.tif");
    EXPECT_EQ(Record().GetComment(), CImageRecord::kDefaultComment);
    EXPECT_EQ(Record().GetScale(), 1);
    EXPECT_EQ(Record().GetWidth(), 600);
    EXPECT_EQ(Record().GetHeight(), 300);
    EXPECT_DOUBLE_EQ(Record().GetResolution().x, 300.0);
    EXPECT_DOUBLE_EQ(Record().GetResolution().y, 150.0);
}

TEST_F(ImageWndView, SizePaneFollowsUnitAndDecimals) {
    Open(600, 300, 300, 150, 500, 400);
    struct Case {
        int unit;
        int decimals;
        const char* size;
        const char* unitPane;
    };
    // The height goes through the horizontal resolution as well.
    const Case cases[] = {
        {UNIT_MM, 2, "横：50.80　縦：25.40", "単位：mm（300×150 dpi）"},
        {UNIT_CM, 0, "横：5　縦：3", "単位：cm（300×150 dpi）"},
        {UNIT_PIXEL, 1, "横：600.0　縦：300.0", "単位：pixel（300×150 dpi）"},
        {UNIT_MM, 7, "", "単位：mm（300×150 dpi）"},
    };
    for (const Case& c : cases) {
        Record().SetUnit(c.unit);
        Record().SetDecimals(c.decimals);
        // Unit and decimals are set on the record directly, so the window is rendered before its
        // panes are read.
        m_wnd->Render();
        EXPECT_EQ(harness::StatusText(m_wnd->GetSafeHwnd(), 2), c.size)
            << c.unit << " " << c.decimals;
        EXPECT_EQ(harness::StatusText(m_wnd->GetSafeHwnd(), 3), c.unitPane);
    }
}

// A step multiplies or divides by 1.1 and is then held within 0.01 to 256. From 250 a step would
// reach 275 and stops at 256; from 0.0105 it would reach about 0.0095 and stops at 0.01.
TEST_F(ImageWndView, ZoomStepsStopAtTheirLimits) {
    Open(100, 100, 72, 72, 200, 200);
    struct Case {
        double from;
        bool in;
        double to;
        const char* pane;
    };
    const Case cases[] = {
        {250.0, true, 256.0, "スケール：25600%"}, {256.0, true, 256.0, "スケール：25600%"},
        {1.0, true, 1.1, "スケール：110%"},       {0.0105, false, 0.01, "スケール：1%"},
        {1.1, false, 1.0, "スケール：100%"},
    };
    for (const Case& c : cases) {
        m_wnd->SetView(c.from, 0.0, 0.0);
        c.in ? m_wnd->ZoomIn() : m_wnd->ZoomOut();
        EXPECT_NEAR(m_wnd->GetZoom(), c.to, 1e-12) << c.from;
        EXPECT_EQ(harness::StatusText(m_wnd->GetSafeHwnd(), 1), c.pane) << c.from;
    }
}

// The sign of the delta counts, not its size: 240 gives the same single step as 120.
TEST_F(ImageWndView, WheelMakesOneStepPerNotchMessage) {
    Open(100, 100, 72, 72, 200, 200);
    struct Case {
        int delta;
        double factor;
    };
    // Away from the user (positive) zooms out, toward the user zooms in.
    const Case cases[] = {{120, 1 / 1.1}, {-120, 1.1}, {240, 1 / 1.1}, {-240, 1.1}};
    for (const Case& c : cases) {
        m_wnd->SetView(1.0, 0.0, 0.0);
        harness::Wheel(m_wnd->GetSafeHwnd(), CPoint(100, 100), c.delta);
        // The zoom may change after Wheel has returned, so the test waits until it has left 1.0.
        EXPECT_TRUE(harness::WaitUntil([&] { return m_wnd->GetZoom() != 1.0; })) << c.delta;
        EXPECT_NEAR(m_wnd->GetZoom(), c.factor, 1e-12) << c.delta;
    }
}

// Offsets are counted in image pixels from the centred position: the centre shows 500 - 120 = 380
// and 250 + 40 = 290. That is why zooming can leave them untouched and still hold the same point
// at the centre.
TEST_F(ImageWndView, ZoomAndResizeKeepTheImagePointAtTheViewCentre) {
    Open(1000, 500, 72, 72, 400, 300);
    View(1.0, 120.0, -40.0);
    // The image point at the view centre is (W / 2 - offsetX, H / 2 - offsetY).
    auto centre = [&](double& ix, double& iy) {
        return m_wnd->ClientToImage(m_wnd->GetViewRect().Width() / 2.0, m_wnd->GetViewRect().Height() / 2.0,
                                    ix, iy);
    };
    double ix = 0.0;
    double iy = 0.0;
    ASSERT_TRUE(centre(ix, iy));
    EXPECT_NEAR(ix, 380.0, 1.0);
    EXPECT_NEAR(iy, 290.0, 1.0);
    for (int i = 0; i < 5; ++i)
        m_wnd->ZoomIn();
    ASSERT_TRUE(centre(ix, iy));
    EXPECT_NEAR(ix, 380.0, 1.0);
    EXPECT_NEAR(iy, 290.0, 1.0);

    const double zoom = m_wnd->GetZoom();
    // A resize does not fit the image again: zoom and offset stay as they were.
    viewtest::SetClientSize(*m_wnd, 600, 500);
    EXPECT_EQ(m_wnd->GetZoom(), zoom);
    EXPECT_EQ(m_wnd->GetOffsetX(), 120.0);
    ASSERT_TRUE(centre(ix, iy));
    EXPECT_NEAR(ix, 380.0, 1.0);
    EXPECT_NEAR(iy, 290.0, 1.0);
}

TEST_F(ImageWndView, ClientToImageAtTheEdgesOfTheImage) {
    Open(1000, 500, 72, 72, 500, 400);  // fitted: the image covers (0, 75)-(500, 325)
    struct Case {
        double x, y;
        bool over;
        double ix, iy;
    };
    // The client position is cut to a whole pixel before it is scaled: 499.9 becomes 499, and 499
    // / 0.5 = 998. In the same way 324.9 gives (324 - 75) / 0.5 = 498, and -0.5 becomes 0 and
    // still hits.
    const Case cases[] = {
        {0.0, 75.0, true, 0.0, 0.0},         // the left edge maps to the source's left column
        {499.9, 324.9, true, 998.0, 498.0},  // truncated to the last pixel inside
        {500.0, 100.0, false, 0, 0},         // the right edge is outside
        {100.0, 74.0, false, 0, 0},         {100.0, 325.0, false, 0, 0},
        {-0.5, 100.0, true, 0.0, 50.0},  // truncation toward zero
        {-1.0, 100.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a hit that left its outputs unwritten would fail.
        double ix = -7.0;
        double iy = -7.0;
        EXPECT_EQ(m_wnd->ClientToImage(c.x, c.y, ix, iy), c.over) << c.x << "," << c.y;
        if (c.over) {
            EXPECT_DOUBLE_EQ(ix, c.ix) << c.x << "," << c.y;
            EXPECT_DOUBLE_EQ(iy, c.iy) << c.x << "," << c.y;
        }
    }
    CPoint client;
    // The way back: 500 × 0.5 = 250 across, and 250 × 0.5 + 75 = 200 down.
    ASSERT_TRUE(m_wnd->ImageToClient(C2DVector(500.0, 250.0), client));
    EXPECT_EQ(client, CPoint(250, 200));
}

TEST_F(ImageWndView, ImagePannedOutOfViewDrawsNothing) {
    Open(400, 300, 72, 72, 400, 300);
    // The image is as wide as the view, so at zoom 1 an offset of 1000 pixels carries it out
    // completely.
    View(1.0, 1000.0, 0.0);
    EXPECT_EQ(viewtest::CountPixels(*m_wnd, kBlack), 400 * 300);
    for (int x = 0; x < 400; x += 37)
        for (int y = 0; y < 300; y += 29) {
            double ix = 0.0;
            double iy = 0.0;
            EXPECT_FALSE(m_wnd->ClientToImage(x, y, ix, iy)) << x << "," << y;
        }
    // Back in view, the reused frame shows the image again and black elsewhere.
    View(0.5, 0.0, 0.0);
    // At half size the image covers (100, 75) to (300, 225), which holds the first point and
    // leaves out the second.
    EXPECT_EQ(Frame(*m_wnd, 200, 150), kGrey);
    EXPECT_EQ(Frame(*m_wnd, 50, 150), kBlack);
}

}  // namespace
