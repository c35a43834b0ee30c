// The splash window under the viewer's application object: shown only when
// allowed and only once, its picture in the middle of the screen, gone after
// its time or at the first press, which no other window then receives.

#include <gtest/gtest.h>

#include "app/SplashWnd.h"
#include "app/ViewerApp.h"
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "res/Resource.h"
#include "tests/support/Harness.h"

namespace {

// The viewer's application object, whose pre-translation gives the splash
// every message first.
CViewerApp& App() {
    // Made at the first call and shared by all tests in this file. SetUp calls App() so that it
    // exists before any message is handled.
    static CViewerApp app;
    return app;
}

// A window that counts the key presses it receives.
class CKeyCounter : public CWnd {
public:
    CKeyCounter() { CreateEx(0, "keys", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr); }
    void OnKeyDown(UINT, UINT, UINT) override { ++m_nKeys; }
    int m_nKeys = 0;
};

// The splash and its permission are reached through static functions of CSplashWnd and so outlive
// a test. Each test starts with the splash allowed; afterwards a remaining one is destroyed,
// showing is forbidden again and waiting events are handled, so that nothing reaches the next
// test.
class SplashWndTest : public testing::Test {
protected:
    void SetUp() override {
        App();
        CSplashWnd::EnableSplashScreen(TRUE);
    }
    void TearDown() override {
        if (CSplashWnd* splash = CSplashWnd::GetSplashWnd())
            splash->DestroyWindow();
        CSplashWnd::EnableSplashScreen(FALSE);
        harness::ProcessEvents();
    }
};

TEST_F(SplashWndTest, DisabledItShowsNothing) {
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen();
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

TEST_F(SplashWndTest, OneSplashShowsThePictureInTheMiddleOfTheScreen) {
    CSplashWnd::ShowSplashScreen();
    CSplashWnd* splash = CSplashWnd::GetSplashWnd();
    ASSERT_NE(splash, nullptr);
    CSplashWnd::ShowSplashScreen();  // a second request keeps the first splash
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), splash);

    CRect client, frame;
    splash->GetClientRect(client);
    EXPECT_EQ(client, CRect(0, 0, 502, 327));
    splash->GetWindowRect(frame);
    // Whole-number halves of the space left over: a screen of 1920 by 1080 puts the corner at 709,
    // 376.
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - 502) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - 327) / 2);

    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(res::IDB_SPLASH));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&picture);
    // Two opposite corners and a point inside. The last pixel of a 502 by 327 picture is 501, 326,
    // so a shifted or scaled picture is likely to show.
    for (const CPoint& p : {CPoint(0, 0), CPoint(251, 100), CPoint(501, 326)})
        EXPECT_EQ(harness::WindowPixel(splash->GetSafeHwnd(), p.x, p.y),
                  harness::FramePixel(dc, p.x, p.y));
}

TEST_F(SplashWndTest, ItGoesByItselfAfterItsTime) {
    CSplashWnd::ShowSplashScreen();
    ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    // Nothing is pressed or destroyed here, so only the splash's own time can end it.
    EXPECT_TRUE(harness::WaitUntil([] { return CSplashWnd::GetSplashWnd() == nullptr; }));
}

TEST_F(SplashWndTest, AKeyPressHidesItAndReachesNoWindow) {
    CKeyCounter window;
    CSplashWnd::ShowSplashScreen();
    ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    // The key is aimed at the counting window, but the application's pre-translation sees it
    // first, ends the splash and swallows it.
    harness::PressKey(window.GetSafeHwnd(), 'A');
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    EXPECT_EQ(window.m_nKeys, 0);
    // Proves that the window can receive keys at all; otherwise the zero above would mean nothing.
    harness::PressKey(window.GetSafeHwnd(), 'A');  // without the splash it arrives
    EXPECT_EQ(window.m_nKeys, 1);
}

TEST_F(SplashWndTest, PressesEndItAndOtherMessagesPass) {
    struct Case {
        UINT message;
        bool taken;
    };
    const Case cases[] = {
        {WM_KEYDOWN, true},       {WM_SYSKEYDOWN, true},    {WM_LBUTTONDOWN, true},
        {WM_RBUTTONDOWN, true},   {WM_MBUTTONDOWN, true},   {WM_NCLBUTTONDOWN, true},
        {WM_NCRBUTTONDOWN, true}, {WM_NCMBUTTONDOWN, true}, {WM_MOUSEMOVE, false},
        {WM_KEYUP, false},        {WM_LBUTTONUP, false},    {WM_TIMER, false},
    };
    for (const Case& c : cases) {
        // After a message that was taken this makes a new splash; after one that passed, the old
        // one is still up and is kept.
        CSplashWnd::ShowSplashScreen();
        ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
        MSG msg;
        msg.message = c.message;
        EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(&msg) != FALSE, c.taken) << c.message;
        EXPECT_EQ(CSplashWnd::GetSplashWnd() == nullptr, c.taken) << c.message;
    }
    MSG press;
    press.message = WM_KEYDOWN;
    // The last row, WM_TIMER, passes and leaves its splash standing. It has to go first, so that
    // the key press below meets no splash and must be let through.
    if (CSplashWnd* splash = CSplashWnd::GetSplashWnd())
        splash->DestroyWindow();
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&press)) << "no splash, nothing taken";
}

}  // namespace
