#pragma once
// CColorComboBox: an owner-drawn drop-down list of the sixteen colours of
// g_colorTable, each item a swatch of its colour. It fills itself once, the
// moment it is attached to its window (or creates one), and selects the
// first colour; everything else goes by the items' colours, never by their
// positions.

#include "platform/ComboBox.h"
#include "platform/Types.h"

// One colour of the table; every name is empty, so an item shows its swatch only.
struct ColorEntry {
    COLORREF color;
    char name[16];
};

constexpr int kColorTableSize = 16;

// The sixteen colours of the 16-colour VGA palette, in the order the lists show them.
extern const ColorEntry g_colorTable[kColorTableSize];

class CColorComboBox : public CComboBox {
public:
    // Adds the table's entries in table order, once.
    void FillColors();
    // The selected item's colour; 0 (black) when nothing is selected.
    COLORREF GetSelectedColor();
    // Selects every item of that colour in turn, so the last one stays
    // selected; without one the selection stays. Returns the item count.
    int SelectColor(COLORREF color);

    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    bool m_bFilled = false;
};
