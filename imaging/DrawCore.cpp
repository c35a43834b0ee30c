#include "imaging/DrawCore.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
        const int lo = enlarging ? static_cast<int>(x)
                                 : std::clamp(static_cast<int>(FloorDiv(edge(d), levelUnit)), 0,
                                              levelExtent - 1);
        m.lo.push_back(lo);
        m.hi.push_back(enlarging ? lo : std::min(lo + 1, levelExtent - 1));
    }
    m.last = m.first + static_cast<int>(m.lo.size());
    return m;
}

inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint32_t GreyPixel(unsigned g) {
    return 0xFF000000u | (g * 0x010101u);
}
inline int Bit(const std::uint8_t* row, int x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// Nearest pixel: each image pixel becomes a sharp block.
void NearestRow(const CPixelLevel& lv, const std::uint8_t* row, const int* xs, int n,
                std::uint32_t* out) {
    switch (lv.kind) {
        case PixelKind::Bilevel: {
            const std::uint32_t ink[2] = {GreyPixel(lv.ink[0]), GreyPixel(lv.ink[1])};
            for (int i = 0; i < n; ++i)
                out[i] = ink[Bit(row, xs[i])];
            break;
        }
        case PixelKind::Grey:
            for (int i = 0; i < n; ++i)
                out[i] = GreyPixel(row[xs[i]]);
            break;
        case PixelKind::Colour: {
            auto px = reinterpret_cast<const std::uint32_t*>(row);
            for (int i = 0; i < n; ++i)
                out[i] = px[xs[i]] | 0xFF000000u;
            break;
        }
    }
}

// Shrinking, row by row: every destination pixel of a row averages 2 × 2
// level pixels, two neighbouring columns of the same two rows. So the row's
// boxes are computed once per level column, sixteen bytes at a time
// (BoxedColumns), and the destination pixels pick theirs (PickRow).

// Byte-wise rounded average of a and b.
// Sixteen grey bytes as sixteen opaque pixels at out.
inline void StoreGreyPixels(__m128i g, __m128i alpha, std::uint32_t* out) {
    const __m128i lo = _mm_unpacklo_epi8(g, g), hi = _mm_unpackhi_epi8(g, g);
    auto dst = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(dst + 0, _mm_or_si128(_mm_unpacklo_epi16(lo, lo), alpha));
    _mm_storeu_si128(dst + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, lo), alpha));
    _mm_storeu_si128(dst + 2, _mm_or_si128(_mm_unpacklo_epi16(hi, hi), alpha));
    _mm_storeu_si128(dst + 3, _mm_or_si128(_mm_unpackhi_epi16(hi, hi), alpha));
}

inline __m128i Avg(const std::uint8_t* a, const std::uint8_t* b) {
    return _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
}

// out[i] = rounded average of a[i] and b[i], for `bytes` bytes.
void AverageBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes,
                  std::uint8_t* out) {
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Avg(a + i, b + i));
    for (; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>((a[i] + b[i] + 1) >> 1);
}

// Scratch rows of one drawing call.
struct BoxScratch {
    std::vector<std::uint8_t> mixed;   // the two rows averaged, columns first .. first + count
    std::vector<std::uint32_t> boxes;  // 2 × 2 box of columns j and j + 1, as a frame pixel
};

// One byte of bits as eight bytes of 0 or 1, most significant bit first.
struct BitBytes {
    std::uint64_t of[256];
    BitBytes() {
        for (int v = 0; v < 256; ++v) {
            of[v] = 0;
            for (int k = 0; k < 8; ++k)
                of[v] |= std::uint64_t((v >> (7 - k)) & 1) << (8 * k);
        }
    }
};

// BoxedColumns of a bilevel level: set bits per column of the two rows (0 to
// 2), eight columns at a time, then per pair of columns (0 to 4) as grey.
void BoxedBitColumns(const CPixelLevel& lv, const std::uint8_t* a, const std::uint8_t* b, int first,
                     int columns, int count, BoxScratch& s, std::uint32_t* boxes) {
    static const BitBytes table;
    const int base = first & ~7;
    std::uint8_t* c = s.mixed.data();
    for (int k = base / 8; k <= (first + columns - 1) / 8; ++k) {
        const std::uint64_t sum = table.of[a[k]] + table.of[b[k]];
        std::memcpy(c + 8 * k - base, &sum, 8);
    }
    c += first - base;
    c[columns] = c[columns - 1];
    // grey = (ink0 × (4 − n) + ink1 × n + 2) ÷ 4, sixteen columns at a time.
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    const __m128i ink0 = _mm_set1_epi16(static_cast<short>(lv.ink[0] * 4));
    const __m128i step = _mm_set1_epi16(static_cast<short>(lv.ink[1] - lv.ink[0]));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int j = 0;
    for (; j + 16 <= count; j += 16) {
        const __m128i n =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j + 1)));
        auto grey16 = [&](__m128i n16) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(ink0, _mm_mullo_epi16(n16, step)), two), 2);
        };
        const __m128i g = _mm_packus_epi16(grey16(_mm_unpacklo_epi8(n, zero)),
                                           grey16(_mm_unpackhi_epi8(n, zero)));
        StoreGreyPixels(g, alpha, boxes + j);
    }
    for (; j < count; ++j) {
        const int n = c[j] + c[j + 1];
        boxes[j] = GreyPixel((lv.ink[0] * (4 - n) + lv.ink[1] * n + 2) / 4);
    }
}

// boxes[j] for j < count (boxes holds exactly count): the 2 × 2 box of level columns first + j and
// first + j + 1 of rows a and b (the last column pairs with itself).
void BoxedColumns(const CPixelLevel& lv, const std::uint8_t* a, const std::uint8_t* b, int first,
                  int count, BoxScratch& s, std::uint32_t* boxes) {
    const int pairEnd = std::min(first + count, lv.width - 1);  // last column read
    const int columns = pairEnd - first + 1;
    if (lv.kind == PixelKind::Bilevel) {
        BoxedBitColumns(lv, a, b, first, columns, count, s, boxes);
        return;
    }
    const int bpp = lv.kind == PixelKind::Colour ? 4 : 1;
    std::uint8_t* m = s.mixed.data();
    AverageBytes(a + std::size_t(first) * bpp, b + std::size_t(first) * bpp,
                 std::size_t(columns) * bpp, m);
    std::memcpy(m + std::size_t(columns) * bpp, m + std::size_t(columns - 1) * bpp, bpp);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int j = 0;
    if (bpp == 1) {
        for (; j + 16 <= count; j += 16) {
            const __m128i g = Avg(m + j, m + j + 1);
            StoreGreyPixels(g, alpha, boxes + j);
        }
        for (; j < count; ++j)
            boxes[j] = GreyPixel((m[j] + m[j + 1] + 1) >> 1);
    } else {
        for (; j + 4 <= count; j += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(boxes + j),
                             _mm_or_si128(Avg(m + 4 * j, m + 4 * j + 4), alpha));
        for (; j < count; ++j) {
            __m128i one = _mm_avg_epu8(_mm_cvtsi32_si128(static_cast<int>(Load32(m + 4 * j))),
                                       _mm_cvtsi32_si128(static_cast<int>(Load32(m + 4 * j + 4))));
            boxes[j] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(one)) | 0xFF000000u;
        }
    }
}

void PickRow(const std::uint32_t* boxes, const int* at, int n, std::uint32_t* out) {
    for (int i = 0; i < n; ++i)
        out[i] = boxes[at[i]];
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
    const int level = enlarging ? 0 : ChooseLevel(image, dw, dh, sw, sh);
    const CPixelLevel& lv = image.levels[level];
    const AxisMap mx =
        MapAxis(dst.left, dw, src.left, sw, buffer.width, full.width, level, lv.width, enlarging);
    const AxisMap my =
        MapAxis(dst.top, dh, src.top, sh, buffer.height, full.height, level, lv.height, enlarging);
    const int n = mx.last - mx.first;
    if (n <= 0 || my.last <= my.first)
        return;

    const bool contiguous = enlarging && mx.lo.back() - mx.lo.front() == n - 1;
    const int first = mx.lo.front();
    BoxScratch scratch;
    std::vector<int> at;
    if (!enlarging) {
        const int count = mx.lo.back() - first + 1;
        // Room for the vector steps to run past the end.
        scratch.mixed.resize((std::size_t(count) + 2) * 4 + 32);
        scratch.boxes.resize(std::size_t(count) + 16);
        at.resize(n);
        for (int i = 0; i < n; ++i)
            at[i] = mx.lo[i] - first;
    }

    const bool oneBoxEach = !enlarging && mx.lo.back() - first == n - 1;
    const std::uint32_t* previous = nullptr;
    int prevLo = -1, prevHi = -1;
    for (int y = my.first; y < my.last; ++y) {
        const int lo = my.lo[y - my.first], hi = my.hi[y - my.first];
        std::uint32_t* out = buffer.Row(y) + mx.first;
        if (previous && lo == prevLo && hi == prevHi) {
            std::memcpy(out, previous, sizeof(std::uint32_t) * n);
        } else if (contiguous) {
            CopyRow(lv, lv.Row(lo), first, n, out);
        } else if (enlarging) {
            NearestRow(lv, lv.Row(lo), mx.lo.data(), n, out);
        } else {
            // At a zoom of a power of two each destination pixel has a box
            // of its own, and the boxes go straight into the frame.
            if (oneBoxEach) {
                BoxedColumns(lv, lv.Row(lo), lv.Row(hi), first, n, scratch, out);
            } else {
                BoxedColumns(lv, lv.Row(lo), lv.Row(hi), first, mx.lo.back() - first + 1, scratch,
                             scratch.boxes.data());
                PickRow(scratch.boxes.data(), at.data(), n, out);
            }
        }
        previous = out;
        prevLo = lo, prevHi = hi;
    }
}
