// Bitmaps: their pixels live in a QImage shared with the device contexts.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/qt/BitmapData.h"
#include "platform/qt/Pictures.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

bool CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int nWidth, int nHeight) {
    // Beyond 2 GiB of pixels no view can be; such a request fails here rather
    // than asking the allocator for terabytes.
    constexpr std::int64_t kMaxBytes = (std::int64_t{1} << 31) - 1;
    if (nWidth < 0 || nHeight < 0 || std::int64_t{nWidth} * nHeight * 4 > kMaxBytes) {
        return false;
    }
    // An empty view still gets a frame to select, as the callers expect.
    QImage image(nWidth == 0 ? 1 : nWidth, nHeight == 0 ? 1 : nHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
    }
    image.fill(0xFF000000u);
    m_pData = std::make_shared<BitmapData>();
    m_pData->image = std::move(image);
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
    bm.bmWidth = m_pData->image.width();
    bm.bmHeight = m_pData->image.height();
    return true;
}
