// Drawing by pixels: shrinking averages (thin lines stay, fine patterns turn
// grey instead of moiré), enlarging gives sharp blocks where the window's
// transform puts them, and partial rectangles at the image's edges.

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "ImagingTestSupport.h"

namespace {

enum class Kind { Bilevel, Grey, Colour };

// An image of the given kind whose pixel (x, y) is white or black (or, for
// colour, the value of `colour`), written as a BMP and loaded.
struct TestImage {
    TestImage(Kind kind, int w, int h, const std::function<bool(int, int)>& black) {
        BmpSpec s;
        s.width = w, s.height = h;
        if (kind == Kind::Bilevel) {
            s.bitsPerPixel = 1, s.palette = {0xFFFFFF, 0x000000};
            s.pixel = [&](int x, int y) { return black(x, y) ? 1u : 0u; };
        } else if (kind == Kind::Grey) {
            s.bitsPerPixel = 8;
            for (std::uint32_t i = 0; i < 256; ++i)
                s.palette.push_back(i * 0x010101u);
            s.pixel = [&](int x, int y) { return black(x, y) ? 0u : 255u; };
        } else {
            s.bitsPerPixel = 24;
            s.pixel = [&](int x, int y) { return black(x, y) ? 0x000000u : 0xFFFFFFu; };
        }
        WriteBytes(dir.File("in.bmp"), MakeBmp(s));
        loaded = image.Load(dir.File("in.bmp").c_str(), CLoadOption()) != 0;
    }
    TempDir dir;
    CImage image;
    bool loaded = false;
};

class DrawKinds : public testing::TestWithParam<Kind> {};

TEST_P(DrawKinds, ThinLinesStayVisibleWhenShrunk) {
    TestImage t(GetParam(), 1000, 600, [](int x, int y) { return x == 503 || y == 301; });
    ASSERT_TRUE(t.loaded);
    // Zoom 0.1, 0.25 (a power of two, drawn by a path of its own), and 0.3
    // and 0.4, where a bilevel image keeps no level of its own.
    for (int dw : {100, 250, 300, 400}) {
        const int dh = dw * 6 / 10, lineX = 503 * dw / 1000, lineY = 301 * dh / 600;
        Frame f(dw, dh);
        t.image.DrawToBuffer(f.buffer, RECT{0, 0, dw, dh}, RECT{0, 0, 1000, 600});
        auto darkest = [&](int x0, int x1, int y0, int y1) {
            int g = 255;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    g = std::min(g, Green(f.At(x, y)));
            return g;
        };
        // At 0.1 a tenth of black, about 230.
        for (int y = 0; y < dh; ++y) {
            if (std::abs(y - lineY) > 1) {
                EXPECT_LE(darkest(lineX - 1, lineX + 1, y, y), 245) << dw << " row " << y;
            }
        }
        for (int x = 0; x < dw; ++x) {
            if (std::abs(x - lineX) > 1) {
                EXPECT_LE(darkest(x, x, lineY - 1, lineY + 1), 245) << dw << " column " << x;
            }
        }
        EXPECT_EQ(darkest(0, lineX - 3, 0, lineY - 3), 255) << dw;
        EXPECT_EQ(darkest(lineX + 3, dw - 1, lineY + 3, dh - 1), 255) << dw;
    }
}

TEST_P(DrawKinds, FinePatternsTurnGreyNotMoire) {
    // One-pixel checkerboard: any sampling without averaging shows black and
    // white blotches; averaging shows even mid-grey.
    TestImage t(GetParam(), 640, 480, [](int x, int y) { return (x + y) % 2 == 0; });
    ASSERT_TRUE(t.loaded);
    for (int dw : {64, 100, 160, 320, 400, 500}) {
        const int dh = dw * 3 / 4;
        Frame f(dw, dh);
        t.image.DrawToBuffer(f.buffer, RECT{0, 0, dw, dh}, RECT{0, 0, 640, 480});
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                ASSERT_NEAR(Green(f.At(x, y)), 128, 40) << dw << " wide, at " << x << "," << y;
    }
}

TEST_P(DrawKinds, EnlargingGivesSharpBlocksWhereTheWindowPutsThem) {
    TestImage t(GetParam(), 7, 5, [](int x, int y) { return (x * 3 + y) % 4 == 0; });
    ASSERT_TRUE(t.loaded);
    std::uint32_t pixel[5][7];
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            pixel[y][x] = PixelAt(t.image, x, y);
    // Integer zoom 10 and the uneven stretch of 7 × 5 pixels onto 17 × 13.
    for (auto [dw, dh] : {std::pair{70, 50}, {17, 13}}) {
        Frame f(dw + 4, dh + 4);
        t.image.DrawToBuffer(f.buffer, RECT{2, 2, 2 + dw, 2 + dh}, RECT{0, 0, 7, 5});
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                ASSERT_EQ(f.At(2 + x, 2 + y), pixel[((y + 1) * 5 - 1) / dh][((x + 1) * 7 - 1) / dw])
                    << x << "," << y;
        // Client x of image pixel i, as the window computes it, shows pixel i.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(f.At(2 + (dw * i) / 7, 2), pixel[0][i]);
        EXPECT_EQ(f.At(1, 2), 0xFF123456u);
        EXPECT_EQ(f.At(2 + dw, 2), 0xFF123456u);
    }
}

// A bilevel image keeps fewer reduced levels than a grey one (none halved
// once, its first grey level quartered straight from the bits); drawn, it
// must look like a grey copy of the same picture at every zoom, up to
// rounding, at odd sizes and from any corner.
TEST(DrawBilevel, LooksLikeItsGreyCopyAtEveryZoom) {
    const auto black = [](int x, int y) {
        unsigned h = static_cast<unsigned>(x * 7919 + y * 104729);
        h ^= h >> 13;
        return (h * 2654435761u) >> 29 < 3 || x == 101 || y == 58;
    };
    TestImage bilevel(Kind::Bilevel, 203, 117, black), grey(Kind::Grey, 203, 117, black);
    ASSERT_TRUE(bilevel.loaded && grey.loaded);
    const RECT sources[] = {{0, 0, 203, 117}, {37, 11, 203, 117}, {-9, -4, 150, 90}};
    for (const RECT& src : sources)
        for (int percent : {95, 70, 50, 45, 40, 33, 30, 26, 25, 20, 12, 6, 1}) {
            const int dw = std::max(1, (src.right - src.left) * percent / 100);
            const int dh = std::max(1, (src.bottom - src.top) * percent / 100);
            Frame a(dw, dh), b(dw, dh);
            bilevel.image.DrawToBuffer(a.buffer, RECT{0, 0, dw, dh}, src);
            grey.image.DrawToBuffer(b.buffer, RECT{0, 0, dw, dh}, src);
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x)
                    ASSERT_NEAR(Green(a.At(x, y)), Green(b.At(x, y)), 2)
                        << percent << "% from " << src.left << "," << src.top << " at " << x << ","
                        << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawKinds, testing::Values(Kind::Bilevel, Kind::Grey, Kind::Colour),
                         [](const testing::TestParamInfo<Kind>& i) {
                             return i.param == Kind::Bilevel ? "Bilevel"
                                    : i.param == Kind::Grey  ? "Grey"
                                                             : "Colour";
                         });

int FloorDiv(int a, int b) {
    return a / b - (a % b != 0 && a < 0);
}

// The image pixel that destination pixel d shows: enlarging, the last one
// that starts before d's right edge; shrinking, the one under its left edge.
int Shown(int d, int d0, int dw, int s0, int sw, bool shrinking) {
    const int edge = s0 * dw + (d - d0) * sw;
    return shrinking ? FloorDiv(edge, dw) : FloorDiv(edge + sw - 1, dw);
}

TEST(DrawEdges, PartialSourceAndDestinationRectangles) {
    TestImage t(Kind::Colour, 40, 30, [](int x, int y) { return (x + 2 * y) % 3 == 0; });
    ASSERT_TRUE(t.loaded);
    auto image = [&](int x, int y) { return PixelAt(t.image, x, y); };
    const struct {
        RECT dst, src;
    } cases[] = {
        {{5, 5, 35, 25}, {37, 28, 40, 30}},   // bottom-right corner, zoom 10
        {{-20, -10, 40, 20}, {0, 0, 6, 3}},   // destination beyond the frame's top-left
        {{10, 5, 70, 35}, {34, 25, 40, 30}},  // destination beyond the frame's bottom-right
        {{0, 0, 40, 30}, {30, 20, 50, 40}},   // source beyond the image: that part stays
        {{0, 0, 40, 30}, {-10, -5, 10, 10}},  // source before the image
        {{3, 4, 13, 9}, {0, 0, 40, 30}},      // whole image shrunk, zoom 0.25
    };
    for (const auto& c : cases) {
        Frame f(48, 36);
        t.image.DrawToBuffer(f.buffer, c.dst, c.src);
        const int dw = c.dst.right - c.dst.left, dh = c.dst.bottom - c.dst.top;
        const int sw = c.src.right - c.src.left, sh = c.src.bottom - c.src.top;
        const bool shrinking = sw > dw;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool inDst =
                    x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom;
                const int ix = inDst ? Shown(x, c.dst.left, dw, c.src.left, sw, shrinking) : -1;
                const int iy = inDst ? Shown(y, c.dst.top, dh, c.src.top, sh, shrinking) : -1;
                const bool onImage = inDst && ix >= 0 && ix < 40 && iy >= 0 && iy < 30;
                if (!onImage)
                    ASSERT_EQ(f.At(x, y), 0xFF123456u) << x << "," << y;
                else if (!shrinking)
                    ASSERT_EQ(f.At(x, y), image(ix, iy)) << x << "," << y;
                else
                    ASSERT_NE(f.At(x, y), 0xFF123456u) << x << "," << y;
            }
    }
}

TEST(DrawEdges, EmptyOrInvertedRectanglesDrawNothing) {
    TestImage t(Kind::Grey, 8, 8, [](int, int) { return true; });
    ASSERT_TRUE(t.loaded);
    Frame f(8, 8);
    for (const auto& [dst, src] : {std::pair{RECT{0, 0, 0, 8}, RECT{0, 0, 8, 8}},
                                   {RECT{0, 0, 8, 8}, RECT{4, 4, 4, 8}},
                                   {RECT{8, 8, 0, 0}, RECT{0, 0, 8, 8}},
                                   {RECT{0, 0, 8, 8}, RECT{8, 0, 0, 8}},
                                   {RECT{100, 100, 200, 200}, RECT{0, 0, 8, 8}},
                                   {RECT{INT32_MIN, 0, INT32_MAX, 8}, RECT{0, 0, 8, 8}},
                                   {RECT{0, 0, 8, 8}, RECT{INT32_MIN, 0, INT32_MAX, 8}}})
        t.image.DrawToBuffer(f.buffer, dst, src);
    for (std::uint32_t p : f.pixels)
        ASSERT_EQ(p, 0xFF123456u);
    CImage empty;
    empty.DrawToBuffer(f.buffer, RECT{0, 0, 8, 8}, RECT{0, 0, 8, 8});
    for (std::uint32_t p : f.pixels)
        ASSERT_EQ(p, 0xFF123456u);
}

}  // namespace
