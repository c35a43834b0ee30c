#include "imaging/BoxRow.h"

#include <emmintrin.h>
#include <immintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imaging/Pyramid.h"

namespace {

inline std::uint32_t GreyPixel(unsigned g) {
    return 0xFF000000u | (g * 0x010101u);
}

inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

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

// Greys by set bits: greys[j] for j < count is the grey of c[j] + c[j + 1]
// bits set out of 2^logBits, sixteen at a time:
// grey = (ink0 × (total − n) + ink1 × n + total ÷ 2) ÷ total.
void PairedCountGreys(const CPixelLevel& lv, const std::uint8_t* c, int count, int logBits,
                      std::uint8_t* greys) {
    const int total = 1 << logBits;
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(static_cast<short>(total / 2));
    const __m128i ink0 = _mm_set1_epi16(static_cast<short>(lv.ink[0] * total));
    const __m128i step = _mm_set1_epi16(static_cast<short>(lv.ink[1] - lv.ink[0]));
    int j = 0;
    for (; j + 16 <= count; j += 16) {
        const __m128i n =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j + 1)));
        auto grey16 = [&](__m128i n16) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(ink0, _mm_mullo_epi16(n16, step)), half), logBits);
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(greys + j),
                         _mm_packus_epi16(grey16(_mm_unpacklo_epi8(n, zero)),
                                          grey16(_mm_unpackhi_epi8(n, zero))));
    }
    for (; j < count; ++j) {
        const int n = c[j] + c[j + 1];
        greys[j] = static_cast<std::uint8_t>(
            (lv.ink[0] * (total - n) + lv.ink[1] * n + total / 2) >> logBits);
    }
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

// Greys as frame pixels, sixteen at a time.
void ExpandGreys(const std::uint8_t* greys, int n, std::uint32_t* out) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 16 <= n; i += 16)
        StoreGreyPixels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(greys + i)), alpha,
                        out + i);
    for (; i < n; ++i)
        out[i] = GreyPixel(greys[i]);
}

void PickGreys(const std::uint8_t* greys, const int* at, int n, std::uint8_t* out) {
    for (int i = 0; i < n; ++i)
        out[i] = greys[at[i]];
}

// MENSORA_DRAW_BASELINE set: only the SSE2 code every x86-64 processor
// runs, so that the tests check it on machines that have more.
bool BaselineOnly() {
    static const bool baseline = std::getenv("MENSORA_DRAW_BASELINE") != nullptr;
    return baseline;
}

inline __m128i Load(const std::uint8_t* aligned) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(aligned));
}

// SSSE3's byte shuffle gathers sixteen greys in two steps, where a loop
// takes one load and one store for each; nearly every x86-64 processor has it.
bool HasByteShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3") && !BaselineOnly();
    return has;
}

// Sixteen destination pixels at a time: the greys of group g lie in the 32
// bytes from base[g]; masks[g] picks them out of the first and the next sixteen.
template <class Shuffle>
__attribute__((target("ssse3"))) void GatherGreys(const std::uint8_t* greys,
                                                  const std::vector<int>& base,
                                                  const std::vector<Shuffle>& masks,
                                                  std::uint32_t* out) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (std::size_t g = 0; g < base.size(); ++g) {
        const std::uint8_t* from = greys + base[g];
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        const __m128i picked = _mm_or_si128(_mm_shuffle_epi8(a, Load(masks[g].low)),
                                            _mm_shuffle_epi8(b, Load(masks[g].high)));
        StoreGreyPixels(picked, alpha, out + 16 * g);
    }
}

// The frame's rows are seldom in the cache: four pixels are gathered into
// one vector store, where one store each would wait on every line's fill.
void PickPixels(const std::uint32_t* boxes, const int* at, int n, std::uint32_t* out) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            _mm_set_epi32(static_cast<int>(boxes[at[i + 3]]), static_cast<int>(boxes[at[i + 2]]),
                          static_cast<int>(boxes[at[i + 1]]), static_cast<int>(boxes[at[i]])));
    for (; i < n; ++i)
        out[i] = boxes[at[i]];
}

// AVX2 makes eight colour boxes, or gathers eight pixels, in the steps
// SSE2 takes for four: a colour draw is bound by those steps once its reads
// are fetched ahead. Nearly every x86-64 processor of the last ten years has it.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && !BaselineOnly();
    return has;
}

__attribute__((target("avx2"))) inline __m256i Avg8(const std::uint8_t* a, const std::uint8_t* b) {
    return _mm256_avg_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

// Boxes from j on, eight at a time while columns j .. j + 8 lie within the
// row: box k is the average of columns k and k + 1 of the rows' average.
// Fetches the lines of `ahead` at the same columns every sixteen boxes.
// Returns the first box not made.
__attribute__((target("avx2"))) int ColourBoxes8(const std::uint8_t* a, const std::uint8_t* b,
                                                 const std::uint8_t* const ahead[2], int j,
                                                 int columns, std::uint32_t* boxes) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; j + 9 <= columns; j += 8) {
        if ((j & 15) == 0) {
            for (const std::uint8_t* row : {ahead[0], ahead[1]})
                if (row)
                    _mm_prefetch(reinterpret_cast<const char*>(row + 4 * j), _MM_HINT_T0);
        }
        const __m256i left = Avg8(a + 4 * j, b + 4 * j);
        const __m256i right = Avg8(a + 4 * j + 4, b + 4 * j + 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(boxes + j),
                            _mm256_or_si256(_mm256_avg_epu8(left, right), alpha));
    }
    return j;
}

}  // namespace

CBoxRow::CBoxRow(const CPixelLevel& level, bool halvedBits, const std::vector<int>& columns)
    : m_level(level), m_halvedBits(halvedBits) {
    const int extent = halvedBits ? HalvedExtent(level.width) : level.width;
    m_first = columns.front();
    m_count = columns.back() - m_first + 1;
    m_columns = std::min(m_first + m_count, extent - 1) - m_first + 1;
    const int n = static_cast<int>(columns.size());
    m_oneEach = m_count == n;
    m_at.resize(columns.size());
    for (int i = 0; i < n; ++i)
        m_at[i] = columns[i] - m_first;
    if (level.kind == PixelKind::Colour) {
        if (!m_oneEach)
            m_boxes.resize(std::size_t(m_count) + 16);
        if (!m_oneEach && HasAvx2())
            PlanColourGathers();
    } else {
        // Room for the vector steps to run past the end.
        m_mixed.resize((std::size_t(m_count) + 2) * 4 + 64);
        // The gathers read up to 32 bytes from a group's first box.
        m_greys.resize(std::size_t(m_count) + 48);
        if (!m_oneEach)
            m_picked.resize(std::size_t(n) + 16);
        if (!m_oneEach && HasByteShuffle())
            PlanGathers();
    }
}

// Each destination pixel's box lies at most two columns past the one before
// (a level pixel is never smaller than half a destination pixel), so the
// boxes of sixteen pixels lie within 31 bytes of the first.
void CBoxRow::PlanGathers() {
    const int groups = static_cast<int>(m_at.size()) / 16;
    for (int g = 0; g < groups; ++g) {
        const int base = m_at[16 * g];
        if (m_at[16 * g + 15] - base > 31)
            return;  // not so: the loop over the pixels takes them all
    }
    m_gatherBase.resize(groups);
    m_gatherMasks.resize(groups);
    for (int g = 0; g < groups; ++g) {
        m_gatherBase[g] = m_at[16 * g];
        // A shuffle index with its top bit set gives 0, so the two halves OR.
        for (int k = 0; k < 16; ++k) {
            const int offset = m_at[16 * g + k] - m_gatherBase[g];
            m_gatherMasks[g].low[k] = offset < 16 ? static_cast<std::uint8_t>(offset) : 0x80;
            m_gatherMasks[g].high[k] = offset >= 16 ? static_cast<std::uint8_t>(offset - 16) : 0x80;
        }
    }
}

// A colour box lies at most two columns past the one before, so the boxes of
// eight pixels lie within sixteen of the first; the gathers read sixteen
// boxes from a group's first, which m_boxes has room for.
void CBoxRow::PlanColourGathers() {
    const int groups = static_cast<int>(m_at.size()) / 8;
    for (int g = 0; g < groups; ++g)
        if (m_at[8 * g + 7] - m_at[8 * g] > 15)
            return;  // not so: the loop over the pixels takes them all
    m_gatherBase.resize(groups);
    m_colourPicks.resize(groups);
    for (int g = 0; g < groups; ++g) {
        m_gatherBase[g] = m_at[8 * g];
        for (int k = 0; k < 8; ++k)
            m_colourPicks[g].at[k] = m_at[8 * g + k] - m_gatherBase[g];
    }
}

// Eight destination pixels at a time: those of group g take boxes
// m_gatherBase[g] + m_colourPicks[g].at[k], each within sixteen of the first.
__attribute__((target("avx2"))) void CBoxRow::GatherColours(std::uint32_t* out) const {
    const __m256i seven = _mm256_set1_epi32(7);
    for (std::size_t g = 0; g < m_gatherBase.size(); ++g) {
        const std::uint32_t* from = m_boxes.data() + m_gatherBase[g];
        const __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(m_colourPicks[g].at));
        const __m256i low = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), at);
        const __m256i high = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8)), at);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g),
                            _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(at, seven)));
    }
}

void CBoxRow::Draw(int lo, int hi, std::uint32_t* out, int nextLo, int nextHi) {
    const int n = static_cast<int>(m_at.size());
    if (m_level.kind == PixelKind::Colour) {
        const std::uint8_t *a = m_level.Row(lo), *b = m_level.Row(hi);
        // Only the rows not read now: the others are in the cache already.
        auto fresh = [&](int y) { return y >= 0 && y != lo && y != hi ? m_level.Row(y) : nullptr; };
        const std::uint8_t* const ahead[2] = {fresh(nextLo),
                                              nextHi != nextLo ? fresh(nextHi) : nullptr};
        if (m_oneEach) {
            ColourBoxes(a, b, ahead, out);
        } else {
            ColourBoxes(a, b, ahead, m_boxes.data());
            const int gathered = static_cast<int>(m_gatherBase.size()) * 8;
            if (gathered > 0)
                GatherColours(out);
            PickPixels(m_boxes.data(), m_at.data() + gathered, n - gathered, out + gathered);
        }
        return;
    }
    if (m_halvedBits)
        HalvedBitBoxes(lo, hi, m_greys.data());
    else if (m_level.kind == PixelKind::Bilevel)
        BitBoxes(m_level.Row(lo), m_level.Row(hi), m_greys.data());
    else
        GreyBoxes(m_level.Row(lo), m_level.Row(hi), m_greys.data());
    if (m_oneEach) {
        ExpandGreys(m_greys.data(), n, out);
        return;
    }
    const int gathered = static_cast<int>(m_gatherBase.size()) * 16;
    if (gathered > 0)
        GatherGreys(m_greys.data(), m_gatherBase, m_gatherMasks, out);
    PickGreys(m_greys.data(), m_at.data() + gathered, n - gathered, m_picked.data());
    ExpandGreys(m_picked.data(), n - gathered, out + gathered);
}

void CBoxRow::GreyBoxes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* greys) {
    std::uint8_t* m = m_mixed.data();
    AverageBytes(a + m_first, b + m_first, std::size_t(m_columns), m);
    m[m_columns] = m[m_columns - 1];
    int j = 0;
    for (; j + 16 <= m_count; j += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(greys + j), Avg(m + j, m + j + 1));
    for (; j < m_count; ++j)
        greys[j] = static_cast<std::uint8_t>((m[j] + m[j + 1] + 1) >> 1);
}

// Set bits per column of the two rows (0 to 2), eight columns at a time,
// then per pair of columns (0 to 4) as grey.
void CBoxRow::BitBoxes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* greys) {
    static const BitBytes table;
    const int base = m_first & ~7;
    std::uint8_t* c = m_mixed.data();
    for (int k = base / 8; k <= (m_first + m_columns - 1) / 8; ++k) {
        const std::uint64_t sum = table.of[a[k]] + table.of[b[k]];
        std::memcpy(c + 8 * k - base, &sum, 8);
    }
    c += m_first - base;
    c[m_columns] = c[m_columns - 1];
    PairedCountGreys(m_level, c, m_count, 2, greys);
}

// Each pixel of the halved level is 2 × 2 bits of level 0 (the last of an
// odd width or height counted twice, as halving would), a box 4 × 4 bits
// (0 to 16 set).
void CBoxRow::HalvedBitBoxes(int lo, int hi, std::uint8_t* greys) {
    static const PairBytes table;
    const CPixelLevel& lv = m_level;
    const std::uint8_t* const rows[4] = {
        lv.Row(2 * lo), lv.Row(std::min(2 * lo + 1, lv.height - 1)), lv.Row(2 * hi),
        lv.Row(std::min(2 * hi + 1, lv.height - 1))};
    const int pairEnd = m_first + m_columns - 1;
    // Set bits per halved column, four columns (one byte of each row) at a time.
    const int base = m_first & ~3;
    std::uint8_t* halved = m_mixed.data();
    int k = base / 4;
    for (; k + 16 <= pairEnd / 4 + 1; k += 16)
        PairCounts16(rows, k, halved + 4 * k - base);
    for (; k <= pairEnd / 4; ++k) {
        const std::uint32_t sum = table.of[rows[0][k]] + table.of[rows[1][k]] +
                                  table.of[rows[2][k]] + table.of[rows[3][k]];
        std::memcpy(halved + 4 * k - base, &sum, 4);
    }
    halved += m_first - base;
    // The last column of an odd width is one column of bits, counted twice;
    // the bit beside it lies beyond the row.
    if (2 * pairEnd + 1 >= lv.width) {
        const int x = lv.width - 1;
        int n = 0;
        for (int r = 0; r < 4; ++r)
            n += (rows[r][x >> 3] >> (7 - (x & 7))) & 1;
        halved[m_columns - 1] = static_cast<std::uint8_t>(2 * n);
    }
    halved[m_columns] = halved[m_columns - 1];
    PairedCountGreys(lv, halved, m_count, 4, greys);
}

// A colour box is the rounded average of its two columns, each the rounded
// average of its two rows. Both averages are made in one pass over the two
// rows, four boxes at a time, with no row of column averages in between; the
// pass also fetches the next destination row's rows, so that reading the
// level, which bounds a colour draw, goes on while this row is worked out.
void CBoxRow::ColourBoxes(const std::uint8_t* a, const std::uint8_t* b,
                          const std::uint8_t* const ahead[2], std::uint32_t* boxes) {
    const std::size_t offset = std::size_t(m_first) * 4;
    a += offset, b += offset;
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Boxes j .. j + 3 read columns j .. j + 4, all within the row read.
    int j = 0;
    if (HasAvx2()) {
        const std::uint8_t* const from[2] = {ahead[0] ? ahead[0] + offset : nullptr,
                                             ahead[1] ? ahead[1] + offset : nullptr};
        j = ColourBoxes8(a, b, from, 0, m_columns, boxes);
    }
    for (; j + 5 <= m_columns; j += 4) {
        if ((j & 15) == 0) {
            for (const std::uint8_t* row : {ahead[0], ahead[1]})
                if (row)
                    _mm_prefetch(reinterpret_cast<const char*>(row + offset + 4 * j), _MM_HINT_T0);
        }
        const __m128i left = Avg(a + 4 * j, b + 4 * j);
        const __m128i right = Avg(a + 4 * j + 4, b + 4 * j + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(boxes + j),
                         _mm_or_si128(_mm_avg_epu8(left, right), alpha));
    }
    // The last box of a row that ends at the level's edge pairs its column with itself.
    auto column = [&](int k) {
        const int c = std::min(k, m_columns - 1) * 4;
        return _mm_avg_epu8(_mm_cvtsi32_si128(static_cast<int>(Load32(a + c))),
                            _mm_cvtsi32_si128(static_cast<int>(Load32(b + c))));
    };
    for (; j < m_count; ++j)
        boxes[j] =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_avg_epu8(column(j), column(j + 1)))) |
            0xFF000000u;
}
