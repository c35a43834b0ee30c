#pragma once
// CClientDC: a window's device context outside painting, which CWnd::GetDC
// also hands out. It serves to make compatible memory contexts and bitmaps;
// the window's pixels are drawn only in its paint event (CPaintDC), so its
// own drawing calls do nothing.

#include "platform/DC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

    CWnd* m_pWnd;
};
