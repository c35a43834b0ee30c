#pragma once
// What CImage::GetInfo tells of an image: its resolution in whole dots per
// inch, each axis on its own.

class CImageInfo {
public:
    CImageInfo() = default;
    virtual ~CImageInfo() = default;

    int m_nDpiX = 72;
    int m_nDpiY = 72;
};
