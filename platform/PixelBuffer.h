#pragma once
// Direct access to the pixels behind a device context, so that the imaging
// library can write a frame without going through per-pixel calls.

#include <cstdint>

#include "platform/Types.h"

struct HDC__;
using HDC = HDC__*;

// 32-bit pixels 0xFFRRGGBB, rows top-down, strideBytes apart. width and
// height are device pixels; ratio is device pixels per client pixel (above 1
// on a high-density screen), mapped as ToDevicePixels (platform/DeviceScale.h) does.
struct PixelBuffer {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;
    double ratio = 1.0;

    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(bits) +
                                                static_cast<std::ptrdiff_t>(y) * strideBytes);
    }
};

// True for a memory device context with a bitmap selected: out then addresses
// that bitmap's pixels, valid until another bitmap is selected.
bool GetDCPixelBuffer(HDC hdc, PixelBuffer& out);

// Copies pixels into any device context (window, paint or memory) at (x, y),
// through its clipping; the fallback where GetDCPixelBuffer gives nothing.
void DrawPixelBuffer(HDC hdc, int x, int y, const PixelBuffer& pixels);
