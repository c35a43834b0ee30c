#pragma once
// A bitmap: the frame a memory device context draws into, or a picture loaded
// from the registered pictures.

#include <memory>

#include "platform/Types.h"

class CDC;
struct BitmapData;

// Maps the grey tones of a picture to the 3-D system colours: (128, 128, 128)
// to COLOR_3DSHADOW, (192, 192, 192) to COLOR_3DFACE, (223, 223, 223) to COLOR_3DLIGHT.
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;

struct BITMAP {
    LONG bmWidth = 0;
    LONG bmHeight = 0;
};

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // A bitmap whose pixels all start black; a size of 0 gives a 1 x 1 bitmap.
    // The size is in client pixels; on a device context with a device pixel
    // ratio above 1 (a window on a high-density screen) the bitmap holds that
    // many more device pixels and carries the ratio, so that it reaches the
    // screen one to one. False when a side is negative, the pixels would pass
    // 2 GiB or the memory cannot be had.
    bool CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // A registered picture by id; false when the id names none.
    bool LoadBitmap(UINT nID, UINT nLoadFlags = 0);
    bool DeleteObject();
    bool IsCreated() const { return m_pData != nullptr; }
    // The size in client pixels.
    bool GetBitmap(BITMAP& bm) const;
    // Device pixels per client pixel; 1 for pictures and bitmaps never created.
    double GetDeviceRatio() const;

    // Shared with every device context the bitmap is selected into.
    const std::shared_ptr<BitmapData>& Data() const { return m_pData; }

private:
    std::shared_ptr<BitmapData> m_pData;
};
