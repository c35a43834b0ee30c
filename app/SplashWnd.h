#pragma once
// CSplashWnd: the start-up picture in a borderless window in the middle of
// the screen, gone after 750 ms or at the first key or mouse press. There is
// never more than one; it deletes itself when its window is destroyed.

#include "platform/Bitmap.h"
#include "platform/Wnd.h"

class CSplashWnd : public CWnd {
public:
    ~CSplashWnd() override;

    // Whether ShowSplashScreen may show the splash; false until set.
    static void EnableSplashScreen(BOOL bEnable);
    // Shows the splash, owned by pParentWnd when given; nothing while the
    // splash is disabled or shown already.
    static void ShowSplashScreen(CWnd* pParentWnd = nullptr);
    // Takes a key or mouse press away from every window while the splash
    // shows, and hides it; TRUE when the message was taken.
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    // The splash shown now, or nullptr.
    static CSplashWnd* GetSplashWnd() { return s_pSplashWnd; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void PostNcDestroy() override;

private:
    CSplashWnd() = default;
    BOOL Create(CWnd* pParentWnd);
    void HideSplashScreen();

    CBitmap m_bitmap;

    static CSplashWnd* s_pSplashWnd;
    static BOOL s_bSplashEnabled;
};
