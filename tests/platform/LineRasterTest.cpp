// One-pixel lines drawn into a memory frame: which pixels they cover in every
// direction, far beyond the frame and along a dash pattern.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/Pen.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

using Pixels = std::set<std::pair<int, int>>;

// A memory DC over a black frame of the given size.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height) {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, width, height);
        m_initial = m_dc.SelectObject(&m_bitmap);
    }
    ~Canvas() { m_dc.SelectObject(m_initial); }

    CDC& dc() { return m_dc; }
    void Line(int style, int x0, int y0, int x1, int y1) {
        CPen pen(style, 1, kRed);
        CPen* old = m_dc.SelectObject(&pen);
        m_dc.MoveTo(x0, y0);
        m_dc.LineTo(x1, y1);
        m_dc.SelectObject(old);
    }
    // The pixels of the colour, in frame coordinates shifted by (dx, dy).
    Pixels Lit(COLORREF cr = kRed, int dx = 0, int dy = 0) {
        Pixels lit;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (m_dc.GetPixel(x, y) == cr)
                    lit.emplace(x + dx, y + dy);
        return lit;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_initial = nullptr;
};

struct Direction {
    int dx;
    int dy;
};

// Both octants around each axis and each diagonal, the axes and diagonals
// themselves, and slopes whose exact rows fall halfway between two pixels.
const Direction kDirections[] = {
    {13, 4}, {4, 13},  {-4, 13}, {-13, 4},  {-13, -4}, {-4, -13}, {4, -13}, {13, -4},
    {9, 0},  {0, 9},   {-9, 0},  {0, -9},   {7, 7},    {-7, 7},   {-7, -7}, {7, -7},
    {10, 5}, {-10, 5}, {5, -10}, {-5, -10}, {1, 0},    {0, -1},   {1, 1},   {-1, -1},
};

TEST(LineRaster, EveryDirectionCoversItsFirstPixelAndLeavesOutItsLast) {
    const int ax = 40, ay = 24;
    for (const Direction& d : kDirections) {
        const int bx = ax + d.dx, by = ay + d.dy;
        SCOPED_TRACE(std::to_string(d.dx) + "," + std::to_string(d.dy));
        Canvas forward(96, 48);
        forward.Line(PS_SOLID, ax, ay, bx, by);
        Pixels lit = forward.Lit();
        EXPECT_EQ(lit.count({ax, ay}), 1u) << "first pixel";
        EXPECT_EQ(lit.count({bx, by}), 0u) << "last pixel";
        // One pixel per step along the major axis, each on the exact line
        // to within half a pixel across it.
        const bool xMajor = std::abs(d.dx) >= std::abs(d.dy);
        const int steps = std::max(std::abs(d.dx), std::abs(d.dy));
        ASSERT_EQ(lit.size(), static_cast<size_t>(steps));
        for (const auto& [x, y] : lit) {
            const double along = xMajor ? (x - ax) / double(d.dx) : (y - ay) / double(d.dy);
            const double across = xMajor ? y - (ay + along * d.dy) : x - (ax + along * d.dx);
            EXPECT_GE(along, 0.0);
            EXPECT_LT(along, 1.0);
            EXPECT_LE(std::fabs(across), 0.5) << x << "," << y;
        }
        // Drawn backwards, the line covers the same pixels between its ends.
        Canvas backward(96, 48);
        backward.Line(PS_SOLID, bx, by, ax, ay);
        Pixels back = backward.Lit();
        lit.erase({ax, ay});
        back.erase({bx, by});
        EXPECT_EQ(lit, back);
    }
}

// The part of a line inside the frame is the part of the same line drawn on
// a frame large enough to hold it whole, its dashes and gaps included.
TEST(LineRaster, LinesBeyondTheFrameKeepTheirPixelsInsideIt) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {-300, -100, 410, 143}, {410, 143, -300, -100}, {-20, 200, 90, -150},
        {200, 20, -150, 30},    {60, -200, 61, 300},    {-250, 47, 300, 48},
    };
    for (int style : {PS_SOLID, PS_DASH}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(style) + ": " + std::to_string(c.x0) + "," +
                         std::to_string(c.y0));
            const int left = std::min(c.x0, c.x1), top = std::min(c.y0, c.y1);
            Canvas whole(std::max(c.x0, c.x1) - left + 1, std::max(c.y0, c.y1) - top + 1);
            whole.Line(style, c.x0 - left, c.y0 - top, c.x1 - left, c.y1 - top);
            Canvas frame(128, 48);
            frame.Line(style, c.x0, c.y0, c.x1, c.y1);
            for (COLORREF cr : {kRed, kWhite}) {
                Pixels expected;
                for (const auto& [x, y] : whole.Lit(cr, left, top))
                    if (x >= 0 && x < 128 && y >= 0 && y < 48)
                        expected.emplace(x, y);
                EXPECT_EQ(frame.Lit(cr), expected);
                EXPECT_EQ(expected.empty(), style == PS_SOLID && cr == kWhite);
            }
        }
    }
    // Ends a billion pixels away: row 20 across the whole frame, nothing else.
    Canvas far(128, 48);
    far.Line(PS_SOLID, -1000000000, 10, 1000000000, 30);
    Pixels row;
    for (int x = 0; x < 128; ++x)
        row.emplace(x, 20);
    EXPECT_EQ(far.Lit(), row);
}

// Steps as 'x' (pen), 'w' (background) or '.' (untouched).
std::string Steps(CDC& dc, int x0, int y0, int sx, int sy, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        const COLORREF px = dc.GetPixel(x0 + i * sx, y0 + i * sy);
        s += px == kRed ? 'x' : px == kWhite ? 'w' : '.';
    }
    return s;
}

std::string Pattern(int on, int off, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i)
        s += i % (on + off) < on ? 'x' : 'w';
    return s;
}

TEST(LineRaster, DashesCountStepsAndRunOnAcrossPolylineCorners) {
    Canvas canvas(64, 48);
    CDC& dc = canvas.dc();
    CPen dash(PS_DASH, 1, kRed);
    CPen* old = dc.SelectObject(&dash);
    const POINT corner[] = {{0, 2}, {10, 2}, {10, 40}};
    ASSERT_TRUE(dc.Polyline(corner, 3));
    EXPECT_EQ(Steps(dc, 0, 2, 1, 0, 10), Pattern(18, 6, 0, 10));
    EXPECT_EQ(Steps(dc, 10, 2, 0, 1, 38), Pattern(18, 6, 10, 38)) << "the pattern runs on";
    EXPECT_EQ(dc.GetPixel(10, 40), kBlack);
    dc.SelectObject(old);

    // Dots step along the major axis of a diagonal, leftward and up.
    canvas.Line(PS_DOT, 60, 46, 36, 34);
    EXPECT_EQ(Steps(dc, 60, 46, -2, -1, 12), "xxwxxwxxwxxw");
}

}  // namespace
