#pragma once
// CPaintDC: the device context of a window's WM_PAINT handler. It draws
// through the paint event's painter; made outside a paint event it draws nothing.

#include "platform/DC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    CWnd* m_pWnd;
};
