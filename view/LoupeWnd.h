#pragma once
// CLoupeWnd: the 160 × 160 window without caption that magnifies the image
// under the pointer while Shift is held over an image window, its owner,
// which makes, moves and deletes it. It is an image window of its own on
// the same file (whose decoded pixels the imaging library shares), without
// status bar and without overlays; the open-image table does not know it.
//
// It never takes the activation or the keyboard from its owner, so that
// Shift's release always reaches the owner; it is a popup placed relative to
// its owner, since a top-level window cannot place itself everywhere.

#include "view/ImageWnd.h"

class CLoupeWnd : public CImageWnd {
public:
    static constexpr UINT kLoupeTemplateId = res::IDD_LOUPE;
    static constexpr int kSize = 160;  // pixels across and down

    CLoupeWnd(const CString& imagePath, const CString& title, CImageWnd* pOwner);
    ~CLoupeWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    // The image alone, over the whole client area, black beyond its edges.
    void Render() override;

    // Centres the loupe on the pointer, showing the owner's image point under
    // it at the centre; lets the owner delete it when the pointer is off the image.
    void Follow();
    // One step of 1.0 between four and a hundred times the owner's zoom.
    void LoupeZoomIn();
    void LoupeZoomOut();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;    // client pixels
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;  // client pixels
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
    // The image window's close and destroy ask the table to close the
    // image; the loupe's path is its owner's, whose image stays open.
    void OnClose() override;
    void OnDestroy() override;

private:
    CImageWnd* m_pOwner;
};
