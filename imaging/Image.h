#pragma once
// CImage: a decoded raster image (TIFF, BMP or JPEG, told apart by content)
// that draws any part of itself stretched into a rectangle.

#include <memory>

#include "imaging/ImageInfo.h"
#include "imaging/LoadError.h"
#include "imaging/LoadOption.h"
#include "imaging/PixelLevel.h"
#include "platform/PixelBuffer.h"
#include "platform/String.h"
#include "platform/Types.h"

class CImageData;

class CImage {
public:
    CImage();
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Nonzero when the file was decoded. On failure the object keeps what it
    // held before and GetLastErrorText says why.
    int Load(const char* path, const CLoadOption& option);

    // Images above this many pixels are worth a preview first.
    static constexpr unsigned long long kPreviewPixels = 50'000'000;
    // For a JPEG above kPreviewPixels: decodes it at an eighth of its size,
    // which takes a fraction of the time, as a preview that has the image's
    // size and resolution and draws as the image would, only coarser; nothing
    // may be measured on it (IsPreview). Nonzero when it did; 0 for any other
    // file, or one whose preview fails, and the object is left as it was:
    // Load decodes it then, and tells why it fails.
    int LoadPreview(const char* path);
    bool IsPreview() const;
    // Whether a window should show this file's preview while its full decode
    // runs on another thread: a JPEG above kPreviewPixels, where the process
    // may run on more than one CPU.
    static bool HasPreview(const char* path);

    // Resolution in dots per inch; false (info unchanged) without an image.
    bool GetInfo(CImageInfo& info) const;

    // Stretches src (image pixels) onto dst (pixels of the device context).
    void Draw(HDC hdc, const RECT* dst, const RECT* src) const;

    // The same into a pixel buffer: dst in buffer pixels, clipped to the buffer;
    // pixels whose source lies outside the image are left as they are.
    void DrawToBuffer(PixelBuffer& buffer, const RECT& dst, const RECT& src) const;

    LoadError GetLastError() const { return m_lastError; }
    // One short Japanese sentence for the last failure; empty after a success.
    CString GetLastErrorText() const { return LoadErrorText(m_lastError); }
    // "tiff", "bmp" or "jpeg"; empty without an image.
    CString GetFormatName() const;
    // Bytes held by the decoded pixels and their pyramid; 0 without an image.
    unsigned long long GetPixelBytes() const;
    // The decoded pixels at full size, read-only, for writing them out; null
    // without an image and for a preview. Valid while the object keeps them.
    const CPixelLevel* GetFullPixels() const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bHasImage = false;

private:
    void Take(const std::shared_ptr<const CImageData>& data);

    std::shared_ptr<const CImageData> m_data;
    LoadError m_lastError = LoadError::None;
};
