#pragma once
// CDockPadButton: a square button of the tool-bar that shows its picture,
// raised, or sunk while it is pressed or its state is on.

#include "platform/Bitmap.h"
#include "platform/Button.h"

class CDockPadButton : public CButton {
public:
    // False when no picture has that id.
    bool SetPicture(UINT pictureId);
    // The toggle look; redraws when it changes.
    void SetPushed(bool pushed);
    bool IsPushed() const { return m_bPushed; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    void DrawPicture(CDC& dc, const CRect& face, int shift);

    CBitmap m_picture;
    bool m_bPushed = false;
};
