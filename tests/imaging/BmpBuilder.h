/*
 * Turns a BmpSpec into the bytes of a whole BMP file. MakeBmp has EncodeRow encode the rows in
 * file order and joins them first, because the headers need the size of the pixel data; then it
 * writes the headers, the palette and the pixels. PutLe lays out the numbers. The colours come
 * from the spec's pixel function, which the caller must set and which counts y from the top in
 * either row order.
 */
#pragma once
// Writes small BMP files byte by byte, so that a test controls every field:
// depth, compression, row order and resolution.

#include <cstdint>
#include <functional>
#include <vector>

// Compression has to fit the depth: 1 goes with 8 bits per pixel and 2 with 4. The default width
// of 19 makes rows end unevenly, for example 57 bytes at 24 bits, padded to 60.
struct BmpSpec {
    int width = 19;
    int height = 9;
    int bitsPerPixel = 24;
    int compression = 0;  // 0 none, 1 RLE8, 2 RLE4
    bool topDown = false;
    std::int32_t ppmX = 0;
    std::int32_t ppmY = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    // Palette index (depth ≤ 8) or 0xRRGGBB (deeper) of pixel (x, y), y from the top.
    std::function<std::uint32_t(int, int)> pixel;
};

// Appends the lowest bytes of v, least significant first: 0x0102 in two bytes becomes 02 01.
inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> EncodeRow(const BmpSpec& s, int y) {
    std::vector<std::uint8_t> row;
    if (s.compression == 1 || s.compression == 2) {
        // One run per pixel pair (RLE4) or pixel (RLE8): simple and valid.
        for (int x = 0; x < s.width;) {
            if (s.compression == 1) {
                row.push_back(1);
                row.push_back(static_cast<std::uint8_t>(s.pixel(x, y)));
                x += 1;
            } else {
                // An odd width ends in a run of one with an empty low half: 19 pixels give nine
                // runs of two and one of one.
                int n = x + 1 < s.width ? 2 : 1;
                std::uint32_t b = n == 2 ? s.pixel(x + 1, y) : 0;
                row.push_back(static_cast<std::uint8_t>(n));
                row.push_back(static_cast<std::uint8_t>(s.pixel(x, y) << 4 | b));
                x += n;
            }
        }
        row.push_back(0);
        row.push_back(0);  // end of line
        return row;
    }
    std::uint32_t acc = 0;
    int bits = 0;
    for (int x = 0; x < s.width; ++x) {
        std::uint32_t v = s.pixel(x, y);
        if (s.bitsPerPixel <= 8) {
            // The first pixel ends up in the highest bits: the 4-bit indices 3 and 10 give 0x3A.
            acc = acc << s.bitsPerPixel | v;
            bits += s.bitsPerPixel;
            if (bits == 8)
                row.push_back(static_cast<std::uint8_t>(acc)), acc = 0, bits = 0;
        } else if (s.bitsPerPixel == 16) {
            // Keeps the top five bits of each colour: 0xFF8000 becomes 31, 16 and 0, that is
            // 0x7E00.
            PutLe(row, ((v >> 19) & 31) << 10 | ((v >> 11) & 31) << 5 | ((v >> 3) & 31), 2);
        } else {
            PutLe(row, v & 0xFFFFFF, 3);
            if (s.bitsPerPixel == 32)
                row.push_back(0);
        }
    }
    // Moves leftover bits to the top of the last byte: 19 one-bit pixels leave 3, shifted by 5.
    if (bits)
        row.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
    while (row.size() % 4)
        row.push_back(0);
    return row;
}

inline std::vector<std::uint8_t> MakeBmp(const BmpSpec& s) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < s.height; ++i) {
        int y = s.topDown ? i : s.height - 1 - i;
        std::vector<std::uint8_t> row = EncodeRow(s, y);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (s.compression)
        pixels.push_back(0), pixels.push_back(1);  // end of bitmap
    // File header, info header and four bytes per palette colour; 256 colours put the pixels at
    // 1078.
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(s.palette.size());
    std::vector<std::uint8_t> out = {'B', 'M'};
    PutLe(out, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(s.width), 4);
    // A negative height marks rows stored from the top; the cast keeps its two's complement bits.
    PutLe(out, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<std::uint32_t>(s.bitsPerPixel), 2);
    PutLe(out, static_cast<std::uint32_t>(s.compression), 4);
    PutLe(out, static_cast<std::uint32_t>(pixels.size()), 4);
    PutLe(out, static_cast<std::uint32_t>(s.ppmX), 4);
    PutLe(out, static_cast<std::uint32_t>(s.ppmY), 4);
    PutLe(out, static_cast<std::uint32_t>(s.palette.size()), 4);
    PutLe(out, 0, 4);
    for (std::uint32_t c : s.palette)
        PutLe(out, c & 0xFFFFFF, 4);  // blue, green, red, 0
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
