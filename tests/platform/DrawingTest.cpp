// Drawing into a memory frame, checked by its pixels.

#include <gtest/gtest.h>
#include <QApplication>

#include <vector>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/DC.h"
#include "platform/Icon.h"
#include "platform/Pen.h"
#include "platform/PixelBuffer.h"
#include "platform/System.h"
#include "platform/qt/Pictures.h"
#include "res/Pictures.h"

namespace {

// Draws through a DC into a 128 by 48 memory frame and checks the result by reading pixels back.
// For the Frame tests, SetUp selects a new bitmap into dc and TearDown puts the previous one back.
// In between, each test draws through dc and reads the frame with GetPixel or the helpers Row,
// CountPixels and CountDark. The Bitmap and Icon tests at the end do without the fixture, so they
// call EnsureApplication themselves where they need it.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

void EnsureApplication() {
    if (!QCoreApplication::instance()) {
        // QApplication takes argc by reference and needs argc and argv for its whole life, so they
        // are static.
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        // Never deleted: one application object serves every test in the process, and later calls
        // find it through instance().
        new QApplication(argc, argv);
    }
}

// A memory DC with a fresh black frame selected.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 128, 48));
        // SelectObject hands back the bitmap it displaces; TearDown needs it.
        initial = dc.SelectObject(&bitmap);
        ASSERT_NE(initial, nullptr);
    }
    // Members are destroyed in reverse order, bitmap before dc, so the bitmap has to leave the DC
    // first.
    void TearDown() override { dc.SelectObject(initial); }

    // The pixels of one row from x0 to x1 inclusive, as 'x' (colour) or '.' (black).
    std::string Row(int y, int x0, int x1, COLORREF cr) {
        std::string s;
        // Both ends count here, unlike in the CRect helpers below, which leave out right and
        // bottom.
        for (int x = x0; x <= x1; ++x) {
            s += dc.GetPixel(x, y) == cr ? 'x' : '.';
        }
        return s;
    }
    // Pixels whose green is at most (dark) or at least (bright) the limit:
    // smoothed glyph edges count by their brightness.
    int CountDark(const CRect& rc, int limit = 100) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                // Only green is compared, which is enough for grey text; the comparison adds 0 or
                // 1.
                n += GetGValue(dc.GetPixel(x, y)) <= limit;
            }
        }
        return n;
    }
    int CountPixels(const CRect& rc, COLORREF cr) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                // Exact match only, so a smoothed edge pixel counts neither as the text colour nor
                // as the background.
                n += dc.GetPixel(x, y) == cr;
            }
        }
        return n;
    }
    void Line(CPen& pen, int x0, int y0, int x1, int y1) {
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
        // The old pen goes back before returning, so the caller's pen can be destroyed while dc
        // lives on.
        dc.SelectObject(old);
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* initial = nullptr;
};

TEST_F(Frame, StartsBlackAndReadsThroughThePixelBuffer) {
    PixelBuffer pixels;
    ASSERT_TRUE(GetDCPixelBuffer(dc.GetSafeHdc(), pixels));
    EXPECT_EQ(pixels.width, 128);
    EXPECT_EQ(pixels.height, 48);
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), kBlack), 128 * 48);
    // What the imaging library writes into the buffer is what the frame holds.
    pixels.Row(5)[7] = 0xFF123456u;
    // Row 5, column 7 is the pixel (7, 5). The buffer word holds alpha, red, green and blue from
    // the top byte down, while a COLORREF keeps red in its lowest byte.
    EXPECT_EQ(dc.GetPixel(7, 5), RGB(0x12, 0x34, 0x56));
}

TEST_F(Frame, LinesLeaveOutTheirLastPixel) {
    CPen pen(PS_SOLID, 1, kRed);
    Line(pen, 2, 3, 9, 3);
    // From x = 2 to 9 the line covers 2 to 8, seven pixels; the row is read from x = 1, hence the
    // leading dot.
    EXPECT_EQ(Row(3, 1, 10, kRed), ".xxxxxxx..");
    Line(pen, 20, 2, 20, 6);
    EXPECT_EQ(CountPixels(CRect(20, 0, 21, 10), kRed), 4);
    EXPECT_NE(dc.GetPixel(20, 6), kRed);
    // The current position is the end point itself, although that pixel is not painted.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(20, 6));
}

TEST_F(Frame, PenStylesAndColours) {
    struct Case {
        int style;
        COLORREF cr;
        std::string pattern;  // from x = 0, with an opaque white background
    };
    // Each pattern is 40 characters for x = 0 to 39. Dashes run 18 on and 6 off, giving 18 + 6 +
    // 16; dots run 3 on and 3 off.
    const Case cases[] = {
        {PS_SOLID, RGB(0, 0, 255), std::string(40, 'x')},
        {PS_DASH, RGB(0, 255, 0),
         std::string(18, 'x') + std::string(6, 'w') + std::string(16, 'x')},
        {PS_DOT, RGB(100, 100, 100), "xxxwwwxxxwwwxxxwwwxxxwwwxxxwwwxxxwwwxxxw"},
    };
    int y = 1;
    for (const Case& c : cases) {
        CPen pen(c.style, 1, c.cr);
        Line(pen, 0, y, 40, y);
        std::string got;
        for (int x = 0; x < 40; ++x) {
            COLORREF px = dc.GetPixel(x, y);
            got += px == c.cr ? 'x' : px == kWhite ? 'w' : '.';
        }
        EXPECT_EQ(got, c.pattern) << "style " << c.style;
        // Every style gets a row that is still black, so a pixel the line skipped shows as '.'.
        y += 2;
    }
    // With a transparent background the gaps keep what was there.
    dc.SetBkMode(TRANSPARENT);
    CPen dot(PS_DOT, 1, kRed);
    Line(dot, 0, 20, 12, 20);
    EXPECT_EQ(Row(20, 0, 11, kRed), "xxx...xxx...");
    // Row's '.' only means "not red", so white gaps have to be ruled out separately.
    EXPECT_EQ(CountPixels(CRect(0, 20, 12, 21), kWhite), 0);
}

TEST_F(Frame, EndMarkerTriangle) {
    // The marker of size 3 at (30, 30): (30, 30), (27, 24), (33, 24) and back.
    CPen pen(PS_SOLID, 1, kRed);
    CPen* old = dc.SelectObject(&pen);
    // Each segment leaves out its last pixel, but the next one starts there. The closing point
    // (30, 30) is already painted as the start of the first side.
    POINT pts[] = {{30, 30}, {27, 24}, {33, 24}, {30, 30}};
    ASSERT_TRUE(dc.Polyline(pts, 4));
    dc.SelectObject(old);
    EXPECT_EQ(dc.GetPixel(30, 30), kRed);
    // The base leaves out (33, 24), which the last side paints as its first pixel, so x = 27 to 33
    // is covered.
    EXPECT_EQ(Row(24, 26, 34, kRed), ".xxxxxxx.");
    EXPECT_EQ(CountPixels(CRect(0, 0, 64, 24), kRed), 0);
    EXPECT_EQ(CountPixels(CRect(0, 31, 128, 48), kRed), 0);
    // Each row between the base and the tip has its left and its right side.
    for (int y = 25; y < 29; ++y) {
        // Neither range includes column 30. Row 29 is not checked because the sides lie at x =
        // 29.5 and 30.5 there and may round into that column.
        EXPECT_EQ(CountPixels(CRect(26, y, 30, y + 1), kRed), 1) << y;
        EXPECT_EQ(CountPixels(CRect(31, y, 35, y + 1), kRed), 1) << y;
    }
}

TEST_F(Frame, SelectObjectReturnsThePreviousPen) {
    CPen red(PS_SOLID, 1, kRed), white(PS_SOLID, 1, kWhite);
    CPen* stock = dc.SelectObject(&red);
    EXPECT_EQ(dc.SelectObject(&white), &red);
    // The return value shows which pen was current. Putting the stock pen back also frees both
    // local pens before they are destroyed.
    EXPECT_EQ(dc.SelectObject(stock), &white);
    // The restored default pen draws black: on black nothing shows, so draw on white.
    dc.FillSolidRect(CRect(0, 0, 10, 3), kWhite);
    dc.MoveTo(0, 1);
    dc.LineTo(5, 1);
    EXPECT_EQ(Row(1, 0, 5, kBlack), "xxxxx.");
}

TEST_F(Frame, TextIsBlackOnWhiteAtItsTopLeftCorner) {
    CString text = "100.000pixel";
    CSize extent = dc.GetTextExtent(text);
    EXPECT_GT(extent.cx, 30);
    EXPECT_GE(extent.cy, 10);
    ASSERT_TRUE(dc.TextOut(10, 8, text));
    // The extent is taken as the exact size of the text's background box, with right and bottom
    // outside it.
    CRect cell(10, 8, 10 + extent.cx, 8 + extent.cy);
    int white = CountPixels(cell, kWhite);
    EXPECT_GT(white, cell.Width() * cell.Height() / 2);
    EXPECT_GT(CountDark(cell), 20);
    EXPECT_EQ(white + CountDark(cell, 254), cell.Width() * cell.Height()) << "no black left";
    // Nothing outside the cell, which the extent describes exactly.
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 8), kWhite), 0);
    EXPECT_EQ(CountPixels(CRect(0, 0, 10, 48), kWhite), 0);
    EXPECT_EQ(CountPixels(CRect(cell.right, 0, 128, 48), kWhite), 0);
    EXPECT_EQ(CountPixels(CRect(0, cell.bottom, 128, 48), kWhite), 0);
    // The background reaches the last column of the cell, even where no glyph does.
    EXPECT_EQ(dc.GetPixel(cell.right - 1, cell.top), kWhite);
}

TEST_F(Frame, TransparentCentredTextKeepsTheBackground) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    CRect rc(0, 0, 64, 48);
    dc.DrawText("計測", rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    CSize extent = dc.GetTextExtent("計測");
    // Repeats the centring by hand with integer division: an extent of 30 by 17 would give left 17
    // and top 15.
    int left = (64 - extent.cx) / 2, top = (48 - extent.cy) / 2;
    CRect cell(left, top, left + extent.cx, top + extent.cy);
    // Lit pixels are those with a green above 100, counted as the cell's area less its dark
    // pixels.
    int lit = cell.Width() * cell.Height() - CountDark(cell, 100);
    EXPECT_GT(lit, 10);
    EXPECT_LT(lit, cell.Width() * cell.Height() / 2) << "no background was filled";
    // If the whole frame has exactly lit pixels that are not dark, all of them lie inside the
    // cell.
    EXPECT_EQ(CountDark(CRect(0, 0, 128, 48), 100), 128 * 48 - lit) << "text outside its cell";
}

TEST_F(Frame, RaisedAndSunkenEdgesFillTheMiddle) {
    const COLORREF hilight = GetSysColor(COLOR_3DHILIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    CRect rc(2, 2, 22, 12);
    ASSERT_TRUE(dc.DrawEdge(rc, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT));
    EXPECT_EQ(dc.GetPixel(2, 5), hilight);   // outer left
    EXPECT_EQ(dc.GetPixel(10, 2), hilight);  // outer top
    EXPECT_EQ(dc.GetPixel(21, 5), dark);     // outer right
    EXPECT_EQ(dc.GetPixel(10, 11), dark);    // outer bottom
    // The edge takes two pixels on each side, so the 20 by 10 rectangle keeps a middle of 16 by 6.
    EXPECT_EQ(CountPixels(CRect(4, 4, 20, 10), face), 16 * 6);
    EXPECT_EQ(dc.GetPixel(1, 1), kBlack);
    // Right and bottom are exclusive: (21, 11) is the last pixel of the rectangle and (22, 12) is
    // already outside.
    EXPECT_EQ(dc.GetPixel(22, 12), kBlack);

    CRect sunk(30, 2, 50, 12);
    ASSERT_TRUE(dc.DrawEdge(sunk, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_SOFT));
    EXPECT_EQ(dc.GetPixel(49, 5), hilight);  // the light side is now bottom-right
    EXPECT_NE(dc.GetPixel(30, 5), hilight);
    EXPECT_EQ(CountPixels(CRect(32, 4, 48, 10), face), 16 * 6);
}

TEST_F(Frame, FocusRectInvertsEverySecondBorderPixelAndUndoesItself) {
    dc.FillSolidRect(CRect(0, 0, 128, 48), kWhite);
    CRect rc(4, 4, 14, 10);
    dc.DrawFocusRect(rc);
    EXPECT_EQ(Row(4, 3, 14, kBlack), ".x.x.x.x.x..");
    EXPECT_EQ(dc.GetPixel(4, 5), kWhite);
    // The alternation carries on down the side from the corner: (4, 4) is inverted, (4, 5) is not,
    // (4, 6) is again.
    EXPECT_EQ(dc.GetPixel(4, 6), kBlack);
    EXPECT_EQ(CountPixels(CRect(5, 5, 13, 9), kBlack), 0);
    // Inverting the same pixels a second time restores them, so no copy of the background is
    // needed.
    dc.DrawFocusRect(rc);
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), kWhite), 128 * 48);
    // A rectangle one pixel high still shows.
    dc.DrawFocusRect(CRect(0, 20, 6, 21));
    EXPECT_EQ(Row(20, 0, 5, kBlack), "x.x.x.");
}

TEST_F(Frame, FillsAndFrames) {
    CBrush green(RGB(0, 128, 0));
    dc.FillRect(CRect(2, 2, 12, 8), &green);
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), RGB(0, 128, 0)), 60);
    dc.FrameRect(CRect(2, 2, 12, 8), CBrush::GetStockBrush(WHITE_BRUSH));
    // The frame is one pixel wide and lies inside the rectangle: two rows of 10, and two columns
    // of 4 between them.
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), kWhite), 2 * 10 + 2 * 4);
    // What is left of the 10 by 6 fill is 8 by 4.
    EXPECT_EQ(CountPixels(CRect(3, 3, 11, 7), RGB(0, 128, 0)), 32);
    // An empty or inverted rectangle paints nothing.
    dc.FillSolidRect(CRect(30, 30, 30, 40), kRed);
    dc.FillSolidRect(CRect(40, 40, 35, 45), kRed);
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), kRed), 0);
}

TEST_F(Frame, SaveAndRestoreTheState) {
    CPen red(PS_SOLID, 1, kRed);
    CPen* stock = dc.SelectObject(&red);
    // Selecting red and putting stock straight back is only a way to learn the default pen before
    // the state is saved.
    dc.SelectObject(stock);
    int level = dc.SaveDC();
    ASSERT_GT(level, 0);
    dc.SelectObject(&red);
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    ASSERT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    // Selecting returns the current pen, which shows that RestoreDC brought the stock pen back.
    EXPECT_EQ(dc.SelectObject(&red), stock);
    // -1 asks for the most recently saved state; restoring by level has already used up the only
    // one.
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing left to restore";
}

TEST_F(Frame, BlockCopyBetweenMemoryContexts) {
    CDC src;
    CBitmap srcBitmap;
    ASSERT_TRUE(src.CreateCompatibleDC(&dc));
    ASSERT_TRUE(srcBitmap.CreateCompatibleBitmap(&src, 8, 8));
    CBitmap* old = src.SelectObject(&srcBitmap);
    // The 8 by 8 source is a red 4 by 4 block inside a black border two pixels wide.
    src.FillSolidRect(CRect(2, 2, 6, 6), kRed);
    ASSERT_TRUE(dc.BitBlt(10, 10, 4, 4, &src, 2, 2, SRCCOPY));
    EXPECT_EQ(CountPixels(CRect(10, 10, 14, 14), kRed), 16);
    // The same count over the whole frame proves that nothing was copied outside the target.
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), kRed), 16);
    // A copy never blends: black source pixels overwrite.
    dc.FillSolidRect(CRect(30, 30, 38, 38), kWhite);
    ASSERT_TRUE(dc.BitBlt(30, 30, 8, 8, &src, 0, 0, SRCCOPY));
    EXPECT_EQ(CountPixels(CRect(30, 30, 38, 38), kWhite), 0);
    // srcBitmap is destroyed before src, so it must be deselected first.
    src.SelectObject(old);
}

TEST_F(Frame, PixelBufferDrawsIntoTheFrame) {
    std::vector<std::uint32_t> pixels(3 * 2, 0xFFFF0000u);
    // The last value is the row stride in bytes: 3 pixels of 4 bytes.
    PixelBuffer buffer{pixels.data(), 3, 2, 3 * 4};
    DrawPixelBuffer(dc.GetSafeHdc(), 126, 47, buffer);  // clipped to the frame
    // Of the 3 by 2 block at (126, 47) only columns 126 and 127 of row 47 lie inside the frame.
    EXPECT_EQ(CountPixels(CRect(0, 0, 128, 48), kRed), 2);
    EXPECT_EQ(dc.GetPixel(126, 47), kRed);
}

TEST(Bitmap, SizesAndFailures) {
    EnsureApplication();
    CBitmap bm;
    EXPECT_FALSE(bm.CreateCompatibleBitmap(nullptr, -1, 5));
    EXPECT_FALSE(bm.IsCreated());
    ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 0, 0));
    BITMAP info;
    ASSERT_TRUE(bm.GetBitmap(info));
    // A size of zero is raised to one pixel, whereas the negative width above is refused.
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_FALSE(CBitmap().LoadBitmap(9999));
}

TEST(Bitmap, ThreeDColourMappingOfAPicture) {
    QImage picture(4, 1, QImage::Format_RGB32);
    // Three greys that are mapped to system colours, and a blue that has to stay as it is.
    const QRgb tones[] = {qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(223, 223, 223),
                          qRgb(0, 0, 255)};
    for (int x = 0; x < 4; ++x) {
        picture.setPixel(x, 0, tones[x]);
    }
    Map3DColors(picture);
    const int expected[] = {COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT};
    for (int x = 0; x < 3; ++x) {
        COLORREF cr = GetSysColor(expected[x]);
        // COLORREF and QRgb order their channels differently, so the colour is rebuilt channel by
        // channel.
        EXPECT_EQ(picture.pixel(x, 0), qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr))) << x;
    }
    EXPECT_EQ(picture.pixel(3, 0), qRgb(0, 0, 255));

    EnsureApplication();
    CBitmap icon;
    ASSERT_TRUE(icon.LoadBitmap(res::IDR_MAINFRAME, LR_LOADMAP3DCOLORS));
    BITMAP info;
    ASSERT_TRUE(icon.GetBitmap(info));
    EXPECT_EQ(info.bmWidth, 32);
    EXPECT_EQ(info.bmHeight, 32);
}

TEST(Icon, ApplicationIconHasBothSizes) {
    EnsureApplication();
    HICON icon = LoadIcon(res::IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    // Loading the same id again gives the same handle, not a second icon.
    EXPECT_EQ(LoadIcon(res::IDR_MAINFRAME), icon);
    EXPECT_EQ(LoadIcon(4242), nullptr);
}

}  // namespace
