// The pyramid against levels worked out pixel by pixel: each level the
// rounded mean of 2 × 2 pixels of the one before, the last pixel of an odd
// extent taken twice; a bilevel image's first level the share of set bits in
// 4 × 4 blocks. Noise images of widths that exercise the vector steps and
// their ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/Pyramid.h"

namespace {

// Builds a pyramid with BuildPyramid from a full-size level of noise and compares each level with
// one computed by slow, plain arithmetic. Noise depends on the coordinates alone, so a failure
// repeats exactly. PlainOf unpacks a level into one value per pixel, and Halved derives the next
// expected level from the previous expected one. A bilevel image first needs its own step from
// bits to grey, after which it follows the same path as a grey one.
std::uint32_t Noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(y + 17) * 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

// A level as plain values: grey or 0xAARRGGBB, one per pixel.
struct Plain {
    int width = 0, height = 0;
    std::vector<std::uint32_t> v;
    // Clamps at the far edges only, which is what takes the last pixel of an odd extent twice: at
    // width 5, x = 5 reads column 4. The level must not be empty.
    std::uint32_t At(int x, int y) const {
        return v[std::size_t(std::min(y, height - 1)) * width + std::min(x, width - 1)];
    }
};

// Goes through Row, so padding between rows never enters the comparison. Not for bilevel levels,
// whose packed bits would be read as whole bytes.
Plain PlainOf(const CPixelLevel& l) {
    Plain p{l.width, l.height, {}};
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            p.v.push_back(l.kind == PixelKind::Colour
                              ? reinterpret_cast<const std::uint32_t*>(l.Row(y))[x]
                              : l.Row(y)[x]);
    return p;
}

// Each channel is averaged by itself, alpha included. Halves round up: 0, 0, 1, 1 sum to 2, and (2
// + 2) >> 2 is 1. Four times 255 gives 1022 >> 2 = 255, so no channel spills into the next.
Plain Halved(const Plain& in, bool colour) {
    Plain out{HalvedExtent(in.width), HalvedExtent(in.height), {}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t value = 0;
            for (int c = 0; c < (colour ? 32 : 8); c += 8) {
                unsigned sum = 0;
                for (int dy : {0, 1})
                    for (int dx : {0, 1})
                        sum += (in.At(2 * x + dx, 2 * y + dy) >> c) & 255;
                value |= ((sum + 2) >> 2) << c;
            }
            out.v.push_back(value);
        }
    return out;
}

struct PyramidCase {
    PixelKind kind;
    int width, height;
};

class PyramidLevels : public testing::TestWithParam<PyramidCase> {};

TEST_P(PyramidLevels, AreTheRoundedMeansOfTheLevelBefore) {
    const PyramidCase& pc = GetParam();
    CImageData data;
    CPixelLevel full;
    full.kind = pc.kind;
    full.width = pc.width, full.height = pc.height;
    // Bytes per row without padding; bits round up to whole bytes, so 1031 pixels take 129.
    full.stride = pc.kind == PixelKind::Bilevel ? (pc.width + 7) / 8
                  : pc.kind == PixelKind::Grey  ? pc.width
                                                : std::ptrdiff_t(pc.width) * 4;
    // The trailing parentheses zero the buffer, which the bilevel case needs because it only ORs
    // bits in.
    auto pixels = std::shared_ptr<std::uint8_t>(new std::uint8_t[full.stride * pc.height](),
                                                std::default_delete<std::uint8_t[]>());
    for (int y = 0; y < pc.height; ++y)
        for (int x = 0; x < pc.width; ++x) {
            std::uint8_t* row = pixels.get() + y * full.stride;
            const std::uint32_t n = Noise(x, y);
            if (pc.kind == PixelKind::Bilevel)
                row[x >> 3] |= ((n >> 7) & 1) << (7 - (x & 7));
            else if (pc.kind == PixelKind::Grey)
                row[x] = static_cast<std::uint8_t>(n);
            else
                reinterpret_cast<std::uint32_t*>(row)[x] = n;
        }
    full.bits = pixels.get();
    // Ink 0 is the shade of a clear bit and ink 1 that of a set one. They must be set before
    // push_back, which stores a copy of the level.
    full.ink[0] = 250, full.ink[1] = 3;
    data.levels.push_back(full);
    data.owners.push_back(pixels);
    ASSERT_TRUE(BuildPyramid(data, 3));

    std::size_t next = 1;
    Plain expected;
    if (pc.kind == PixelKind::Bilevel) {
        // Counted as if halved twice: the last bit of an odd extent twice at each halving.
        Plain bits{pc.width, pc.height, {}};
        for (int y = 0; y < pc.height; ++y)
            for (int x = 0; x < pc.width; ++x)
                bits.v.push_back((full.Row(y)[x >> 3] >> (7 - (x & 7))) & 1);
        // Carries only the size of the level halfway, which has no pixels of its own.
        const Plain once{HalvedExtent(pc.width), HalvedExtent(pc.height), {}};
        expected = Plain{HalvedExtent(once.width), HalvedExtent(once.height), {}};
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x) {
                int n = 0;
                // Clamping at the half size first matters: at width 6 the halves are 3 and 2 wide,
                // and the last block reads columns 4, 5, 4, 5, where clamping only at full size
                // would give 4, 5, 5, 5.
                for (int hy : {2 * y, std::min(2 * y + 1, once.height - 1)})
                    for (int hx : {2 * x, std::min(2 * x + 1, once.width - 1)})
                        for (int dy : {0, 1})
                            for (int dx : {0, 1})
                                n += bits.At(2 * hx + dx, 2 * hy + dy);
                // n runs from 0 to 16, so the ends give the pure inks; n = 8 gives (2000 + 24 + 8)
                // / 16 = 127.
                expected.v.push_back((full.ink[0] * (16 - n) + full.ink[1] * n + 8) / 16);
            }
        ASSERT_GT(data.levels.size(), 1u);
        EXPECT_EQ(data.levels[1].shift, 2);
        EXPECT_EQ(PlainOf(data.levels[1]).v, expected.v) << "the quartered level";
        next = 2;
    } else {
        expected = PlainOf(full);
    }
    // Halving the expected level rather than the one built keeps an error in one level from being
    // accepted in the next.
    for (; next < data.levels.size(); ++next) {
        expected = Halved(expected, pc.kind == PixelKind::Colour);
        const Plain got = PlainOf(data.levels[next]);
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        EXPECT_EQ(got.v, expected.v) << "level " << next;
    }
    // The loop checks only levels that exist; this catches a chain that stops before a single
    // pixel.
    EXPECT_EQ(data.levels.back().width, 1);
    EXPECT_EQ(data.levels.back().height, 1);
}

// In long shapes one extent reaches 1 well before the other: 128 × 2 is one row high after a
// single halving, and that row is then averaged with itself.
INSTANTIATE_TEST_SUITE_P(KindsAndSizes, PyramidLevels,
                         testing::Values(PyramidCase{PixelKind::Bilevel, 1031, 77},
                                         PyramidCase{PixelKind::Bilevel, 256, 256},
                                         PyramidCase{PixelKind::Bilevel, 129, 5},
                                         PyramidCase{PixelKind::Grey, 1031, 77},
                                         PyramidCase{PixelKind::Grey, 64, 64},
                                         PyramidCase{PixelKind::Grey, 33, 200},
                                         PyramidCase{PixelKind::Colour, 1031, 77},
                                         PyramidCase{PixelKind::Colour, 9, 300},
                                         PyramidCase{PixelKind::Colour, 128, 2}));

}  // namespace
