// CImage::Draw on a device context: straight into a memory device context's
// pixels where the platform gives them, else through a scratch buffer.

#include <algorithm>
#include <vector>

#include "imaging/Image.h"
#include "platform/DeviceScale.h"

void CImage::Draw(HDC hdc, const RECT* dst, const RECT* src) const {
    if (!hdc || !dst || !src || !m_bHasImage)
        return;
    PixelBuffer target;
    if (GetDCPixelBuffer(hdc, target)) {
        // On a frame of more device pixels than client pixels the image is
        // resampled for the device pixels, so that it shows its full detail.
        const double r = target.ratio;
        const RECT device{ToDevicePixels(dst->left, r), ToDevicePixels(dst->top, r),
                          ToDevicePixels(dst->right, r), ToDevicePixels(dst->bottom, r)};
        DrawToBuffer(target, device, *src);
        return;
    }
    const int w = dst->right - dst->left, h = dst->bottom - dst->top;
    if (w <= 0 || h <= 0)
        return;
    // Pixels whose source lies outside the image stay black, as in a new frame.
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(w) * h, 0xFF000000u);
    PixelBuffer buffer{scratch.data(), w, h, w * 4};
    RECT local{0, 0, w, h};
    DrawToBuffer(buffer, local, *src);
    DrawPixelBuffer(hdc, dst->left, dst->top, buffer);
}
