// Bitmaps: their pixels live in a QImage shared with the device contexts.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/DeviceScale.h"
#include "platform/qt/BitmapData.h"
#include "platform/qt/Pictures.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

bool CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    const double ratio = pDC && pDC->GetSafeHdc() ? pDC->GetDeviceRatio() : 1.0;
    if (nWidth < 0 || nHeight < 0 || !(ratio >= 1.0 / 64 && ratio <= 64)) {
        return false;
    }
    // An empty view still gets a frame to select, as the callers expect.
    const int width = nWidth == 0 ? 1 : nWidth;
    const int height = nHeight == 0 ? 1 : nHeight;
    const std::int64_t deviceWidth = ToDevicePixels(width, ratio);
    const std::int64_t deviceHeight = ToDevicePixels(height, ratio);
    // Beyond 2 GiB of pixels no view can be; such a request fails here rather
    // than asking the allocator for terabytes.
    constexpr std::int64_t kMaxBytes = (std::int64_t{1} << 31) - 1;
    if (deviceWidth * deviceHeight * 4 > kMaxBytes) {
        return false;
    }
    QImage image(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight),
                 QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
    }
    image.fill(0xFF000000u);
    image.setDevicePixelRatio(ratio);
    m_pData = std::make_shared<BitmapData>();
    m_pData->image = std::move(image);
    m_pData->width = width;
    m_pData->height = height;
    return true;
}

bool CBitmap::LoadBitmap(UINT nID, UINT nLoadFlags) {
    QImage image = LoadPicture(nID);
    if (image.isNull()) {
        return false;
    }
    if (nLoadFlags & LR_LOADMAP3DCOLORS) {
        Map3DColors(image);
    }
    m_pData = std::make_shared<BitmapData>();
    m_pData->width = image.width();
    m_pData->height = image.height();
    m_pData->image = std::move(image);
    return true;
}

bool CBitmap::DeleteObject() {
    bool was = m_pData != nullptr;
    m_pData.reset();
    return was;
}

bool CBitmap::GetBitmap(BITMAP& bm) const {
    if (!m_pData) {
        return false;
    }
    bm.bmWidth = m_pData->width;
    bm.bmHeight = m_pData->height;
    return true;
}

double CBitmap::GetDeviceRatio() const {
    return m_pData ? m_pData->image.devicePixelRatio() : 1.0;
}
