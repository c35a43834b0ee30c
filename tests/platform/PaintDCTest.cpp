// Painting a window: the frame of a memory DC copied to the paint DC, with a
// line drawn over it on the screen only, as the image window paints.

#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include "platform/Bitmap.h"
#include "platform/ClientDC.h"
#include "platform/DC.h"
#include "platform/PaintDC.h"
#include "platform/Pen.h"
#include "platform/PixelBuffer.h"
#include "platform/Wnd.h"
#include "platform/qt/WindowGlue.h"

namespace {

class CFrameWnd : public CWnd {
public:
    CDC m_memDC;
    CBitmap m_frame;
    CBitmap* m_pInitial = nullptr;
    bool m_bPaintDCHadPixels = true;

    // Builds the frame as Render does: a bitmap compatible with the window's
    // DC, black at first, with a red block.
    bool Render() {
        CDC* dc = GetDC();
        if (!dc) {
            return false;
        }
        if (!m_memDC.GetSafeHdc()) {
            m_memDC.CreateCompatibleDC(dc);
        }
        bool ok = m_frame.CreateCompatibleBitmap(dc, 40, 30);
        ReleaseDC(dc);
        m_pInitial = m_memDC.SelectObject(&m_frame);
        m_memDC.FillSolidRect(CRect(10, 10, 20, 20), RGB(255, 0, 0));
        return ok;
    }
    void OnPaint() override {
        CPaintDC dc(this);
        PixelBuffer pixels;
        m_bPaintDCHadPixels = GetDCPixelBuffer(dc.GetSafeHdc(), pixels);
        dc.BitBlt(0, 0, 40, 30, &m_memDC, 0, 0, SRCCOPY);
        CPen green(PS_SOLID, 1, RGB(0, 255, 0));
        CPen* old = dc.SelectObject(&green);
        dc.MoveTo(0, 25);
        dc.LineTo(40, 25);  // on the screen only
        dc.SelectObject(old);
    }
    ~CFrameWnd() override {
        if (m_pInitial) {
            m_memDC.SelectObject(m_pInitial);
        }
    }
};

TEST(PaintDC, CopiesTheFrameAndDrawsOverIt) {
    CFrameWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 60, 50, nullptr));
    ASSERT_TRUE(wnd.Render());
    QWidget* widget = platform_qt::WidgetOf(wnd.GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 0, 0)) << "the frame starts black";
    EXPECT_EQ(shot.pixel(5, 25), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(39, 25), qRgb(0, 255, 0));
    EXPECT_NE(shot.pixel(40, 25), qRgb(0, 255, 0)) << "the line leaves out its last pixel";
    EXPECT_EQ(wnd.m_memDC.GetPixel(5, 25), RGB(0, 0, 0)) << "the frame keeps no screen drawing";
    EXPECT_FALSE(wnd.m_bPaintDCHadPixels) << "only memory frames hand out their pixels";
    wnd.DestroyWindow();
}

// Lines in every direction, dashed with an opaque background, and a text.
void DrawStar(CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, 60, 50), RGB(0, 0, 0));
    const POINT ends[] = {{55, 30}, {42, 48}, {25, 49}, {3, 36},
                          {1, 20},  {14, 2},  {30, 0},  {58, 5}};
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT};
    for (int i = 0; i < 8; ++i) {
        CPen pen(styles[i % 3], 1, RGB(0, 255 - i * 20, i * 30));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(28, 24);
        dc.LineTo(ends[i]);
        dc.SelectObject(old);
    }
    dc.TextOut(2, 30, "12.5mm");
}

class CStarWnd : public CWnd {
public:
    void OnPaint() override {
        CPaintDC dc(this);
        DrawStar(dc);
    }
};

// The screen has no pixels to write into: its lines and texts go through
// the painter, and must cover the same pixels as in a memory frame.
TEST(PaintDC, DrawsTheSamePixelsAsAMemoryFrame) {
    CDC memDC;
    CBitmap frame;
    ASSERT_TRUE(memDC.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(frame.CreateCompatibleBitmap(&memDC, 60, 50));
    CBitmap* initial = memDC.SelectObject(&frame);
    DrawStar(memDC);
    CStarWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "star", WS_POPUP | WS_VISIBLE, 0, 0, 60, 50, nullptr));
    QWidget* widget = platform_qt::WidgetOf(wnd.GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differences = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            const COLORREF px = memDC.GetPixel(x, y);
            differences += shot.pixel(x, y) != qRgb(GetRValue(px), GetGValue(px), GetBValue(px));
        }
    EXPECT_EQ(differences, 0);
    memDC.SelectObject(initial);
    wnd.DestroyWindow();
}

TEST(ClientDC, MakesCompatibleFramesButDrawsNothing) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "client", WS_POPUP, 0, 0, 20, 20, nullptr));
    CClientDC dc(&wnd);
    EXPECT_NE(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_NE(dc.SelectObject(&pen), nullptr);
    EXPECT_TRUE(dc.LineTo(5, 5));
    wnd.DestroyWindow();
}

}  // namespace
