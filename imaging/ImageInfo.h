#pragma once
// What CImage::GetInfo tells of an image: its resolution in whole dots per
// inch, each axis on its own, and where that resolution came from.

class CImageInfo {
public:
    // The part of the file that stated the resolution; None when no part
    // did, and the resolution is the 72 dpi assumed for such files.
    enum class Source { None, TiffTags, BmpPixelsPerMetre, Jfif, Exif };

    CImageInfo() = default;
    virtual ~CImageInfo() = default;

    int m_nDpiX = 72;
    int m_nDpiY = 72;
    Source m_source = Source::None;
};
