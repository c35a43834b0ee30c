#pragma once
// CPanelToggleButton: a panel button that also draws its text and keeps a
// pushed look of its own, which each press of the left button inverts before
// the click is reported. The owner sets the look to match its state.

#include "controls/PanelButton.h"

class CPanelToggleButton : public CPanelButton {
public:
    bool IsPushed() const { return m_bPushed; }
    // Sets the look and redraws the button.
    void SetPushed(bool pushed);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // A second press in quick succession is a click as well, so it inverts
    // the look as the first did.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    void InvertLook();

    bool m_bPushed = false;
};
