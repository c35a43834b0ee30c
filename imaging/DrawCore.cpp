#include "imaging/DrawCore.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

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
    auto edge = [&](std::int64_t d) { return std::int64_t(src0) * dw + (d - dst0) * std::int64_t(sw); };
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
            if (m.first < end) break;  // past the image: the mapping only grows
            continue;
        }
        if (m.first == end) m.first = d;
        const int lo = enlarging ? static_cast<int>(x)
                                 : std::clamp(static_cast<int>(FloorDiv(edge(d), levelUnit)), 0, levelExtent - 1);
        m.lo.push_back(lo);
        m.hi.push_back(enlarging ? lo : std::min(lo + 1, levelExtent - 1));
    }
    m.last = m.first + static_cast<int>(m.lo.size());
    return m;
}

inline std::uint32_t GreyPixel(unsigned g) { return 0xFF000000u | (g * 0x010101u); }
inline int Bit(const std::uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

inline std::uint32_t Average4(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
    const std::uint32_t m = 0x00FF00FFu;
    std::uint32_t lo = (p & m) + (q & m) + (r & m) + (s & m) + 0x00020002u;
    std::uint32_t hi = ((p >> 8) & m) + ((q >> 8) & m) + ((r >> 8) & m) + ((s >> 8) & m) + 0x00020002u;
    return 0xFF000000u | ((lo >> 2) & m) | (((hi >> 2) & m) << 8);
}

// Nearest pixel: each image pixel becomes a sharp block.
void NearestRow(const CPixelLevel& lv, const std::uint8_t* row, const int* xs, int n,
                std::uint32_t* out) {
    switch (lv.kind) {
        case PixelKind::Bilevel: {
            const std::uint32_t ink[2] = {GreyPixel(lv.ink[0]), GreyPixel(lv.ink[1])};
            for (int i = 0; i < n; ++i) out[i] = ink[Bit(row, xs[i])];
            break;
        }
        case PixelKind::Grey:
            for (int i = 0; i < n; ++i) out[i] = GreyPixel(row[xs[i]]);
            break;
        case PixelKind::Colour: {
            auto px = reinterpret_cast<const std::uint32_t*>(row);
            for (int i = 0; i < n; ++i) out[i] = px[xs[i]] | 0xFF000000u;
            break;
        }
    }
}

// Average of 2 × 2 level pixels.
void BoxRow(const CPixelLevel& lv, const std::uint8_t* a, const std::uint8_t* b, const int* lo,
            const int* hi, int n, std::uint32_t* out) {
    switch (lv.kind) {
        case PixelKind::Bilevel: {
            std::uint32_t grey[5];
            for (int k = 0; k <= 4; ++k) grey[k] = GreyPixel((lv.ink[0] * (4 - k) + lv.ink[1] * k + 2) / 4);
            for (int i = 0; i < n; ++i)
                out[i] = grey[Bit(a, lo[i]) + Bit(a, hi[i]) + Bit(b, lo[i]) + Bit(b, hi[i])];
            break;
        }
        case PixelKind::Grey:
            for (int i = 0; i < n; ++i) out[i] = GreyPixel((a[lo[i]] + a[hi[i]] + b[lo[i]] + b[hi[i]] + 2) >> 2);
            break;
        case PixelKind::Colour: {
            auto pa = reinterpret_cast<const std::uint32_t*>(a);
            auto pb = reinterpret_cast<const std::uint32_t*>(b);
            for (int i = 0; i < n; ++i) out[i] = Average4(pa[lo[i]], pa[hi[i]], pb[lo[i]], pb[hi[i]]);
            break;
        }
    }
}

// The finest level whose pixels are still no larger than a destination pixel
// in either axis; 0 when enlarging.
int ChooseLevel(const CImageData& image, int dw, int dh, int sw, int sh) {
    int level = 0;
    const int top = static_cast<int>(image.levels.size()) - 1;
    while (level < top && (std::int64_t(dw) << (level + 1)) <= sw &&
           (std::int64_t(dh) << (level + 1)) <= sh)
        ++level;
    return level;
}

}  // namespace

void RenderImage(const CImageData& image, PixelBuffer& buffer, const RECT& dst, const RECT& src) {
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || image.levels.empty() || !buffer.bits) return;
    const CPixelLevel& full = image.Full();
    const bool enlarging = sw <= dw && sh <= dh;
    const int level = enlarging ? 0 : ChooseLevel(image, dw, dh, sw, sh);
    const CPixelLevel& lv = image.levels[level];
    const AxisMap mx = MapAxis(dst.left, dw, src.left, sw, buffer.width, full.width, level, lv.width, enlarging);
    const AxisMap my = MapAxis(dst.top, dh, src.top, sh, buffer.height, full.height, level, lv.height, enlarging);
    const int n = mx.last - mx.first;
    if (n <= 0 || my.last <= my.first) return;

    const std::uint32_t* previous = nullptr;
    int prevLo = -1, prevHi = -1;
    for (int y = my.first; y < my.last; ++y) {
        const int lo = my.lo[y - my.first], hi = my.hi[y - my.first];
        std::uint32_t* out = buffer.Row(y) + mx.first;
        if (previous && lo == prevLo && hi == prevHi) {
            std::memcpy(out, previous, sizeof(std::uint32_t) * n);
        } else if (enlarging) {
            NearestRow(lv, lv.Row(lo), mx.lo.data(), n, out);
        } else {
            BoxRow(lv, lv.Row(lo), lv.Row(hi), mx.lo.data(), mx.hi.data(), n, out);
        }
        previous = out;
        prevLo = lo, prevHi = hi;
    }
}
