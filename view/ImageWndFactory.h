#pragma once
// CImageWndFactory: makes the open-image table's windows as real image
// windows, each owned by the given window (the control panel).

#include "model/ImageWindowFactory.h"

class CWnd;

class CImageWndFactory final : public IImageWindowFactory {
public:
    explicit CImageWndFactory(CWnd* pOwner) : m_pOwner(pOwner) {}

    IImageWindow* NewImageWindow(const CString& path, const CString& title,
                                 const CString& projectPath) override;

private:
    CWnd* m_pOwner;
};
