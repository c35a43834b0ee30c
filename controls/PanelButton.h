#pragma once
// CPanelButton: an owner-drawn button of the control panel. It shows a
// picture per state, centred on its face inside a raised edge, or a sunken
// one with the picture moved one border right and down while it is pressed.
// Its own text is not drawn; it is the button's tip instead.

#include "platform/Button.h"
#include "platform/Types.h"

class CDC;

class CPanelButton : public CButton {
public:
    // The pictures' bitmap ids; 0 for the pressed or the disabled picture
    // means the normal one (greyed, for the disabled state).
    void SetBitmaps(UINT normal, UINT pressed, UINT disabled);
    UINT GetBitmapNormal() const { return m_nBitmapNormal; }
    UINT GetBitmapPressed() const { return m_nBitmapPressed; }
    UINT GetBitmapDisabled() const { return m_nBitmapDisabled; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The tip shows the button's text.
    void PreSubclassWindow() override;

protected:
    // Where the picture went, in the item's pixels: its top-left corner before
    // the offset (the focus rectangle's origin) and its size.
    struct PicturePlace {
        CPoint corner;
        CSize size;
    };
    // Draws the picture that state chooses onto the face of item, moved by
    // offset; false when the picture cannot be loaded.
    bool DrawPicture(CDC& dc, const RECT& item, UINT state, CPoint offset, PicturePlace& place);

private:
    // The picture's id for state, and whether it must be greyed.
    UINT ChoosePicture(UINT state, bool& grey) const;

    UINT m_nBitmapNormal = 0;
    UINT m_nBitmapPressed = 0;
    UINT m_nBitmapDisabled = 0;
};
