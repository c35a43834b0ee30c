#include "imaging/DrawCore.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "imaging/BoxRow.h"
#include "imaging/Pyramid.h"

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// How one axis of the destination maps onto a level: destination pixels
// [first, last) of the buffer are drawn; pixel first + i shows level pixel
// lo[i] (enlarging) or the average of level pixels lo[i] and hi[i].
struct AxisMap {
    int first = 0;
    int last = 0;
    std::vector<int> lo;
    std::vector<int> hi;
};

// One axis of the stretch. dst0, dw: destination start and extent (buffer
// pixels); src0, sw: source start and extent (image pixels); limit: buffer
// extent; imageExtent: image pixels on this axis; shift: the level (each
// halves), levelExtent its pixels; enlarging: one level pixel per destination pixel.
AxisMap MapAxis(int dst0, int dw, int src0, int sw, int limit, int imageExtent, int shift,
                int levelExtent, bool enlarging) {
    AxisMap m;
    const int begin = std::max(dst0, 0);
    const int end = static_cast<int>(std::min<std::int64_t>(std::int64_t(dst0) + dw, limit));
    // Image coordinate of a destination pixel's left edge, times dw.
    auto edge = [&](std::int64_t d) {
        return std::int64_t(src0) * dw + (d - dst0) * std::int64_t(sw);
    };
    const std::int64_t levelUnit = std::int64_t(dw) << shift;
    m.first = end;
    for (int d = begin; d < end; ++d) {
        // Enlarging, a destination pixel shows the last image pixel that
        // starts before its right edge: image pixel i then lands on the client
        // pixel dst0 + trunc((i − src0) × dw ÷ sw), where the window's
        // ImageToClient puts it. Shrinking, it averages the two level pixels
        // from the one under its left edge; as it covers less than two, no
        // level pixel is ever skipped.
        const std::int64_t x = enlarging ? CeilDiv(edge(d + 1), dw) - 1 : FloorDiv(edge(d), dw);
        if (x < 0 || x >= imageExtent) {
            if (m.first < end)
                break;  // past the image: the mapping only grows
            continue;
        }
        if (m.first == end)
            m.first = d;
        // A preview's finest level is already reduced (shift above 0).
        const int lo = enlarging ? std::min(static_cast<int>(x >> shift), levelExtent - 1)
                                 : std::clamp(static_cast<int>(FloorDiv(edge(d), levelUnit)), 0,
                                              levelExtent - 1);
        m.lo.push_back(lo);
        m.hi.push_back(enlarging ? lo : std::min(lo + 1, levelExtent - 1));
    }
    m.last = m.first + static_cast<int>(m.lo.size());
    return m;
}

inline std::uint32_t GreyPixel(unsigned g) {
    return 0xFF000000u | (g * 0x010101u);
}
inline int Bit(const std::uint8_t* row, int x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// n pixels pixel(0) .. pixel(n − 1) at out, four to a vector store: the
// frame's rows are seldom in the cache, and a store of each pixel alone would
// wait on every line's fill.
template <class Pixel>
void StoreRow(int n, std::uint32_t* out, const Pixel& pixel) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            _mm_set_epi32(static_cast<int>(pixel(i + 3)), static_cast<int>(pixel(i + 2)),
                          static_cast<int>(pixel(i + 1)), static_cast<int>(pixel(i))));
    for (; i < n; ++i)
        out[i] = pixel(i);
}

// Nearest pixel: each image pixel becomes a sharp block.
void NearestRow(const CPixelLevel& lv, const std::uint8_t* row, const int* xs, int n,
                std::uint32_t* out) {
    switch (lv.kind) {
        case PixelKind::Bilevel: {
            const std::uint32_t ink[2] = {GreyPixel(lv.ink[0]), GreyPixel(lv.ink[1])};
            StoreRow(n, out, [&](int i) { return ink[Bit(row, xs[i])]; });
            break;
        }
        case PixelKind::Grey:
            StoreRow(n, out, [&](int i) { return GreyPixel(row[xs[i]]); });
            break;
        case PixelKind::Colour: {
            auto px = reinterpret_cast<const std::uint32_t*>(row);
            StoreRow(n, out, [&](int i) { return px[xs[i]] | 0xFF000000u; });
            break;
        }
    }
}

// Zoom 1 without gaps: level pixels x0, x0 + 1, ... side by side.
void CopyRow(const CPixelLevel& lv, const std::uint8_t* row, int x0, int n, std::uint32_t* out) {
    if (lv.kind == PixelKind::Grey) {
        for (int i = 0; i < n; ++i)
            out[i] = GreyPixel(row[x0 + i]);
    } else if (lv.kind == PixelKind::Colour) {
        const std::uint32_t* px = reinterpret_cast<const std::uint32_t*>(row) + x0;
        for (int i = 0; i < n; ++i)
            out[i] = px[i] | 0xFF000000u;
    } else {
        const std::uint32_t ink[2] = {GreyPixel(lv.ink[0]), GreyPixel(lv.ink[1])};
        int i = 0;
        for (; i < n && ((x0 + i) & 7); ++i)
            out[i] = ink[Bit(row, x0 + i)];
        for (; i + 8 <= n; i += 8) {
            const unsigned byte = row[(x0 + i) >> 3];
            for (int k = 0; k < 8; ++k)
                out[i + k] = ink[(byte >> (7 - k)) & 1];
        }
        for (; i < n; ++i)
            out[i] = ink[Bit(row, x0 + i)];
    }
}

// Whether a level halved `shift` times has pixels no larger than a
// destination pixel along an axis of d destination pixels showing s image
// pixels. The window truncates both rectangles to whole pixels, so that a
// view showing an edge of the image at a level's own zoom has a source short
// by up to one destination pixel: that much is allowed for, so the view keeps
// the level of the same zoom elsewhere. Colour, four bytes a pixel, takes the
// level nearest a destination pixel in size instead: a draw then reads at
// most twice the destination's pixels, which memory bandwidth allows.
bool LevelFits(std::int64_t d, std::int64_t s, int shift, PixelKind kind) {
    if (kind == PixelKind::Colour)
        return std::ldexp(double(d), shift) <= std::sqrt(2.0) * double(s);
    return (std::max<std::int64_t>(d - 1, 1) << shift) <= s;
}

// How many times the image may be halved for a draw of sw × sh image pixels
// onto dw × dh; 0 when enlarging.
int WantedShift(int dw, int dh, int sw, int sh, PixelKind kind) {
    int shift = 0;
    while (shift < 30 && LevelFits(dw, sw, shift + 1, kind) && LevelFits(dh, sh, shift + 1, kind))
        ++shift;
    return shift;
}

// What a drawing reads: the coarsest level kept at no more than the wanted
// shift, or, for a bilevel image that lacks the level halved once, its bits
// standing in for that level.
struct Source {
    const CPixelLevel* level = nullptr;
    int shift = 0;  // of the pixels the boxes are built from
    int width = 0, height = 0;
    bool halvedBits = false;
};

Source ChooseSource(const CImageData& image, int wantedShift) {
    Source s;
    s.level = &image.levels.front();
    for (const CPixelLevel& l : image.levels)
        if (l.shift <= wantedShift)
            s.level = &l;
    s.shift = s.level->shift;
    s.width = s.level->width, s.height = s.level->height;
    if (s.level->kind == PixelKind::Bilevel && wantedShift >= 1) {
        s.shift = 1, s.halvedBits = true;
        s.width = HalvedExtent(s.width), s.height = HalvedExtent(s.height);
    }
    return s;
}

// Where a draw reads and writes: the level, how each axis maps onto it, the frame.
struct Stretch {
    const CPixelLevel& level;
    const Source& from;
    const AxisMap& mx;
    const AxisMap& my;
    bool enlarging;
    PixelBuffer& buffer;
};

// Destination rows [yBegin, yEnd) of the stretch.
void DrawRows(const Stretch& s, int yBegin, int yEnd) {
    const CPixelLevel& lv = s.level;
    const int n = s.mx.last - s.mx.first;
    const bool contiguous = s.enlarging && s.mx.lo.back() - s.mx.lo.front() == n - 1;
    const int first = s.mx.lo.front();
    std::unique_ptr<CBoxRow> boxes;
    if (!s.enlarging)
        boxes = std::make_unique<CBoxRow>(lv, s.from.halvedBits, s.mx.lo);
    const std::uint32_t* previous = nullptr;
    int prevLo = -1, prevHi = -1;
    for (int y = yBegin; y < yEnd; ++y) {
        const int lo = s.my.lo[y - s.my.first], hi = s.my.hi[y - s.my.first];
        std::uint32_t* out = s.buffer.Row(y) + s.mx.first;
        if (previous && lo == prevLo && hi == prevHi)
            std::memcpy(out, previous, sizeof(std::uint32_t) * n);
        else if (contiguous)
            CopyRow(lv, lv.Row(lo), first, n, out);
        else if (s.enlarging)
            NearestRow(lv, lv.Row(lo), s.mx.lo.data(), n, out);
        else if (y + 1 < yEnd)
            boxes->Draw(lo, hi, out, s.my.lo[y + 1 - s.my.first], s.my.hi[y + 1 - s.my.first]);
        else
            boxes->Draw(lo, hi, out);
        previous = out;
        prevLo = lo, prevHi = hi;
    }
}

// A large draw is shared out: reading a level is bound by the memory
// bandwidth of one core, and several cores have more. Below these sizes the
// threads cost more than they save.
constexpr int kMaxDrawThreads = 4;
constexpr int kMinRowsPerThread = 64;
constexpr std::int64_t kMinPixelsForThreads = std::int64_t(1) << 18;

}  // namespace

void RenderImage(const CImageData& image, PixelBuffer& buffer, const RECT& dst, const RECT& src) {
    // Extents beyond 2^30 would overflow the fixed-point mapping; no window
    // is that large.
    auto extent = [](LONG a, LONG b) {
        const std::int64_t e = std::int64_t(b) - a;
        return e > 0 && e <= (1 << 30) ? static_cast<int>(e) : 0;
    };
    const int dw = extent(dst.left, dst.right), dh = extent(dst.top, dst.bottom);
    const int sw = extent(src.left, src.right), sh = extent(src.top, src.bottom);
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || image.levels.empty() || !buffer.bits)
        return;
    const CPixelLevel& full = image.Full();
    const bool enlarging = sw <= dw && sh <= dh;
    const Source from = ChooseSource(image, enlarging ? 0 : WantedShift(dw, dh, sw, sh, full.kind));
    const CPixelLevel& lv = *from.level;
    const AxisMap mx = MapAxis(dst.left, dw, src.left, sw, buffer.width, image.Width(), from.shift,
                               from.width, enlarging);
    const AxisMap my = MapAxis(dst.top, dh, src.top, sh, buffer.height, image.Height(), from.shift,
                               from.height, enlarging);
    const int n = mx.last - mx.first;
    if (n <= 0 || my.last <= my.first)
        return;

    const Stretch stretch{lv, from, mx, my, enlarging, buffer};
    const int rows = my.last - my.first;
    const int threads = std::min({LoadThreads(), kMaxDrawThreads, rows / kMinRowsPerThread});
    if (threads <= 1 || std::int64_t(n) * rows < kMinPixelsForThreads) {
        DrawRows(stretch, my.first, my.last);
        return;
    }
    // Each thread a band of rows; all of them end before the frame is used.
    std::vector<std::thread> helpers;
    const int band = (rows + threads - 1) / threads;
    for (int begin = my.first + band; begin < my.last; begin += band)
        helpers.emplace_back(DrawRows, std::cref(stretch), begin, std::min(my.last, begin + band));
    DrawRows(stretch, my.first, std::min(my.last, my.first + band));
    for (std::thread& t : helpers)
        t.join();
}
