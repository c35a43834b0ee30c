// What the image window draws over the image, checked by the pixels of its
// frame (and, for the measurement in progress, of the painted window).

#include "model/Units.h"
#include "platform/Pen.h"
#include "tests/view/ImageWndFixture.h"

namespace {

using viewtest::CountPixels;
using viewtest::Frame;
using viewtest::FrameShowsText;
using viewtest::WindowTest;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGridGrey = RGB(100, 100, 100);

class ImageWndOverlays : public WindowTest {
protected:
    // A distance line between two image points, committed as the user would.
    void AddLine(C2DVector a, C2DVector b) {
        ASSERT_TRUE(Set().AddPoint(a));
        ASSERT_TRUE(Set().AddPoint(b));
        ASSERT_TRUE(Set().CommitPendingLine());
    }
    CString LabelOf(int id) { return Set().FormatLength(Set().GetLines().at(id).GetLength()); }
    RulerEntry Ruler(double length, double tick, bool vertical, double x, double y) {
        RulerEntry r;
        r.m_dLength = length;
        r.m_dTick = tick;
        r.m_nUnit = UNIT_PIXEL;
        r.m_bVertical = vertical;
        r.m_dX = x;
        r.m_dY = y;
        return r;
    }
};

// The image 1000 × 500 in a 500 × 400 view; zoom 0 stands for the fitted zoom.
struct LineCase {
    double zoom;
    C2DVector a, b;  // image pixels
    CPoint pa, pb;   // where they land, client pixels
};

class LineAtZoom : public ImageWndOverlays, public testing::WithParamInterface<LineCase> {};

TEST_P(LineAtZoom, LineMarkersAndLabelLandOnTheMeasuredPixels) {
    const LineCase& c = GetParam();
    Open(1000, 500, 254, 254, 500, 400);
    AddLine(c.a, c.b);
    if (c.zoom > 0)
        View(c.zoom);
    else
        m_wnd->Render();
    const int y = c.pa.y;
    EXPECT_EQ(Frame(*m_wnd, (c.pa.x + c.pb.x) / 2, y), kRed);
    EXPECT_EQ(Frame(*m_wnd, (c.pa.x + c.pb.x) / 2, y - 1), kGrey);
    // The end markers: triangles of size 3 standing on each end point.
    for (const CPoint& p : {c.pa, c.pb}) {
        EXPECT_EQ(Frame(*m_wnd, p.x - 3, p.y - 6), kRed) << p.x;
        EXPECT_EQ(Frame(*m_wnd, p.x + 3, p.y - 6), kRed) << p.x;
        EXPECT_EQ(Frame(*m_wnd, p.x, p.y - 3), kGrey) << p.x;  // hollow inside
    }
    EXPECT_TRUE(FrameShowsText(*m_wnd, c.pb.x, c.pb.y, LabelOf(1)));
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, LineAtZoom,
    testing::Values(LineCase{0.0, {100, 100}, {300, 100}, {50, 125}, {150, 125}},
                    LineCase{1.0, {300, 100}, {600, 100}, {50, 50}, {350, 50}},
                    LineCase{2.0, {400, 200}, {580, 200}, {50, 100}, {410, 100}}));

TEST_F(ImageWndOverlays, LinesLeavingOrCrossingTheViewAreDrawnInside) {
    Open(1000, 500, 254, 254, 500, 400);
    AddLine({400, 220}, {1000, 220});  // from (50, 140) out past the right edge
    AddLine({300, 240}, {700, 240});   // from (-150, 180) to (650, 180): both ends outside
    View(2.0);
    EXPECT_EQ(Frame(*m_wnd, 499, 140), kRed);
    EXPECT_EQ(Frame(*m_wnd, 0, 180), kRed);
    EXPECT_EQ(Frame(*m_wnd, 250, 180), kRed);
    EXPECT_EQ(Frame(*m_wnd, 499, 180), kRed);
}

TEST_F(ImageWndOverlays, LabelsReachingInFromTheLeftOrTopShowTheirPart) {
    Open(1000, 500, 254, 254, 500, 400);
    // At zoom 1, centred: image (x, y) at client (x - 250, y - 50).
    AddLine({300, 100}, {230, 45});  // its label's corner at (-20, -5)
    View(1.0);
    int white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 30; ++x)
            white += Frame(*m_wnd, x, y) == kWhite;
    EXPECT_GT(white, 60) << "the label's cell, clipped at the view's corner";
}

TEST_F(ImageWndOverlays, LabelModesAndSelection) {
    Open(1000, 500, 254, 254, 500, 400);  // fitted at 0.5: image (x, y) at (x / 2, 75 + y / 2)
    AddLine({100, 100}, {300, 100});      // client (50, 125) to (150, 125)
    AddLine({100, 300}, {300, 300});      // client (50, 225) to (150, 225)
    struct Case {
        int mode;
        bool selectSecond;
        COLORREF first, second;
        bool firstLabel, secondLabel;
    };
    const Case cases[] = {
        {0, false, kRed, kRed, true, true},    {0, true, kRed, kBlue, true, true},
        {1, false, kRed, kRed, false, false},  {1, true, kRed, kBlue, false, true},
        {2, true, kGrey, kGrey, false, false},
    };
    for (const Case& c : cases) {
        while (Set().GetLabelMode() != c.mode)
            Set().CycleLabelMode();
        Set().ClearSelection();
        if (c.selectSecond)
            Set().SelectLines({2});
        m_wnd->Render();
        EXPECT_EQ(Frame(*m_wnd, 100, 125), c.first) << c.mode;
        EXPECT_EQ(Frame(*m_wnd, 100, 225), c.second) << c.mode;
        EXPECT_EQ(FrameShowsText(*m_wnd, 150, 125, LabelOf(1)), c.firstLabel) << c.mode;
        EXPECT_EQ(FrameShowsText(*m_wnd, 150, 225, LabelOf(2)), c.secondLabel) << c.mode;
        // Mode 2 hides the markers as well.
        EXPECT_EQ(Frame(*m_wnd, 47, 119) == kRed, c.mode != 2) << c.mode;
    }
}

TEST(EndMarker, IsATriangleStandingOnItsPoint) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 200));
    CBitmap* previous = dc.SelectObject(&bitmap);
    CPen pen(PS_SOLID, 1, kBlue);
    CPen* oldPen = dc.SelectObject(&pen);
    CMeasurementSet::DrawEndMarker(&dc, 100, 100, 3);
    for (const CPoint& p : {CPoint(100, 100), CPoint(97, 94), CPoint(103, 94), CPoint(100, 94)})
        EXPECT_EQ(harness::FramePixel(dc, p.x, p.y), kRed) << p.x << "," << p.y;
    EXPECT_EQ(harness::FramePixel(dc, 100, 97), kBlack);  // hollow
    EXPECT_EQ(harness::FramePixel(dc, 100, 93), kBlack);
    // The caller's pen is selected again afterwards.
    dc.MoveTo(10, 10);
    dc.LineTo(20, 10);
    EXPECT_EQ(harness::FramePixel(dc, 15, 10), kBlue);
    dc.SelectObject(oldPen);
    dc.SelectObject(previous);
}

TEST_F(ImageWndOverlays, MeasurementInProgressFollowsThePointer) {
    Open(1000, 500, 254, 254, 500, 400);               // fitted at 0.5
    ASSERT_TRUE(Set().AddPoint(C2DVector(100, 100)));  // client (50, 125)
    const HWND hwnd = m_wnd->GetSafeHwnd();
    // Whether the painted window shows colour somewhere in a box of client pixels.
    auto shows = [&](COLORREF colour, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (harness::WindowPixel(hwnd, x, y) == colour)
                    return true;
        return false;
    };
    harness::MouseMove(hwnd, CPoint(250, 125));
    // The rubber band in the painting context's black pen, the pending marker
    // (size 5) in red, and the live length on its opaque white cell 15 pixels
    // right of the pointer.
    EXPECT_EQ(harness::WindowPixel(hwnd, 150, 125), kBlack);
    EXPECT_EQ(harness::WindowPixel(hwnd, 45, 115), kRed);
    EXPECT_TRUE(shows(kWhite, 265, 125, 280, 135));
    EXPECT_FALSE(shows(kWhite, 240, 125, 264, 135));
    // None of it is part of the frame.
    EXPECT_EQ(Frame(*m_wnd, 150, 125), kGrey);

    // With the pointer below the image only the rubber band is drawn.
    harness::MouseMove(hwnd, CPoint(250, 330));
    EXPECT_TRUE(shows(kBlack, 149, 225, 152, 230));
    EXPECT_FALSE(shows(kWhite, 265, 330, 280, 340));
}

TEST_F(ImageWndOverlays, AMoveWhileMeasuringKeepsTheFrameUnlessARulerFollows) {
    Open(1000, 500, 254, 254, 500, 400);  // fitted at 0.5, the image from y = 75
    ASSERT_TRUE(Set().AddPoint(C2DVector(100, 100)));
    const HWND hwnd = m_wnd->GetSafeHwnd();
    const COLORREF mark = RGB(1, 2, 3);
    m_wnd->GetFrameDC().SetPixel(10, 100, mark);
    harness::MouseMove(hwnd, CPoint(250, 125));
    EXPECT_EQ(Frame(*m_wnd, 10, 100), mark) << "the frame stays";
    EXPECT_EQ(harness::WindowPixel(hwnd, 150, 125), kBlack) << "the rubber band follows";
    EXPECT_EQ(harness::WindowPixel(hwnd, 10, 100), mark) << "the screen shows the frame kept";
    // A ruler at the pointer is part of the frame: the move renders it anew.
    m_wnd->ToggleAddingRuler();
    m_wnd->GetFrameDC().SetPixel(10, 100, mark);
    harness::MouseMove(hwnd, CPoint(260, 130));
    EXPECT_EQ(Frame(*m_wnd, 10, 100), kGrey);
}

TEST_F(ImageWndOverlays, RulerTicksAndLabel) {
    Open(1000, 500, 72, 72, 1000, 500);  // zoom 1, image centre at (500, 250)
    Record().SetRulers({Ruler(100, 10, false, -300, 0), Ruler(105, 10, false, 0, 0)});
    ShowRulersOverlay();
    // Ticks reach up from the main line: 5 pixels, 8 at the fifth, 10 at the tenth.
    struct Tick {
        int x;
        int length;
    };
    // The tick at the end of the 100-pixel ruler falls on its 15-pixel cap;
    // the 105-pixel ruler's tenth tick lies inside the body.
    for (const Tick& t : {Tick{210, 5}, Tick{240, 5}, Tick{250, 8}, Tick{300, 15}, Tick{510, 5},
                          Tick{550, 8}, Tick{600, 10}, Tick{605, 15}}) {
        EXPECT_EQ(Frame(*m_wnd, t.x, 250 - (t.length - 1)), kRed) << t.x;
        EXPECT_EQ(Frame(*m_wnd, t.x, 250 - t.length), kGrey) << t.x;
    }
    EXPECT_EQ(Frame(*m_wnd, 205, 249), kGrey);  // no tick between
    EXPECT_TRUE(FrameShowsText(*m_wnd, 250, 251, "100.000pixel"));
    EXPECT_TRUE(FrameShowsText(*m_wnd, 552, 251, "105.000pixel"));
}

TEST_F(ImageWndOverlays, RulerReachingIntoTheViewKeepsItsTicksAtTheEdge) {
    Open(1000, 500, 72, 72, 1000, 500);                    // zoom 1, image centre at (500, 250)
    Record().SetRulers({Ruler(100, 10, false, -550, 0)});  // anchor at x = -50
    ShowRulersOverlay();
    // The fifth tick (8 long) falls on column 0, the sixth on 10, the cap on 50.
    EXPECT_EQ(Frame(*m_wnd, 0, 243), kRed);
    EXPECT_EQ(Frame(*m_wnd, 0, 242), kGrey);
    EXPECT_EQ(Frame(*m_wnd, 10, 246), kRed);
    EXPECT_EQ(Frame(*m_wnd, 10, 245), kGrey);
    EXPECT_EQ(Frame(*m_wnd, 40, 246), kRed);
    EXPECT_EQ(Frame(*m_wnd, 40, 245), kGrey);
    EXPECT_EQ(Frame(*m_wnd, 50, 236), kRed);
}

TEST_F(ImageWndOverlays, RulersOffTheImageOrTooShortAreNotDrawn) {
    Open(1000, 500, 72, 72, 500, 400);  // fitted at 0.5: image (0, 75)-(500, 325)
    struct Case {
        RulerEntry ruler;
        bool drawn;
    };
    // Centre-relative anchors: client = (250, 200) + 0.5 × anchor. The image's
    // first row (client y 75) counts as outside.
    const Case cases[] = {
        {Ruler(100, 10, false, -300, -260), false},  // body wholly above: y 55 to 70
        {Ruler(100, 10, false, -300, -250), false},  // anchor on the first row
        {Ruler(100, 10, false, -300, -248), true},   // anchor on the second row
        {Ruler(2, 1, false, -300, -100), false},     // 1 pixel long on the screen
        {Ruler(100, 10, true, -200, -360), false},   // vertical, y 20 to 70
        {Ruler(100, 10, true, -200, -348), true},    // its lower end reaches y 76
    };
    for (const Case& c : cases) {
        Record().SetRulers({c.ruler});
        ShowRulersOverlay();
        EXPECT_EQ(CountPixels(*m_wnd, kRed) > 0, c.drawn) << c.ruler.m_dY;
    }
    // A selected ruler is white.
    RulerEntry selected = Ruler(100, 10, false, -300, 0);
    selected.m_bSelected = true;
    Record().SetRulers({selected});
    m_wnd->Render();
    EXPECT_EQ(Frame(*m_wnd, 125, 200), kWhite);
    EXPECT_EQ(CountPixels(*m_wnd, kRed), 0);
}

TEST_F(ImageWndOverlays, RulerWithTicksBelowAPixelIsAPlainFrame) {
    Open(1000, 500, 72, 72, 1000, 500);
    Record().SetRulers({Ruler(100, 0.5, false, 0, 0)});
    ShowRulersOverlay();
    EXPECT_EQ(Frame(*m_wnd, 550, 250), kRed);  // main line
    EXPECT_EQ(Frame(*m_wnd, 550, 249), kGrey);
    EXPECT_EQ(Frame(*m_wnd, 550, 235), kRed);  // top side
}

struct GridCase {
    int unit;
    double spacing;
    int scale;
    int dpi;
    double zoom;
    int step;  // expected client pixels between lines; 0: no grid
};

class GridSpacing : public ImageWndOverlays, public testing::WithParamInterface<GridCase> {};

TEST_P(GridSpacing, LinesThroughTheOriginCoverTheImageOnly) {
    const GridCase& c = GetParam();
    // 200 × 100 in a 500 × 400 view; the image centre sits at (250, 200).
    Open(200, 100, c.dpi, c.dpi, 500, 400, "white");
    ASSERT_TRUE(Record().SetScale(c.scale));
    View(c.zoom);
    ShowGridOverlay();
    m_wnd->ApplyGridSettings(c.spacing, c.unit, 0);
    if (c.step == 0) {
        EXPECT_EQ(CountPixels(*m_wnd, kGridGrey), 0);
        return;
    }
    const int left = 250 - 100 * c.zoom;
    const int right = 250 + 100 * c.zoom;
    const int top = 200 - 50 * c.zoom;
    // Vertical lines at the origin and every step either way, inside the image.
    for (int x = 250; x >= left; x -= c.step)
        EXPECT_EQ(Frame(*m_wnd, x, top + 3), kGridGrey) << x;
    for (int x = 250 + c.step; x <= right - 1; x += c.step)
        EXPECT_EQ(Frame(*m_wnd, x, top + 3), kGridGrey) << x;
    EXPECT_EQ(Frame(*m_wnd, 251, top + 3), kWhite);
    EXPECT_EQ(Frame(*m_wnd, 250 + c.step - 1, top + 3), kWhite);
    // Horizontal lines through the origin and every step up and down.
    for (int y = 200; y >= top; y -= c.step)
        EXPECT_EQ(Frame(*m_wnd, 251, y), kGridGrey) << y;
    EXPECT_EQ(Frame(*m_wnd, 251, 200 + c.step), kGridGrey);
    EXPECT_EQ(Frame(*m_wnd, 251, 201), kWhite);
    // Nothing outside the image.
    EXPECT_EQ(Frame(*m_wnd, left + 1, 200), kGridGrey);
    EXPECT_EQ(Frame(*m_wnd, left - 1, 200), kBlack);
    EXPECT_EQ(Frame(*m_wnd, 250, top - 1), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Units, GridSpacing,
                         testing::Values(GridCase{UNIT_PIXEL, 50, 1, 72, 2.0, 100},
                                         GridCase{UNIT_PIXEL, 0.5, 1, 72, 2.0, 0},
                                         GridCase{UNIT_MM, 10, 10, 254, 1.0, 10},
                                         GridCase{UNIT_PIXEL, 0, 1, 72, 1.0, 0}));

TEST_F(ImageWndOverlays, GridFollowsItsOrigin) {
    Open(200, 100, 72, 72, 500, 400, "white");
    View(2.0);
    m_wnd->SetGridOrigin(CPoint(-30, 10));  // client (190, 220) at zoom 2
    ShowGridOverlay();
    m_wnd->ApplyGridSettings(50, UNIT_PIXEL, 0);
    EXPECT_EQ(m_wnd->GetGridOriginScreen(), CPoint(190, 220));
    EXPECT_EQ(Frame(*m_wnd, 190, 150), kGridGrey);
    EXPECT_EQ(Frame(*m_wnd, 290, 150), kGridGrey);
    EXPECT_EQ(Frame(*m_wnd, 250, 150), kWhite);
    EXPECT_EQ(Frame(*m_wnd, 300, 220), kGridGrey);
    EXPECT_EQ(Frame(*m_wnd, 300, 120), kGridGrey);
}

TEST_F(ImageWndOverlays, CommentIsWrittenFromItsLastLineUpward) {
    Open(500, 400, 72, 72, 500, 400);  // fitted at 1: the image covers the view
    struct Case {
        const char* comment;
        int firstLineY;  // where "A" is written; the later lines 20 pixels lower each
    };
    for (const Case& c : {Case{"A\r\nB\r\nC", 320}, Case{"A\r\nB\r\nC\r\n", 300}}) {
        Record().SetComment(c.comment);
        ShowCommentOverlay();
        EXPECT_TRUE(FrameShowsText(*m_wnd, 20, c.firstLineY, "A")) << c.comment;
        EXPECT_TRUE(FrameShowsText(*m_wnd, 20, c.firstLineY + 20, "B")) << c.comment;
        EXPECT_TRUE(FrameShowsText(*m_wnd, 20, c.firstLineY + 40, "C")) << c.comment;
    }
    EXPECT_EQ(Frame(*m_wnd, 22, 362), kGrey) << "the empty last line writes nothing";
}

}  // namespace
