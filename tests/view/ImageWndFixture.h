#pragma once
// Image windows for the window tests: a picture made in a fresh temporary
// folder by ImageMagick, opened in a real window on the offscreen platform
// with a client area of a chosen size, and disposed of afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ClientDC.h"
#include "platform/DC.h"
#include "platform/PixelBuffer.h"
#include "tests/persist/TempFolder.h"
#include "tests/support/Harness.h"
#include "view/ImageWnd.h"

namespace viewtest {

// A plain picture of w × h pixels in one colour ("rgb(r,g,b)") at the given
// resolution, written as an uncompressed TIFF; empty when the tool failed.
inline std::string MakePicture(const CTempFolder& folder, const std::string& name, int w, int h,
                               int dpiX, int dpiY, const std::string& colour = "rgb(128,128,128)") {
    const std::string path = folder / name;
    const std::string command =
        "convert -size " + std::to_string(w) + "x" + std::to_string(h) + " 'xc:" + colour +
        "' -type TrueColor -units PixelsPerInch -density " + std::to_string(dpiX) + "x" +
        std::to_string(dpiY) + " -compress None '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? path : std::string();
}

// Resizes a top-level window so that its client area is cx × cy pixels. The
// size MoveWindow takes is measured once and corrected, so that the test does
// not depend on how large the platform draws a frame.
inline void SetClientSize(CWnd& wnd, int cx, int cy) {
    auto clientSize = [&] {
        CRect client;
        wnd.GetClientRect(client);
        return CSize(client.Width(), client.Height());
    };
    CRect window;
    wnd.GetWindowRect(window);
    wnd.MoveWindow(window.left, window.top, cx, cy);
    harness::ProcessEvents();
    const CSize first = clientSize();
    wnd.MoveWindow(window.left, window.top, 2 * cx - first.cx, 2 * cy - first.cy);
    harness::WaitUntil([&] { return clientSize() == CSize(cx, cy); });
    EXPECT_EQ(clientSize(), CSize(cx, cy));
}

// The client pixel of an image point (image pixels from the top-left corner).
inline CPoint ClientPointOf(CImageWnd& wnd, double ix, double iy) {
    CPoint client;
    EXPECT_TRUE(wnd.ImageToClient(C2DVector(ix, iy), client));
    return client;
}

// An image window on a picture, its view (the client area above the status
// bar) viewW × viewH, fitted; null when the window could not be made.
inline CImageWnd* OpenWindow(const std::string& path, int viewW, int viewH) {
    auto* wnd = new CImageWnd(path.c_str(), "picture.tif", nullptr, false, "");
    if (!wnd->Create(CImageWnd::kTemplateId, nullptr)) {
        delete wnd;
        return nullptr;
    }
    wnd->ShowWindow(SW_SHOW);
    SetClientSize(*wnd, viewW, viewH + wnd->GetStatusBarHeight());
    wnd->FitToWindow();
    harness::ProcessEvents();
    return wnd;
}

// The frame's pixel at a client point.
inline COLORREF Frame(CImageWnd& wnd, int x, int y) {
    return harness::FramePixel(wnd.GetFrameDC(), x, y);
}

// Whether the frame at (x, y) shows text exactly as TextOut draws it there:
// the text is drawn into a scratch frame and the text cell compared.
inline bool FrameShowsText(CImageWnd& wnd, int x, int y, const CString& text) {
    CDC scratch;
    CClientDC windowDC(&wnd);
    CBitmap bitmap;
    const CSize extent = wnd.GetFrameDC().GetTextExtent(text);
    if (!scratch.CreateCompatibleDC(&windowDC) ||
        !bitmap.CreateCompatibleBitmap(&windowDC, extent.cx, extent.cy))
        return false;
    CBitmap* previous = scratch.SelectObject(&bitmap);
    scratch.TextOut(0, 0, text);
    bool same = extent.cx > 0;
    for (int j = 0; same && j < extent.cy; ++j)
        for (int i = 0; same && i < extent.cx; ++i)
            same = harness::FramePixel(scratch, i, j) == Frame(wnd, x + i, y + j);
    scratch.SelectObject(previous);
    return same;
}

// How many pixels of the frame have exactly this colour.
inline int CountPixels(CImageWnd& wnd, COLORREF colour) {
    PixelBuffer frame;
    if (!GetDCPixelBuffer(wnd.GetFrameDC().GetSafeHdc(), frame))
        return -1;
    int count = 0;
    const std::uint32_t wanted =
        0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            count += frame.Row(y)[x] == wanted;
    return count;
}

// A window on a fresh picture, disposed of at the end of the test.
class WindowTest : public testing::Test {
protected:
    void Open(int w, int h, int dpiX, int dpiY, int viewW, int viewH,
              const std::string& colour = "rgb(128,128,128)") {
        const std::string path = MakePicture(m_folder, "picture.tif", w, h, dpiX, dpiY, colour);
        ASSERT_FALSE(path.empty()) << "ImageMagick could not write the picture";
        m_wnd = OpenWindow(path, viewW, viewH);
        ASSERT_NE(m_wnd, nullptr);
        ASSERT_TRUE(m_wnd->IsLoaded()) << m_wnd->GetLoadError().str();
    }
    void TearDown() override {
        if (m_wnd)
            m_wnd->Dispose();
        harness::ProcessEvents();
    }
    // Sets the zoom and offsets (image pixels) and renders.
    void View(double zoom, double offsetX = 0.0, double offsetY = 0.0) {
        m_wnd->SetView(zoom, offsetX, offsetY);
    }
    // Each overlay on through the window's own toggle (which renders), or
    // rendered again when it is on already.
    void ShowRulersOverlay() { m_wnd->IsRulersShown() ? m_wnd->Render() : m_wnd->ToggleRulers(); }
    void ShowGridOverlay() { m_wnd->IsGridShown() ? m_wnd->Render() : m_wnd->ToggleGrid(); }
    void ShowCommentOverlay() { m_wnd->IsCommentShown() ? m_wnd->Render() : m_wnd->ToggleComment(); }
    CImageRecord& Record() { return *m_wnd->GetRecord(); }
    CMeasurementSet& Set() { return m_wnd->GetRecord()->GetMeasurementSet(); }

    CTempFolder m_folder;
    CImageWnd* m_wnd = nullptr;
};

}  // namespace viewtest
