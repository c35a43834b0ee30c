#include "imaging/Pyramid.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

namespace {

// Runs body(rowBegin, rowEnd) over [0, rows) on up to `threads` threads.
template <class Body>
void ParallelRows(int rows, int threads, const Body& body) {
    const int n = std::max(1, std::min(threads, rows / 64));
    if (n == 1) {
        body(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    const int chunk = (rows + n - 1) / n;
    for (int begin = 0; begin < rows; begin += chunk)
        pool.emplace_back(body, begin, std::min(rows, begin + chunk));
    for (std::thread& t : pool)
        t.join();
}

struct GreyOfBits {
    // Four output pixels (as one little-endian word) from one byte of each
    // of two input rows: 2 × 2 bits each, most significant bit first.
    std::uint32_t quad[65536];

    explicit GreyOfBits(const std::uint8_t ink[2]) {
        std::uint8_t grey[5];
        for (int n = 0; n <= 4; ++n)
            grey[n] = static_cast<std::uint8_t>((ink[0] * (4 - n) + ink[1] * n + 2) / 4);
        for (int hi = 0; hi < 256; ++hi)
            for (int lo = 0; lo < 256; ++lo) {
                std::uint32_t word = 0;
                for (int j = 0; j < 4; ++j) {
                    int shift = 6 - 2 * j;
                    int n = __builtin_popcount((hi >> shift) & 3) +
                            __builtin_popcount((lo >> shift) & 3);
                    word |= static_cast<std::uint32_t>(grey[n]) << (8 * j);
                }
                quad[hi << 8 | lo] = word;
            }
        for (int n = 0; n <= 4; ++n)
            single[n] = grey[n];
    }
    std::uint8_t single[5];
};

int Bit(const std::uint8_t* row, int x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void HalveBitsRow(const CPixelLevel& in, const GreyOfBits& table, const std::uint8_t* a,
                  const std::uint8_t* b, std::uint8_t* out, int outWidth) {
    const int wholeBytes = in.width / 8;
    for (int i = 0; i < wholeBytes; ++i) {
        std::uint32_t word = table.quad[a[i] << 8 | b[i]];
        std::memcpy(out + 4 * i, &word, 4);
    }
    for (int x = wholeBytes * 4; x < outWidth; ++x) {
        int x0 = 2 * x, x1 = std::min(2 * x + 1, in.width - 1);
        out[x] = table.single[Bit(a, x0) + Bit(a, x1) + Bit(b, x0) + Bit(b, x1)];
    }
}

void HalveGreyRow(const CPixelLevel& in, const std::uint8_t* a, const std::uint8_t* b,
                  std::uint8_t* out, int outWidth) {
    const int pairs = in.width / 2;
    for (int x = 0; x < pairs; ++x)
        out[x] =
            static_cast<std::uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    if (outWidth > pairs) {
        int last = in.width - 1;
        out[pairs] = static_cast<std::uint8_t>((2 * a[last] + 2 * b[last] + 2) >> 2);
    }
}

// Averages four 0x??RRGGBB pixels channel by channel.
inline std::uint32_t Average4(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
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
    for (int x = 0; x < pairs; ++x)
        out[x] = Average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
    if (outWidth > pairs) {
        int last = in.width - 1;
        out[pairs] = Average4(a[last], a[last], b[last], b[last]);
    }
}

bool AppendHalvedLevel(CImageData& data, int threads) {
    const CPixelLevel in = data.levels.back();
    CPixelLevel out;
    out.kind = in.kind == PixelKind::Colour ? PixelKind::Colour : PixelKind::Grey;
    out.width = (in.width + 1) / 2;
    out.height = (in.height + 1) / 2;
    out.stride = out.kind == PixelKind::Colour ? std::ptrdiff_t(out.width) * 4 : out.width;
    const std::size_t bytes = static_cast<std::size_t>(out.stride) * out.height;
    std::shared_ptr<std::uint8_t> pixels(new (std::nothrow) std::uint8_t[bytes],
                                         std::default_delete<std::uint8_t[]>());
    if (!pixels)
        return false;
    out.bits = pixels.get();

    std::unique_ptr<GreyOfBits> table;
    if (in.kind == PixelKind::Bilevel)
        table.reset(new (std::nothrow) GreyOfBits(in.ink));
    if (in.kind == PixelKind::Bilevel && !table)
        return false;
    ParallelRows(out.height, threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* a = in.Row(2 * y);
            const std::uint8_t* b = in.Row(std::min(2 * y + 1, in.height - 1));
            std::uint8_t* row = pixels.get() + y * out.stride;
            if (in.kind == PixelKind::Bilevel)
                HalveBitsRow(in, *table, a, b, row, out.width);
            else if (in.kind == PixelKind::Grey)
                HalveGreyRow(in, a, b, row, out.width);
            else
                HalveColourRow(in, a, b, row, out.width);
        }
    });
    data.levels.push_back(out);
    data.owners.push_back(std::move(pixels));
    return true;
}

}  // namespace

bool BuildPyramid(CImageData& data, int threads) {
    while (data.levels.back().width > 1 || data.levels.back().height > 1) {
        if (!AppendHalvedLevel(data, threads)) {
            data.levels.resize(1);
            data.owners.resize(1);
            return false;
        }
    }
    return true;
}
