#pragma once
// One level of pixels as the drawing core reads them: the decoded image itself
// (level 0) or a reduced level of its pyramid. Rows run top-down.

#include <cstddef>
#include <cstdint>

enum class PixelKind {
    Bilevel,  // 1 bit per pixel, most significant bit first; ink[bit] gives the grey
    Grey,     // 8 bits per pixel
    Colour,   // 32 bits per pixel, 0x??RRGGBB (the top byte is ignored)
};

struct CPixelLevel {
    PixelKind kind = PixelKind::Grey;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next
    const std::uint8_t* bits = nullptr;
    std::uint8_t ink[2] = {0, 255};  // bilevel only: grey value of bit 0 and bit 1
    int shift = 0;  // times halved from level 0: a pixel here spans 2^shift image pixels

    const std::uint8_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};
