#pragma once
// A device context: the drawing surface of a window's paint event, of a window
// outside painting, or of a bitmap in memory. Drawing follows the rules the
// callers were written for: integer pixels, lines without their last pixel,
// one-pixel lines without smoothing, text at its top-left corner.

#include "platform/Handles.h"
#include "platform/PixelBuffer.h"
#include "platform/String.h"
#include "platform/Types.h"

class CBitmap;
class CBrush;
class CPen;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats.
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOPREFIX = 0x800;

// DrawEdge edges and flags.
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x800;
constexpr UINT BF_SOFT = 0x1000;

// Raster operations of BitBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    // The CDC object behind a handle (owned by the handle); null for null.
    static CDC* FromHandle(HDC hDC);
    bool Attach(HDC hDC);
    HDC Detach();

    // Device pixels per client pixel: the window's screen's for a window or
    // paint DC, the selected bitmap's for a memory DC. Every position and size
    // below stays in client pixels whatever the ratio.
    double GetDeviceRatio() const;

    // A memory device context holding a 1 x 1 black bitmap until another is selected.
    bool CreateCompatibleDC(CDC* pDC);
    bool DeleteDC();

    // Each returns the object selected before, so that the caller can put it back.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    // Memory device contexts only; null elsewhere or for a bitmap never created.
    CBitmap* SelectObject(CBitmap* pBitmap);

    // Returns a positive level for RestoreDC, or 0 on failure.
    int SaveDC();
    // -1 restores the last saved state; a level restores that one and drops those above it.
    bool RestoreDC(int nSavedDC);

    COLORREF SetTextColor(COLORREF cr);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    int SetBkMode(int nMode);
    int GetBkMode() const;

    // Positions and sizes below are in the device context's client pixels.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    CPoint GetCurrentPosition() const;
    bool LineTo(int x, int y);
    bool LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    bool Polyline(const POINT* pPoints, int nCount);

    bool TextOut(int x, int y, const CString& str);
    CSize GetTextExtent(const CString& str) const;
    int DrawText(const CString& str, const RECT& rc, UINT nFormat);

    void FillRect(const RECT& rc, CBrush* pBrush);
    void FillSolidRect(const RECT& rc, COLORREF cr);
    void FrameRect(const RECT& rc, CBrush* pBrush);
    // Inverts every second pixel of the rectangle's border; drawn twice it vanishes.
    void DrawFocusRect(const RECT& rc);
    bool DrawEdge(RECT& rc, UINT nEdge, UINT nFlags);

    COLORREF SetPixel(int x, int y, COLORREF cr);
    // CLR_INVALID outside the surface or where the pixels cannot be read.
    COLORREF GetPixel(int x, int y) const;

    bool BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    bool DrawIcon(int x, int y, HICON hIcon);

protected:
    // Takes a handle that this object deletes with DeleteDC or its destructor.
    void AttachOwned(HDC hDC);

private:
    bool m_bOwnsHandle = false;
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
