#pragma once
// CLoupeWnd: the small window that magnifies the image under the pointer
// while Shift is held. It is an image window of its own, without status bar
// and without overlays, on its own template.

#include "view/ImageWnd.h"

class CLoupeWnd : public CImageWnd {
public:
    static constexpr UINT kLoupeTemplateId = res::IDD_LOUPE;

    CLoupeWnd(const CString& imagePath, const CString& title, CImageWnd* pOwner)
        : CImageWnd(kLoupeTemplateId, imagePath, title, pOwner, true, CString()),
          m_pOwner(pOwner) {}

    CImageWnd* m_pOwner;
};
