/*
 * Builds the reduced levels of an image, each from the last one in data.levels, down to 1 × 1. A
 * bilevel image goes first to a grey level a quarter as wide and high, by counting set bits; grey
 * and colour levels are then halved by averaging 2 × 2 pixels. Threads share out the output rows
 * and need no lock, since they write separate rows and only read the input. SSE2 loops take the
 * bulk of a row and scalar loops the rest, and both must round alike or a seam would show.
 */
#include "imaging/Pyramid.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "imaging/LoadLimits.h"
#include "imaging/PixelMemory.h"

namespace {

// Runs body(rowBegin, rowEnd) over [0, rows) on up to `threads` threads.
template <class Body>
void ParallelRows(int rows, int threads, const Body& body) {
    // A thread is worth at least 64 rows: 200 rows with 8 threads allowed use 3, taking 67, 67 and
    // 66. Short images, and a thread count of zero or less, run on the caller.
    const int n = std::max(1, std::min(threads, rows / 64));
    if (n == 1) {
        body(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    const int chunk = (rows + n - 1) / n;
    for (int begin = 0; begin < rows; begin += chunk)
        pool.emplace_back(body, begin, std::min(rows, begin + chunk));
    // The bodies capture the caller's locals by reference, so all threads must end before this
    // returns.
    for (std::thread& t : pool)
        t.join();
}

int Bit(const std::uint8_t* row, int x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// The grey of a 4 × 4 block of bits by the number set in it, and the set bits
// of each half of a byte (the first four bits in the low byte).
struct GreyOfBlocks {
    std::uint8_t grey[17];
    std::uint16_t nibbles[256];

    explicit GreyOfBlocks(const std::uint8_t ink[2]) {
        // The 8 rounds to nearest: ink {0, 255} with 8 bits set gives (2040 + 8) / 16 = 128.
        for (int n = 0; n <= 16; ++n)
            grey[n] = static_cast<std::uint8_t>((ink[0] * (16 - n) + ink[1] * n + 8) / 16);
        // Two counters share one word so that a single sum over four rows serves two blocks; each
        // reaches at most 16 and never carries into the other. The byte 0xF1 gives 0x0104: four
        // bits on the left, one on the right.
        for (int b = 0; b < 256; ++b)
            nibbles[b] = static_cast<std::uint16_t>(__builtin_popcount(b >> 4) |
                                                    __builtin_popcount(b & 15) << 8);
    }
};

// Which pixels of level 0 a pixel of the quartered level covers along one
// axis: as if halved twice, so the last pixel of an odd extent counts twice
// where halving would.
void QuarterSources(int q, int extent, int at[4]) {
    // With halves rounded up, extent 6 halves to 3, so q = 1 has a = b = 2 and covers 4, 5, 4, 5;
    // extent 5 gives 4 four times. The clamps keep each index inside the extent, and repeats keep
    // the count at sixteen bits a block.
    const int halved = HalvedExtent(extent);
    const int a = 2 * q, b = std::min(2 * q + 1, halved - 1);
    at[0] = 2 * a;
    at[1] = std::min(2 * a + 1, extent - 1);
    at[2] = 2 * b;
    at[3] = std::min(2 * b + 1, extent - 1);
}

// Sixteen bytes of each of four bit rows, from byte k, as the greys of the
// 32 blocks of 4 × 4 bits they hold: the set bits of each half byte, summed
// over the rows, then grey = (ink0 × (16 − n) + ink1 × n + 8) ÷ 16 as the
// table has it.
void QuarterBits16(const std::uint8_t* const rows[4], int k, const std::uint8_t ink[2],
                   std::uint8_t* out) {
    const __m128i m55 = _mm_set1_epi8(0x55), m33 = _mm_set1_epi8(0x33), m0f = _mm_set1_epi8(0x0F);
    __m128i first = _mm_setzero_si128(), second = _mm_setzero_si128();
    for (int r = 0; r < 4; ++r) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + k));
        // Counts bits in place, first by pairs and then by half bytes: 0xF1 becomes 0xA1, then
        // 0x41, which reads 4 and 1. The shifts work on 16-bit lanes and drag bits in from the
        // neighbouring byte; the masks drop them.
        __m128i c = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), m55));
        c = _mm_add_epi8(_mm_and_si128(c, m33), _mm_and_si128(_mm_srli_epi16(c, 2), m33));
        first = _mm_add_epi8(first, _mm_and_si128(_mm_srli_epi16(c, 4), m0f));  // high half: left
        second = _mm_add_epi8(second, _mm_and_si128(c, m0f));
    }
    const __m128i zero = _mm_setzero_si128(), eight = _mm_set1_epi16(8);
    const __m128i base = _mm_set1_epi16(static_cast<short>(ink[0] * 16));
    // Negative when bit 1 is the darker ink. The low 16 bits of the product are still right, and
    // the full sum lies between 8 and 4088, so the unsigned shift in grey8 is correct.
    const __m128i step = _mm_set1_epi16(static_cast<short>(ink[1] - ink[0]));
    auto greys = [&](__m128i counts) {
        auto grey8 = [&](__m128i n16) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(base, _mm_mullo_epi16(n16, step)), eight), 4);
        };
        return _mm_packus_epi16(grey8(_mm_unpacklo_epi8(counts, zero)),
                                grey8(_mm_unpackhi_epi8(counts, zero)));
    };
    // Interleaving puts the left and right counts of each byte side by side, which is pixel order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), greys(_mm_unpacklo_epi8(first, second)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), greys(_mm_unpackhi_epi8(first, second)));
}

// Three steps of falling width, all giving the same greys: 16 bytes at a time, then single bytes,
// then single bits. The four rows come from QuarterSources and may repeat at the bottom edge.
void QuarterBitsRow(const CPixelLevel& in, const GreyOfBlocks& table,
                    const std::uint8_t* const rows[4], std::uint8_t* out, int outWidth) {
    // A whole byte holds the columns of two output pixels.
    const int wholeBytes = in.width / 8;
    int k = 0;
    // Only whole bytes of the image are loaded, so no read passes the end of a row.
    for (; k + 16 <= wholeBytes; k += 16)
        QuarterBits16(rows, k, in.ink, out + 2 * k);
    for (; k < wholeBytes; ++k) {
        const unsigned n = table.nibbles[rows[0][k]] + table.nibbles[rows[1][k]] +
                           table.nibbles[rows[2][k]] + table.nibbles[rows[3][k]];
        out[2 * k] = table.grey[n & 0xFF];
        out[2 * k + 1] = table.grey[n >> 8];
    }
    // The columns beyond the last whole byte. A width of 13 leaves pixels 2 and 3 to this loop:
    // pixel 2 covers columns 8 to 11, pixel 3 column 12 four times.
    for (int x = 2 * wholeBytes; x < outWidth; ++x) {
        int columns[4];
        QuarterSources(x, in.width, columns);
        int n = 0;
        for (int r = 0; r < 4; ++r)
            for (int c : columns)
                n += Bit(rows[r], c);
        out[x] = table.grey[n];
    }
}

void HalveGreyRow(const CPixelLevel& in, const std::uint8_t* a, const std::uint8_t* b,
                  std::uint8_t* out, int outWidth) {
    const int pairs = in.width / 2;
    const __m128i lowBytes = _mm_set1_epi16(0x00FF), two = _mm_set1_epi16(2);
    // Sixteen pairs at a time: each 16-bit lane holds a pair, its first byte low.
    auto sums = [&](const std::uint8_t* pa, const std::uint8_t* pb) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb));
        // Four greys sum to at most 1020, so a 16-bit lane has room to spare.
        const __m128i s =
            _mm_add_epi16(_mm_add_epi16(_mm_and_si128(x, lowBytes), _mm_srli_epi16(x, 8)),
                          _mm_add_epi16(_mm_and_si128(y, lowBytes), _mm_srli_epi16(y, 8)));
        return _mm_srli_epi16(_mm_add_epi16(s, two), 2);
    };
    int x = 0;
    for (; x + 16 <= pairs; x += 16)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + x),
            _mm_packus_epi16(sums(a + 2 * x, b + 2 * x), sums(a + 2 * x + 16, b + 2 * x + 16)));
    for (; x < pairs; ++x)
        out[x] =
            static_cast<std::uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    // An odd width leaves a last column with no neighbour, which counts twice: width 5 writes
    // out[2] from column 4. At width 1 this is the only pixel written.
    if (outWidth > pairs) {
        int last = in.width - 1;
        out[pairs] = static_cast<std::uint8_t>((2 * a[last] + 2 * b[last] + 2) >> 2);
    }
}

// Averages four 0x??RRGGBB pixels channel by channel.
inline std::uint32_t Average4(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
    // Two channels are summed in one word, 16 bits apart. Each sum with its rounding 2 is at most
    // 1022, so it cannot reach the other channel; the mask after the shift removes the bits that
    // slid down from it. Values 1, 2, 2, 2 give (7 + 2) >> 2 = 2.
    const std::uint32_t m = 0x00FF00FFu;
    std::uint32_t lo = (p & m) + (q & m) + (r & m) + (s & m) + 0x00020002u;
    std::uint32_t hi =
        ((p >> 8) & m) + ((q >> 8) & m) + ((r >> 8) & m) + ((s >> 8) & m) + 0x00020002u;
    return ((lo >> 2) & m) | (((hi >> 2) & m) << 8);
}

void HalveColourRow(const CPixelLevel& in, const std::uint8_t* a8, const std::uint8_t* b8,
                    std::uint8_t* out8, int outWidth) {
    auto a = reinterpret_cast<const std::uint32_t*>(a8);
    auto b = reinterpret_cast<const std::uint32_t*>(b8);
    auto out = reinterpret_cast<std::uint32_t*>(out8);
    const int pairs = in.width / 2;
    const __m128i two = _mm_set1_epi16(2);
    // Two pairs at a time: the channels of four pixels as 16-bit lanes.
    auto average = [&](int x) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x));
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
        // low holds columns 0 and 1 already summed over both rows, high columns 2 and 3.
        // Regrouping sets columns 0 and 2 against 1 and 3, so each half of the sum is one output
        // pixel.
        const __m128i sum =
            _mm_add_epi16(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
        return _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
    };
    int x = 0;
    for (; x + 4 <= pairs; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(average(x), average(x + 2)));
    for (; x < pairs; ++x)
        out[x] = Average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
    if (outWidth > pairs) {
        int last = in.width - 1;
        out[pairs] = Average4(a[last], a[last], b[last], b[last]);
    }
}

// A level of the given size and kind after `in`, with its pixels allocated;
// false when memory ran out.
bool NewLevel(const CPixelLevel& in, int shifts, PixelKind kind, CPixelLevel& out,
              std::shared_ptr<std::uint8_t>& pixels) {
    out.kind = kind;
    out.shift = in.shift + shifts;
    out.width = in.width;
    out.height = in.height;
    // Halving step by step rather than dividing by four keeps the size in line with
    // QuarterSources, which also halves twice.
    for (int i = 0; i < shifts; ++i)
        out.width = HalvedExtent(out.width), out.height = HalvedExtent(out.height);
    // Rows are packed with no padding, which is also how PyramidBytes counts them.
    out.stride = kind == PixelKind::Colour ? std::ptrdiff_t(out.width) * 4 : out.width;
    const std::size_t bytes = static_cast<std::size_t>(out.stride) * out.height;
    pixels = AllocatePixels(bytes);
    // bits does not own the memory: the caller must keep pixels for as long as the level is used.
    out.bits = pixels.get();
    return pixels != nullptr;
}

bool AppendQuarterOfBits(CImageData& data, int threads) {
    const CPixelLevel in = data.levels.back();
    CPixelLevel out;
    std::shared_ptr<std::uint8_t> pixels;
    // Allocated without throwing, so that a lack of memory here too ends as false.
    std::unique_ptr<GreyOfBlocks> table(new (std::nothrow) GreyOfBlocks(in.ink));
    if (!table || !NewLevel(in, 2, PixelKind::Grey, out, pixels))
        return false;
    ParallelRows(out.height, threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            int at[4];
            QuarterSources(y, in.height, at);
            const std::uint8_t* const rows[4] = {in.Row(at[0]), in.Row(at[1]), in.Row(at[2]),
                                                 in.Row(at[3])};
            QuarterBitsRow(in, *table, rows, pixels.get() + y * out.stride, out.width);
        }
    });
    // The level and its buffer are added only once all rows are filled, so a failure above leaves
    // data as it was.
    data.levels.push_back(out);
    data.owners.push_back(std::move(pixels));
    return true;
}

bool AppendHalvedLevel(CImageData& data, int threads) {
    const CPixelLevel in = data.levels.back();
    CPixelLevel out;
    std::shared_ptr<std::uint8_t> pixels;
    if (!NewHalvedLevel(in, out, pixels))
        return false;
    ParallelRows(out.height, threads,
                 [&](int begin, int end) { HalveRows(in, out, pixels.get(), begin, end); });
    data.levels.push_back(out);
    data.owners.push_back(std::move(pixels));
    return true;
}

bool IsSmallest(const CPixelLevel& level) {
    return level.width <= 1 && level.height <= 1;
}

}  // namespace

// Only sets the size and allocates; the pixels are undefined until HalveRows has covered all rows
// of out.
bool NewHalvedLevel(const CPixelLevel& in, CPixelLevel& out,
                    std::shared_ptr<std::uint8_t>& pixels) {
    return NewLevel(in, 1, in.kind, out, pixels);
}

// begin and end count rows of out, so separate ranges can run on separate threads. Whatever is not
// Grey is read as 32-bit colour: a bilevel level must not come here.
void HalveRows(const CPixelLevel& in, const CPixelLevel& out, std::uint8_t* pixels, int begin,
               int end) {
    for (int y = begin; y < end; ++y) {
        const std::uint8_t* a = in.Row(2 * y);
        // The last row of an odd height is averaged with itself.
        const std::uint8_t* b = in.Row(std::min(2 * y + 1, in.height - 1));
        std::uint8_t* row = pixels + y * out.stride;
        if (in.kind == PixelKind::Grey)
            HalveGreyRow(in, a, b, row, out.width);
        else
            HalveColourRow(in, a, b, row, out.width);
    }
}

bool BuildPyramid(CImageData& data, int threads) {
    const CPixelLevel& full = data.Full();
    bool ok = true;
    if (full.kind == PixelKind::Bilevel) {
        // Halved once the image would be 1 × 1 already: nothing to quarter.
        if (HalvedExtent(full.width) <= 1 && HalvedExtent(full.height) <= 1)
            return true;
        // Appending can move the levels in memory, so full is not read from here on.
        ok = AppendQuarterOfBits(data, threads);
    }
    // A side that reaches 1 stays there while the other goes on shrinking: 5 × 1 gives 3 × 1, 2 ×
    // 1 and 1 × 1.
    while (ok && !IsSmallest(data.levels.back()))
        ok = AppendHalvedLevel(data, threads);
    if (!ok) {
        // All or nothing: the partial pyramid is dropped and the image itself stays. This counts
        // on data holding just level 0 and its one buffer at the start.
        data.levels.resize(1);
        data.owners.resize(1);
    }
    return ok;
}

// Must follow the same steps as BuildPyramid, or the bytes counted would differ from those
// allocated. An 8 × 8 grey image takes 16 + 4 + 1 = 21 bytes, in colour 84.
std::uint64_t PyramidBytes(std::uint64_t width, std::uint64_t height, PixelKind kind) {
    auto halve = [](std::uint64_t n) { return (n + 1) / 2; };
    const std::uint64_t bytesPerPixel = kind == PixelKind::Colour ? 4 : 1;
    if (kind == PixelKind::Bilevel) {
        // The first halving is not counted, as no level of that size is made: a bilevel 8 × 8 goes
        // straight to 2 × 2 and takes 4 + 1 = 5 bytes.
        width = halve(width), height = halve(height);
        if (width <= 1 && height <= 1)
            return 0;
    }
    std::uint64_t total = 0;
    while (width > 1 || height > 1) {
        width = halve(width), height = halve(height);
        total = AddBytes(total, MultiplyBytes(MultiplyBytes(width, height), bytesPerPixel));
    }
    return total;
}
