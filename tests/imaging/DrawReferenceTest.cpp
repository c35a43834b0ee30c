// The drawing core against a plain box filter written out pixel by pixel: at
// the zooms of the pyramid's own levels the frames must be the same to the
// last bit, at every other zoom within one grey level a channel; enlarging
// must always be the same. The images are noise, so that any column or row
// taken from the wrong place shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/DrawCore.h"
#include "imaging/Pyramid.h"

namespace {

std::uint32_t Hash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// A w × h image of the kind, its pixels noise, with its pyramid.
std::shared_ptr<CImageData> NoiseImage(PixelKind kind, int w, int h) {
    auto data = std::make_shared<CImageData>();
    CPixelLevel level;
    level.kind = kind;
    level.width = w;
    level.height = h;
    level.stride = kind == PixelKind::Bilevel ? (w + 31) / 32 * 4
                   : kind == PixelKind::Grey  ? (w + 3) / 4 * 4
                                              : std::ptrdiff_t(w) * 4;
    auto pixels = std::shared_ptr<std::uint8_t>(new std::uint8_t[level.stride * h](),
                                                std::default_delete<std::uint8_t[]>());
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = pixels.get() + y * level.stride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = Hash(x, y);
            if (kind == PixelKind::Bilevel)
                row[x >> 3] |= (v & 1) << (7 - (x & 7));
            else if (kind == PixelKind::Grey)
                row[x] = static_cast<std::uint8_t>(v >> 8);
            else
                reinterpret_cast<std::uint32_t*>(row)[x] = v & 0xFFFFFFu;
        }
    }
    level.bits = pixels.get();
    level.ink[0] = 255, level.ink[1] = 0;
    data->levels.push_back(level);
    data->owners.push_back(pixels);
    EXPECT_TRUE(BuildPyramid(*data, 1));
    return data;
}

// Channel c (0 blue, 1 green, 2 red) of a pixel of level l.
int Channel(const CPixelLevel& l, int x, int y, int c) {
    if (l.kind == PixelKind::Bilevel)
        return l.ink[(l.Row(y)[x >> 3] >> (7 - (x & 7))) & 1];
    if (l.kind == PixelKind::Grey)
        return l.Row(y)[x];
    return (reinterpret_cast<const std::uint32_t*>(l.Row(y))[x] >> (8 * c)) & 255;
}

int Bit(const CPixelLevel& l, int x, int y) {
    return (l.Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

// How a bilevel image's missing level halved once counts: the set bits of
// its pixel's 2 × 2 bits, the last bit of an odd row or column twice.
int HalvedCount(const CPixelLevel& bits, int x, int y) {
    int n = 0;
    for (int dy : {0, 1})
        for (int dx : {0, 1})
            n += Bit(bits, std::min(2 * x + dx, bits.width - 1),
                     std::min(2 * y + dy, bits.height - 1));
    return n;
}

// The level a shrinking draw reads, by the rule DrawCore.h tells: the
// coarsest whose pixels stay no larger than a destination pixel, give or take
// the one destination pixel that the window's truncation to whole pixels
// costs; for colour the one nearest a destination pixel in size.
int ReadShift(PixelKind kind, std::int64_t dw, std::int64_t dh, std::int64_t sw, std::int64_t sh) {
    auto fits = [&](std::int64_t d, std::int64_t src, int s) {
        if (kind == PixelKind::Colour)
            return std::ldexp(double(d), s) <= std::sqrt(2.0) * double(src);
        return (std::max<std::int64_t>(d - 1, 1) << s) <= src;
    };
    int s = 0;
    while (s < 30 && fits(dw, sw, s + 1) && fits(dh, sh, s + 1))
        ++s;
    return s;
}

struct View {
    RECT dst;
    RECT src;
};

// The frame a plain box filter makes: each destination pixel the box of 2 × 2
// pixels of the level read, from the one under its top-left corner, rounded
// as the drawing core rounds (averages of two, up) when `asDrawn`, else to
// nearest; enlarging, the image pixel under the pixel's bottom-right corner.
std::vector<std::uint32_t> Reference(const CImageData& image, const View& v, int fw, int fh,
                                     bool asDrawn) {
    std::vector<std::uint32_t> frame(std::size_t(fw) * fh, 0xFF123456u);
    const CPixelLevel& full = image.Full();
    const std::int64_t dw = v.dst.right - v.dst.left, dh = v.dst.bottom - v.dst.top;
    const std::int64_t sw = v.src.right - v.src.left, sh = v.src.bottom - v.src.top;
    const bool enlarging = sw <= dw && sh <= dh;
    const int s = enlarging ? 0 : ReadShift(full.kind, dw, dh, sw, sh);
    const CPixelLevel* level = nullptr;
    for (const CPixelLevel& l : image.levels)
        if (l.shift == s)
            level = &l;
    const bool halvedBits = !enlarging && !level;  // bilevel, shift 1
    const int lw = level ? level->width : HalvedExtent(full.width);
    const int lh = level ? level->height : HalvedExtent(full.height);
    for (int y = std::max<int>(0, v.dst.top); y < std::min<std::int64_t>(fh, v.dst.bottom); ++y) {
        const std::int64_t ey = v.src.top * dh + (y - v.dst.top) * sh;
        for (int x = std::max<int>(0, v.dst.left); x < std::min<std::int64_t>(fw, v.dst.right);
             ++x) {
            const std::int64_t ex = v.src.left * dw + (x - v.dst.left) * sw;
            if (ex / dw >= full.width || ey / dh >= full.height)
                continue;
            std::uint32_t out = 0xFF000000u;
            if (enlarging) {
                const int ix = static_cast<int>((ex + sw + dw - 1) / dw - 1);
                const int iy = static_cast<int>((ey + sh + dh - 1) / dh - 1);
                for (int c = 0; c < 3; ++c)
                    out |= std::uint32_t(Channel(full, ix, iy, c)) << (8 * c);
            } else {
                const int x0 = std::min<int>(lw - 1, static_cast<int>(ex / (dw << s)));
                const int y0 = std::min<int>(lh - 1, static_cast<int>(ey / (dh << s)));
                const int xs[2] = {x0, std::min(x0 + 1, lw - 1)};
                const int ys[2] = {y0, std::min(y0 + 1, lh - 1)};
                if (halvedBits) {
                    int n = 0;
                    for (int yy : ys)
                        for (int xx : xs)
                            n += HalvedCount(full, xx, yy);
                    const int g = (full.ink[0] * (16 - n) + full.ink[1] * n + 8) >> 4;
                    out |= std::uint32_t(g) * 0x010101u;
                } else if (level->kind == PixelKind::Bilevel) {
                    int n = 0;
                    for (int yy : ys)
                        for (int xx : xs)
                            n += Bit(*level, xx, yy);
                    const int g = (full.ink[0] * (4 - n) + full.ink[1] * n + 2) >> 2;
                    out |= std::uint32_t(g) * 0x010101u;
                } else {
                    for (int c = 0; c < 3; ++c) {
                        auto at = [&](int i, int j) { return Channel(*level, xs[i], ys[j], c); };
                        const int left = (at(0, 0) + at(0, 1) + 1) >> 1;
                        const int right = (at(1, 0) + at(1, 1) + 1) >> 1;
                        const int g = asDrawn
                                          ? (left + right + 1) >> 1
                                          : (at(0, 0) + at(0, 1) + at(1, 0) + at(1, 1) + 2) >> 2;
                        out |= std::uint32_t(g) << (8 * c);
                    }
                }
            }
            frame[std::size_t(y) * fw + x] = out;
        }
    }
    return frame;
}

std::vector<std::uint32_t> Drawn(const CImageData& image, const View& v, int fw, int fh) {
    std::vector<std::uint32_t> frame(std::size_t(fw) * fh, 0xFF123456u);
    PixelBuffer buffer{frame.data(), fw, fh, fw * 4};
    RenderImage(image, buffer, v.dst, v.src);
    return frame;
}

int WorstChannelDifference(const std::vector<std::uint32_t>& a,
                           const std::vector<std::uint32_t>& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 32; c += 8)
            worst = std::max(worst, std::abs(int((a[i] >> c) & 255) - int((b[i] >> c) & 255)));
    return worst;
}

constexpr int kW = 1237, kH = 941;  // odd, so that every level has a last pixel of its own
constexpr int kFrameW = 700, kFrameH = 520;

// The whole image at zoom z, its centre at the frame's, as the window maps it.
View Centred(double z) {
    const double ox = kFrameW / 2.0, oy = kFrameH / 2.0;
    const int sw = static_cast<int>(kW * z), sh = static_cast<int>(kH * z);
    const double l = std::max(0.0, ox - sw * 0.5), t = std::max(0.0, oy - sh * 0.5);
    const double r = std::min<double>(kFrameW, ox + sw * 0.5);
    const double b = std::min<double>(kFrameH, oy + sh * 0.5);
    return View{RECT{int(l), int(t), int(r), int(b)},
                RECT{int((l - ox) / z + kW * 0.5), int((t - oy) / z + kH * 0.5),
                     int((r - ox) / z + kW * 0.5), int((b - oy) / z + kH * 0.5)}};
}

struct ReferenceCase {
    PixelKind kind;
    const char* name;
};

class DrawReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(DrawReference, LevelZoomsAreTheBoxFilterBitForBit) {
    const auto image = NoiseImage(GetParam().kind, kW, kH);
    // The whole image, and parts whose source is a whole number of level
    // pixels (a view panned by whole level pixels).
    for (int k = 0; k <= 6; ++k) {
        const int f = 1 << k;
        const View views[] = {
            Centred(1.0 / f),
            View{RECT{3, 5, 3 + 640 / f, 5 + 480 / f}, RECT{0, 0, 640, 480}},
            View{RECT{0, 0, 300, 200}, RECT{2 * f, 4 * f, 2 * f + 300 * f, 4 * f + 200 * f}},
        };
        for (const View& v : views)
            EXPECT_EQ(Drawn(*image, v, kFrameW, kFrameH),
                      Reference(*image, v, kFrameW, kFrameH, true))
                << "zoom 1/" << f << " src " << v.src.left << "," << v.src.top;
    }
}

TEST_P(DrawReference, EveryOtherZoomIsWithinOneGreyLevel) {
    const auto image = NoiseImage(GetParam().kind, kW, kH);
    // The wheel's steps from 0.1 up to 1 and a few more, centred and panned
    // so that the image's edges cut the source short.
    for (double z = 0.1; z < 1.0; z *= 1.1) {
        for (const View& v : {Centred(z), View{RECT{0, 0, 333, 251},
                                               RECT{7, 3, 7 + int(333 / z), 3 + int(251 / z)}}}) {
            const int worst = WorstChannelDifference(Drawn(*image, v, kFrameW, kFrameH),
                                                     Reference(*image, v, kFrameW, kFrameH, false));
            EXPECT_LE(worst, 1) << "zoom " << z;
        }
    }
}

TEST_P(DrawReference, EnlargingIsTheNearestPixelAtEveryZoom) {
    const auto image = NoiseImage(GetParam().kind, kW, kH);
    for (double z = 1.0; z < 40.0; z *= 1.37) {
        const View v = Centred(z);
        EXPECT_EQ(Drawn(*image, v, kFrameW, kFrameH), Reference(*image, v, kFrameW, kFrameH, true))
            << "zoom " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawReference,
                         testing::Values(ReferenceCase{PixelKind::Bilevel, "bilevel"},
                                         ReferenceCase{PixelKind::Grey, "grey"},
                                         ReferenceCase{PixelKind::Colour, "colour"}),
                         [](const testing::TestParamInfo<ReferenceCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
