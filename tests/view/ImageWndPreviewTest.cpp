// A window on a JPEG above 50 megapixels: its preview shows at once, fitted,
// with a status text saying that measuring waits; clicks measure nothing and
// select nothing until the full image has come from the worker thread, and
// afterwards they do. Panning works on the preview.

#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/BackgroundLoad.h"
#include "platform/Keys.h"
#include "tests/panel/PanelFixture.h"
#include "view/LoupeWnd.h"

namespace {

class ImageWndPreviewTest : public paneltest::PanelTest {
protected:
    // 7200 × 7000 pixels, 50.4 megapixels: grey, compressed to almost nothing.
    std::string LargeJpeg() {
        const std::string path = m_folder / "large.jpg";
        const std::string command =
            "convert -size 7200x7000 xc:'rgb(90,90,90)' -quality 90 '" + path + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? path : std::string();
    }
    CPoint At(CImageWnd* wnd, double ix, double iy) { return viewtest::ClientPointOf(*wnd, ix, iy); }
};

// Keeps the full image from reaching its window until released, so that the
// preview is seen however fast the machine decodes.
struct HeldFullImages {
    HeldFullImages() { CBackgroundLoad::HoldHandOvers(true); }
    ~HeldFullImages() { Release(); }
    void Release() { CBackgroundLoad::HoldHandOvers(false); }
};

TEST_F(ImageWndPreviewTest, MeasuringWaitsForTheFullImage) {
    const std::string path = LargeJpeg();
    ASSERT_FALSE(path.empty());
    HeldFullImages held;
    CImageWnd* wnd = Open(path);
    ASSERT_NE(wnd, nullptr);
    const HWND hwnd = wnd->GetSafeHwnd();
    ASSERT_FALSE(wnd->IsMeasurable());
    EXPECT_EQ(wnd->GetRecord()->GetWidth(), 7200);
    EXPECT_EQ(wnd->GetRecord()->GetHeight(), 7000);
    EXPECT_EQ(harness::StatusText(hwnd, 0),
              "画像を読み込んでいます。読み込みが終わるまで計測はできません。");
    // The preview is drawn: the image's grey, fitted.
    EXPECT_EQ(viewtest::Frame(*wnd, 200, 150), RGB(90, 90, 90));

    harness::TypeKey(hwnd, VK_F8);
    ASSERT_TRUE(m_panel->IsMeasureMode());
    harness::Click(hwnd, At(wnd, 3000, 3000));
    EXPECT_EQ(wnd->GetRecord()->GetMeasurementSet().GetPointCount(), 0);
    harness::MouseMove(hwnd, CPoint(210, 160));
    EXPECT_EQ(harness::StatusText(hwnd, 0),
              "画像を読み込んでいます。読み込みが終わるまで計測はできません。");
    harness::PressKey(hwnd, VK_SHIFT, harness::kShift);
    EXPECT_EQ(wnd->GetLoupe(), nullptr) << "no loupe over the preview";
    harness::ReleaseKey(hwnd, VK_SHIFT);

    held.Release();
    ASSERT_TRUE(harness::WaitUntil([&] { return wnd->IsMeasurable(); }, 60000));
    EXPECT_EQ(viewtest::Frame(*wnd, 200, 150), RGB(90, 90, 90));
    harness::Click(hwnd, At(wnd, 3000, 3000));
    EXPECT_EQ(wnd->GetRecord()->GetMeasurementSet().GetPointCount(), 1);
    harness::MouseMove(hwnd, CPoint(210, 160));
    EXPECT_EQ(std::string(harness::StatusText(hwnd, 0).GetString()).rfind("座標：X=", 0), 0u);
    harness::PressKey(hwnd, VK_SHIFT, harness::kShift);
    EXPECT_NE(wnd->GetLoupe(), nullptr) << "the loupe over the full image";
    harness::ReleaseKey(hwnd, VK_SHIFT);
}

}  // namespace
