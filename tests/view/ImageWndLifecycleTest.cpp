// The image window's activation reports to the control panel, and a window
// without status bar (the loupe's kind) keeps its whole client area as view.

#include "tests/panel/PanelFixture.h"

namespace {

using ImageWndActivation = paneltest::PanelTest;

// Opening leaves the second image current, and the order first, second, first then makes every
// activation a real change. The panel's current image, its selector's entry and the focus must all
// follow the window.
TEST_F(ImageWndActivation, EachActivationMakesTheWindowsImageCurrent) {
    const std::string a = Picture("a.tif", 100, 100);
    const std::string b = Picture("b.tif", 100, 100);
    CImageWnd* first = Open(a);
    CImageWnd* second = Open(b);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(m_panel->GetCurrentImage(), b.c_str());
    // Each activation, the first one included, reports the image.
    for (CImageWnd* wnd : {first, second, first}) {
        // SendMessage returns once the window has handled the message, so the checks can follow
        // without processing events.
        wnd->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_FALSE(wnd->IsFirstActivationPending());
        EXPECT_EQ(m_panel->GetCurrentImage(), wnd->GetImagePath());
        CString item;
        m_panel->GetImageSelector().GetLBText(m_panel->GetImageSelector().GetCurSel(), item);
        EXPECT_EQ(item, wnd->GetTitle());
        EXPECT_EQ(CWnd::GetFocus(), wnd);
    }
}

TEST(ImageWndWithoutStatusBar, ViewsItsWholeClientArea) {
    CTempFolder folder;
    const std::string path = viewtest::MakePicture(folder, "p.tif", 200, 150, 72, 72);
    ASSERT_FALSE(path.empty());
    // Created without a control panel, and given up through Dispose below instead of a delete.
    auto* wnd = new CImageWnd(path.c_str(), "p.tif", nullptr, true, "");
    ASSERT_TRUE(wnd->Create(CImageWnd::kTemplateId, nullptr));
    ASSERT_TRUE(wnd->IsLoaded());
    wnd->ShowWindow(SW_SHOW);
    viewtest::SetClientSize(*wnd, 400, 300);
    // Fitted after the resize, since the zoom follows from the client size: 400 / 200 and 300 /
    // 150 both give 2, so the image fills the view without bands.
    wnd->FitToWindow();
    EXPECT_EQ(wnd->GetStatusBarHeight(), 0);
    EXPECT_EQ(wnd->GetDlgItem(AFX_IDW_STATUS_BAR), nullptr);
    EXPECT_EQ(wnd->GetViewRect(), CRect(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(wnd->GetZoom(), 2.0);
    EXPECT_EQ(viewtest::Frame(*wnd, 200, 250), RGB(128, 128, 128));
    // The last client row shows the image too, where a status bar would have covered it.
    EXPECT_EQ(viewtest::Frame(*wnd, 200, 299), RGB(128, 128, 128));
    wnd->Dispose();
    harness::ProcessEvents();
}

}  // namespace
