#include "imaging/DrawCore.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
    std::vector<std::uint8_t> halved;  // set bits per column of the level a bilevel image lacks
    std::vector<std::uint32_t> boxes;  // 2 × 2 box of columns j and j + 1, as a frame pixel
};

// One byte of bits as the set bits of each of its groups of kBits, most
// significant group first, one byte each.
template <int kBits, class Word>
struct GroupCounts {
    Word of[256];
    GroupCounts() {
        for (int v = 0; v < 256; ++v) {
            of[v] = 0;
            for (int k = 0; k < 8 / kBits; ++k) {
                const int group = (v >> (8 - kBits * (k + 1))) & ((1 << kBits) - 1);
                of[v] |= Word(__builtin_popcount(group)) << (8 * k);
            }
        }
    }
};
using BitBytes = GroupCounts<1, std::uint64_t>;
using PairBytes = GroupCounts<2, std::uint32_t>;

// Bilevel boxes by their set bits: boxes[j] for j < count is the grey of
// c[j] + c[j + 1] bits set out of 2^logBits, sixteen columns at a time:
// grey = (ink0 × (total − n) + ink1 × n + total ÷ 2) ÷ total.
void PairedCountGreys(const CPixelLevel& lv, const std::uint8_t* c, int count, int logBits,
                      std::uint32_t* boxes) {
    const int total = 1 << logBits;
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(static_cast<short>(total / 2));
    const __m128i ink0 = _mm_set1_epi16(static_cast<short>(lv.ink[0] * total));
    const __m128i step = _mm_set1_epi16(static_cast<short>(lv.ink[1] - lv.ink[0]));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int j = 0;
    for (; j + 16 <= count; j += 16) {
        const __m128i n =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j + 1)));
        auto grey16 = [&](__m128i n16) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(ink0, _mm_mullo_epi16(n16, step)), half), logBits);
        };
        const __m128i g = _mm_packus_epi16(grey16(_mm_unpacklo_epi8(n, zero)),
                                           grey16(_mm_unpackhi_epi8(n, zero)));
        StoreGreyPixels(g, alpha, boxes + j);
    }
    for (; j < count; ++j) {
        const int n = c[j] + c[j + 1];
        boxes[j] = GreyPixel((lv.ink[0] * (total - n) + lv.ink[1] * n + total / 2) >> logBits);
    }
}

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
    PairedCountGreys(lv, c, count, 2, boxes);
}

// PairBytes of sixteen bytes of each of four rows, summed: 64 bytes at out.
void PairCounts16(const std::uint8_t* const rows[4], int k, std::uint8_t* out) {
    const __m128i m55 = _mm_set1_epi8(0x55), m33 = _mm_set1_epi8(0x33), m0f = _mm_set1_epi8(0x0F);
    // Per row: the count of each pair in its two bits, then pairs 1 and 3 of
    // each byte (odd) and pairs 0 and 2 (even) in the two halves of the byte,
    // where four rows sum to at most 8 without carrying over.
    __m128i odd = _mm_setzero_si128(), even = _mm_setzero_si128();
    for (int r = 0; r < 4; ++r) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + k));
        const __m128i pairs = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), m55));
        odd = _mm_add_epi8(odd, _mm_and_si128(pairs, m33));
        even = _mm_add_epi8(even, _mm_and_si128(_mm_srli_epi16(pairs, 2), m33));
    }
    const __m128i p0 = _mm_and_si128(_mm_srli_epi16(even, 4), m0f), p2 = _mm_and_si128(even, m0f);
    const __m128i p1 = _mm_and_si128(_mm_srli_epi16(odd, 4), m0f), p3 = _mm_and_si128(odd, m0f);
    const __m128i lo01 = _mm_unpacklo_epi8(p0, p1), lo23 = _mm_unpacklo_epi8(p2, p3);
    const __m128i hi01 = _mm_unpackhi_epi8(p0, p1), hi23 = _mm_unpackhi_epi8(p2, p3);
    auto dst = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(dst + 0, _mm_unpacklo_epi16(lo01, lo23));
    _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(lo01, lo23));
    _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(hi01, hi23));
    _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(hi01, hi23));
}

// BoxedColumns at the level halved once, which a bilevel image does not keep:
// from its level 0, whose bit rows `rows` make up two rows of that level.
// Each pixel of the halved level is 2 × 2 bits (the last of an odd width or
// height counted twice, as halving would), a box 4 × 4 bits (0 to 16 set).
void BoxedHalvedBitColumns(const CPixelLevel& lv, const std::uint8_t* const rows[4], int first,
                           int count, BoxScratch& s, std::uint32_t* boxes) {
    static const PairBytes table;
    const int pairEnd = std::min(first + count, HalvedExtent(lv.width) - 1);
    const int columns = pairEnd - first + 1;
    // Set bits per halved column, four columns (one byte of each row) at a time.
    const int base = first & ~3;
    std::uint8_t* halved = s.halved.data();
    int k = base / 4;
    for (; k + 16 <= pairEnd / 4 + 1; k += 16)
        PairCounts16(rows, k, halved + 4 * k - base);
    for (; k <= pairEnd / 4; ++k) {
        const std::uint32_t sum = table.of[rows[0][k]] + table.of[rows[1][k]] +
                                  table.of[rows[2][k]] + table.of[rows[3][k]];
        std::memcpy(halved + 4 * k - base, &sum, 4);
    }
    halved += first - base;
    // The last column of an odd width is one column of bits, counted twice;
    // the bit beside it lies beyond the row.
    if (2 * pairEnd + 1 >= lv.width) {
        const int x = lv.width - 1;
        int n = 0;
        for (int r = 0; r < 4; ++r)
            n += (rows[r][x >> 3] >> (7 - (x & 7))) & 1;
        halved[columns - 1] = static_cast<std::uint8_t>(2 * n);
    }
    halved[columns] = halved[columns - 1];
    PairedCountGreys(lv, halved, count, 4, boxes);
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

// How many times the image may be halved before its pixels grow larger than
// a destination pixel in either axis; 0 when enlarging.
int WantedShift(int dw, int dh, int sw, int sh) {
    int shift = 0;
    while (shift < 30 && (std::int64_t(dw) << (shift + 1)) <= sw &&
           (std::int64_t(dh) << (shift + 1)) <= sh)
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

// BoxedColumns of rows lo and hi of the source.
void BoxedRows(const Source& src, int lo, int hi, int first, int count, BoxScratch& s,
               std::uint32_t* boxes) {
    const CPixelLevel& lv = *src.level;
    if (!src.halvedBits) {
        BoxedColumns(lv, lv.Row(lo), lv.Row(hi), first, count, s, boxes);
        return;
    }
    const std::uint8_t* const rows[4] = {
        lv.Row(2 * lo), lv.Row(std::min(2 * lo + 1, lv.height - 1)), lv.Row(2 * hi),
        lv.Row(std::min(2 * hi + 1, lv.height - 1))};
    BoxedHalvedBitColumns(lv, rows, first, count, s, boxes);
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
    const Source from = ChooseSource(image, enlarging ? 0 : WantedShift(dw, dh, sw, sh));
    const CPixelLevel& lv = *from.level;
    const AxisMap mx = MapAxis(dst.left, dw, src.left, sw, buffer.width, full.width, from.shift,
                               from.width, enlarging);
    const AxisMap my = MapAxis(dst.top, dh, src.top, sh, buffer.height, full.height, from.shift,
                               from.height, enlarging);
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
        if (from.halvedBits)
            scratch.halved.resize(std::size_t(count) + 40);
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
                BoxedRows(from, lo, hi, first, n, scratch, out);
            } else {
                BoxedRows(from, lo, hi, first, mx.lo.back() - first + 1, scratch,
                          scratch.boxes.data());
                PickRow(scratch.boxes.data(), at.data(), n, out);
            }
        }
        previous = out;
        prevLo = lo, prevHi = hi;
    }
}
