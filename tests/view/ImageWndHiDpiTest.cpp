// The image window and the loupe on a screen with more device pixels than
// client pixels. CTest runs this program with QT_SCALE_FACTOR set (2, and
// 1.5 for a ratio that does not divide pixels evenly); each test reads the
// ratio from the window and checks the frame's device pixels against the
// client pixels that every coordinate of the window stays in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ClientDC.h"
#include "platform/DeviceScale.h"
#include "platform/Keys.h"
#include "platform/Pen.h"
#include "platform/PixelBuffer.h"
#include "tests/panel/PanelFixture.h"
#include "view/LoupeWnd.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMark = RGB(0, 160, 0);

COLORREF ToColor(std::uint32_t argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The device pixels of a device context's frame.
struct DeviceFrame {
    PixelBuffer pixels;
    explicit DeviceFrame(CDC& dc) { EXPECT_TRUE(GetDCPixelBuffer(dc.GetSafeHdc(), pixels)); }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) {
            ADD_FAILURE() << "no device pixel at " << x << ", " << y;
            return CLR_INVALID;
        }
        return ToColor(pixels.Row(y)[x]);
    }
};

// The device rows of column x, from top to bottom, that show colour.
std::vector<int> RowsOf(const DeviceFrame& frame, int x, COLORREF colour, int top, int bottom) {
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        if (frame.At(x, y) == colour)
            rows.push_back(y);
    return rows;
}

// The lengths of the runs of equal colour along a row of device pixels.
std::vector<int> RunsAlongRow(const DeviceFrame& frame, int y, int left, int right) {
    std::vector<int> runs;
    for (int x = left; x < right; ++x) {
        if (x == left || frame.At(x, y) != frame.At(x - 1, y))
            runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

class ImageWndHiDpi : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        const char* factor = std::getenv("QT_SCALE_FACTOR");
        ASSERT_NE(factor, nullptr) << "run with QT_SCALE_FACTOR set, as CTest does";
        m_expectedRatio = std::atof(factor);
        ASSERT_GT(m_expectedRatio, 1.0);
    }
    // A picture made by ImageMagick from its arguments (after the size), as
    // an uncompressed true-colour TIFF at 254 dots per inch.
    std::string Make(const std::string& name, int w, int h, const std::string& drawing) {
        const std::string path = m_folder / name;
        const std::string command = "convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                                    " " + drawing +
                                    " -type TrueColor -units PixelsPerInch -density 254 "
                                    "-compress None '" +
                                    path + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    // Opens a picture in a view of viewW × viewH client pixels and checks
    // that the window's screen has the ratio asked for.
    void OpenAt(const std::string& path, int viewW, int viewH) {
        m_wnd = Open(path, viewW, viewH);
        ASSERT_NE(m_wnd, nullptr);
        m_hwnd = m_wnd->GetSafeHwnd();
        CClientDC dc(m_wnd);
        m_ratio = dc.GetDeviceRatio();
        ASSERT_DOUBLE_EQ(m_ratio, m_expectedRatio) << "the screen does not have the scale factor";
    }
    int Device(int client) const { return ToDevicePixels(client, m_ratio); }
    bool IntegerRatio() const { return m_ratio == std::floor(m_ratio); }
    CPoint At(double ix, double iy) { return viewtest::ClientPointOf(*m_wnd, ix, iy); }
    void AddLine(C2DVector a, C2DVector b) {
        CMeasurementSet& set = m_wnd->GetRecord()->GetMeasurementSet();
        ASSERT_TRUE(set.AddPoint(a));
        ASSERT_TRUE(set.AddPoint(b));
        ASSERT_TRUE(set.CommitPendingLine());
    }

    double m_expectedRatio = 0.0;
    double m_ratio = 0.0;
    CImageWnd* m_wnd = nullptr;
    HWND m_hwnd = nullptr;
};

// An odd view size: at 1.5 its last client pixel ends halfway into a device
// pixel, which the frame must still cover.
TEST_F(ImageWndHiDpi, FrameHoldsTheViewInDevicePixelsWithoutSeams) {
    OpenAt(Make("grey.tif", 301, 201, "xc:'rgb(128,128,128)'"), 301, 201);
    ASSERT_DOUBLE_EQ(m_wnd->GetZoom(), 1.0);
    const DeviceFrame frame(m_wnd->GetFrameDC());
    EXPECT_EQ(frame.pixels.width, static_cast<int>(std::ceil(301 * m_ratio)));
    EXPECT_EQ(frame.pixels.height, static_cast<int>(std::ceil(201 * m_ratio)));
    EXPECT_DOUBLE_EQ(frame.pixels.ratio, m_ratio);
    int notImage = 0;
    for (int y = 0; y < frame.pixels.height; ++y)
        for (int x = 0; x < frame.pixels.width; ++x)
            notImage += frame.At(x, y) != RGB(128, 128, 128);
    EXPECT_EQ(notImage, 0) << "device pixels the image left uncovered";
}

// A checkerboard of single pixels: each image pixel stays one sharp block
// of device pixels, never blurred into its neighbours.
TEST_F(ImageWndHiDpi, ImageAtZoomOneShowsEachPixelAsASharpBlock) {
    OpenAt(Make("checker.tif", 64, 48, "xc: -fx '(i+j)%2'"), 64, 48);
    ASSERT_DOUBLE_EQ(m_wnd->GetZoom(), 1.0);
    const DeviceFrame frame(m_wnd->GetFrameDC());
    const int lo = static_cast<int>(std::floor(m_ratio));
    const int hi = static_cast<int>(std::ceil(m_ratio));
    for (int y : {0, Device(17), Device(47)}) {
        const std::vector<int> runs = RunsAlongRow(frame, y, 0, Device(64));
        ASSERT_EQ(runs.size(), 64u) << "row " << y;
        for (int run : runs)
            EXPECT_TRUE(run == lo || run == hi) << "a run of " << run << " in row " << y;
    }
    for (int y = 0; y < frame.pixels.height; ++y)
        for (int x = 0; x < frame.pixels.width; ++x) {
            const COLORREF c = frame.At(x, y);
            ASSERT_TRUE(c == kBlack || c == kWhite) << "blurred at " << x << ", " << y;
        }
    if (IntegerRatio()) {
        // Image pixel (i, j) covers exactly the device pixels of its client pixel.
        for (int j = 0; j < 48; ++j)
            for (int i = 0; i < 64; ++i)
                for (int k = 0; k < lo * lo; ++k)
                    ASSERT_EQ(frame.At(Device(i) + k % lo, Device(j) + k / lo),
                              (i + j) % 2 ? kWhite : kBlack)
                        << i << ", " << j;
    }
}

// At zoom 1 ÷ ratio one image pixel falls on one device pixel: the screen
// shows the whole detail that a frame of client pixels would average away.
TEST_F(ImageWndHiDpi, ImageShrunkToTheDeviceResolutionKeepsEveryPixel) {
    OpenAt(Make("checker.tif", 128, 96, "xc: -fx '(i+j)%2'"), 200, 150);
    if (!IntegerRatio())
        GTEST_SKIP() << "one image pixel per device pixel needs a whole ratio";
    m_wnd->SetView(1.0 / m_ratio, 0.0, 0.0);
    CRect dst;
    CRect src;
    ASSERT_TRUE(m_wnd->ComputeDrawRects(dst, src));
    ASSERT_EQ(src, CRect(0, 0, 128, 96));
    const DeviceFrame frame(m_wnd->GetFrameDC());
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(frame.At(Device(dst.left) + i, Device(dst.top) + j),
                      (i + j) % 2 ? kWhite : kBlack)
                << i << ", " << j;
}

// A one-pixel line stays as heavy as a client pixel, on the device pixels
// of the client pixels it covers, and a sloped one steps by device pixels.
TEST_F(ImageWndHiDpi, DistanceLinesLieOnTheDevicePixelsOfTheirClientPixels) {
    OpenAt(Picture("white.tif", 400, 300), 400, 300);
    ASSERT_DOUBLE_EQ(m_wnd->GetZoom(), 1.0);
    AddLine({100, 150}, {300, 150});  // horizontal, client y = 150
    AddLine({50, 40}, {50, 260});     // vertical, client x = 50
    AddLine({100, 20}, {300, 120});   // sloped, half a pixel down per pixel
    m_wnd->Render();
    const DeviceFrame frame(m_wnd->GetFrameDC());
    const CPoint h = At(100, 150);
    ASSERT_EQ(h, CPoint(100, 150));
    const int height = Device(151) - Device(150);
    for (int x : {Device(150), Device(200) + 1, Device(250)}) {
        std::vector<int> expected;
        for (int k = 0; k < height; ++k)
            expected.push_back(Device(150) + k);
        EXPECT_EQ(RowsOf(frame, x, kRed, Device(140), Device(160)), expected) << "column " << x;
    }
    const int width = Device(51) - Device(50);
    for (int y : {Device(100), Device(200) + 1}) {
        for (int x = Device(45); x < Device(55); ++x) {
            const bool onLine = x >= Device(50) && x < Device(50) + width;
            EXPECT_EQ(frame.At(x, y) == kRed, onLine) << x << ", " << y;
        }
    }
    // The sloped line from device (D(100), D(20)) to (D(300), D(120)): each
    // device column holds the exact position rounded half up, as thick as a
    // client pixel.
    const int x0 = Device(100), y0 = Device(20), dx = Device(300) - x0, dy = Device(120) - y0;
    const int thickness = Device(21) - Device(20);
    for (int x = Device(150); x < Device(160); ++x) {
        const int top = y0 + static_cast<int>(std::floor((2.0 * (x - x0) * dy + dx) / (2.0 * dx)));
        std::vector<int> expected;
        for (int k = 0; k < thickness; ++k)
            expected.push_back(top + k);
        EXPECT_EQ(RowsOf(frame, x, kRed, Device(30), Device(80)), expected) << "column " << x;
    }
}

// Level and plumb lines in either direction, as the grid and the rulers
// draw them: exactly the device pixels of the client pixels that the line
// covers at ratio 1, its first point and not its last.
TEST_F(ImageWndHiDpi, StraightLinesCoverTheDevicePixelsOfTheirClientPixels) {
    OpenAt(Picture("white.tif", 100, 100), 100, 100);
    struct Case {
        CPoint from, to;
        CRect covered;  // client pixels
    };
    const Case cases[] = {{{10, 20}, {30, 20}, {10, 20, 30, 21}},
                          {{30, 20}, {10, 20}, {11, 20, 31, 21}},
                          {{40, 5}, {40, 25}, {40, 5, 41, 25}},
                          {{40, 25}, {40, 5}, {40, 6, 41, 26}},
                          {{50, 50}, {50, 50}, {0, 0, 0, 0}}};
    CClientDC windowDC(m_wnd);
    for (const Case& c : cases) {
        CDC dc;
        CBitmap bitmap;
        ASSERT_TRUE(dc.CreateCompatibleDC(&windowDC));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&windowDC, 64, 64));
        CBitmap* previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 64, 64), kWhite);
        CPen pen(PS_SOLID, 1, kRed);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        const DeviceFrame frame(dc);
        const CRect device(Device(c.covered.left), Device(c.covered.top), Device(c.covered.right),
                           Device(c.covered.bottom));
        for (int y = 0; y < frame.pixels.height; ++y)
            for (int x = 0; x < frame.pixels.width; ++x)
                ASSERT_EQ(frame.At(x, y) == kRed, device.PtInRect(CPoint(x, y)))
                    << "from " << c.from.x << ", " << c.from.y << " to " << c.to.x << ", " << c.to.y
                    << ": device pixel " << x << ", " << y;
        dc.SelectObject(oldPen);
        dc.SelectObject(previous);
    }
}

// Pointer positions are client pixels: the same image point, status text
// and measured line as on a screen of ratio 1, whatever the zoom.
TEST_F(ImageWndHiDpi, PointerMapsToTheSameImagePointAsAtRatioOne) {
    OpenAt(Picture("white.tif", 400, 300), 400, 300);
    struct Case {
        double zoom;
        CPoint client;
        const char* status;
    };
    // Zoom 2 about the view centre shows image x from 100, y from 75.
    for (const Case& c :
         {Case{1.0, {123, 77}, "座標：X=123 Y=77"}, Case{2.0, {123, 77}, "座標：X=161 Y=113"}}) {
        m_wnd->SetView(c.zoom, 0.0, 0.0);
        harness::MouseMove(m_hwnd, c.client);
        EXPECT_EQ(harness::StatusText(m_hwnd, 0), CString(c.status)) << c.zoom;
    }
    m_wnd->SetView(1.0, 0.0, 0.0);
    harness::TypeKey(m_hwnd, VK_F8);
    ASSERT_TRUE(m_panel->IsMeasureMode());
    harness::Click(m_hwnd, CPoint(40, 60));
    harness::Click(m_hwnd, CPoint(240, 60));
    harness::TypeKey(m_hwnd, VK_RETURN);
    const auto& lines = m_wnd->GetRecord()->GetMeasurementSet().GetLines();
    ASSERT_EQ(lines.size(), 1u);
    C2DLineSegment segment;
    double length = 0.0;
    lines.begin()->second.GetSegment(segment, length);
    C2DCoordinate from;
    C2DCoordinate to;
    segment.GetEndPoints(from, to);
    EXPECT_DOUBLE_EQ(from.x, 40.0);
    EXPECT_DOUBLE_EQ(from.y, 60.0);
    EXPECT_DOUBLE_EQ(to.x, 240.0);
    EXPECT_DOUBLE_EQ(length, 20.0);  // 200 pixels at 254 dots per inch
}

// Labels and the comment are drawn with glyphs of device resolution: an
// enlarged frame of client pixels would show only whole blocks.
TEST_F(ImageWndHiDpi, TextIsDrawnAtDeviceResolution) {
    OpenAt(Picture("white.tif", 400, 300), 400, 300);
    if (!IntegerRatio())
        GTEST_SKIP() << "whole blocks exist only at a whole ratio";
    m_wnd->GetRecord()->SetComment("Mensora 計測 0.125");
    m_wnd->ToggleComment();
    const DeviceFrame frame(m_wnd->GetFrameDC());
    const int n = static_cast<int>(m_ratio);
    int split = 0;  // blocks of one client pixel whose device pixels differ
    for (int y = 300 - 40; y < 300 - 40 + 14; ++y)
        for (int x = 20; x < 140; ++x) {
            const COLORREF first = frame.At(Device(x), Device(y));
            for (int k = 1; k < n * n; ++k)
                if (frame.At(Device(x) + k % n, Device(y) + k / n) != first) {
                    ++split;
                    break;
                }
        }
    EXPECT_GT(split, 20);
}

// On the screen the frame lies one device pixel to one, and the measurement
// in progress, drawn there directly, is as heavy as a client pixel.
TEST_F(ImageWndHiDpi, PaintedWindowShowsTheFrameOneToOneAndTheRubberBandUnbroken) {
    OpenAt(Picture("white.tif", 400, 300), 400, 300);
    AddLine({100, 20}, {300, 120});
    m_wnd->Render();
    harness::TypeKey(m_hwnd, VK_F8);
    ASSERT_TRUE(m_panel->IsMeasureMode());
    harness::Click(m_hwnd, CPoint(50, 200));
    ASSERT_EQ(m_wnd->GetRecord()->GetMeasurementSet().GetPointCount(), 1);
    harness::MouseMove(m_hwnd, CPoint(350, 200));
    const DeviceFrame frame(m_wnd->GetFrameDC());
    auto screen = [&](int x, int y) { return harness::WindowPixel(m_hwnd, x, y); };
    // Where the sloped line crosses: each device pixel differs from its neighbours.
    for (int x = Device(150); x < Device(154); ++x)
        for (int y = Device(42); y < Device(50); ++y)
            ASSERT_EQ(screen(x, y), frame.At(x, y)) << x << ", " << y;
    for (int x = Device(150); x < Device(250); x += 37) {
        for (int y = Device(199); y < Device(202); ++y) {
            const bool onBand = y >= Device(200) && y < Device(201);
            EXPECT_EQ(screen(x, y) == kBlack, onBand) << x << ", " << y;
        }
    }
}

// The loupe's frame, too, has the device pixels of its 160 × 160 client
// pixels and shows the image under the pointer at that resolution.
TEST_F(ImageWndHiDpi, LoupeRendersAtDeviceResolution) {
    // A white 1000 × 500 picture with a green 4 × 4 mark at (300, 200).
    OpenAt(Make("marked.tif", 1000, 500,
                "xc:white -fill 'rgb(0,160,0)' -draw 'rectangle 300,200 303,203'"),
           400, 300);
    m_wnd->ActivateImageWindow();
    harness::MouseMove(m_hwnd, At(301, 201));
    harness::PressKey(m_hwnd, VK_SHIFT, harness::kShift);
    CLoupeWnd* loupe = m_wnd->GetLoupe();
    ASSERT_NE(loupe, nullptr);
    const DeviceFrame frame(loupe->GetFrameDC());
    EXPECT_EQ(frame.pixels.width, Device(160));
    EXPECT_EQ(frame.pixels.height, Device(160));
    EXPECT_EQ(frame.At(Device(80), Device(80)), kMark);
    // The mark, four image pixels at the loupe's zoom, spans that many
    // device pixels (give or take the one its edges round to), edged sharply.
    const double span = 4 * loupe->GetZoom() * m_ratio;
    int green = 0;
    for (int x = 0; x < frame.pixels.width; ++x) {
        const COLORREF c = frame.At(x, Device(80));
        EXPECT_TRUE(c == kMark || c == kWhite) << "blurred at " << x;
        green += c == kMark;
    }
    EXPECT_NEAR(green, span, 1.0);
    harness::ReleaseKey(m_hwnd, VK_SHIFT);
}

}  // namespace
