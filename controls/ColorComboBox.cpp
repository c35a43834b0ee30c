/*
 * Fills a combo box with the colour table and paints each item as a swatch. The colour travels as
 * item data: FillColors stores it, GetSelectedColor and SelectColor read it back, and DrawItem
 * receives it with the draw request. Attaching to a window and creating one both lead to
 * FillColors, where m_bFilled turns a second call into nothing. The first item is selected after
 * the fill, as an empty list has nothing to select.
 */
#include "controls/ColorComboBox.h"

#include "platform/Brush.h"
#include "platform/DC.h"
#include "platform/System.h"

const ColorEntry g_colorTable[kColorTableSize] = {
    {RGB(0, 0, 0), ""},       {RGB(128, 0, 0), ""},     {RGB(0, 128, 0), ""},
    {RGB(128, 128, 0), ""},   {RGB(0, 0, 128), ""},     {RGB(128, 0, 128), ""},
    {RGB(0, 128, 128), ""},   {RGB(128, 128, 128), ""}, {RGB(192, 192, 192), ""},
    {RGB(255, 0, 0), ""},     {RGB(0, 255, 0), ""},     {RGB(255, 255, 0), ""},
    {RGB(0, 0, 255), ""},     {RGB(255, 0, 255), ""},   {RGB(0, 255, 255), ""},
    {RGB(255, 255, 255), ""},
};

void CColorComboBox::FillColors() {
    if (m_bFilled)
        return;
    for (const ColorEntry& entry : g_colorTable) {
        const int index = AddString(entry.name);
        if (index == CB_ERRSPACE)
            break;
        // The colour goes to the index AddString returned, so the pair stays right wherever the
        // list put the item.
        SetItemData(index, entry.color);
    }
    m_bFilled = true;
}

COLORREF CColorComboBox::GetSelectedColor() {
    const int selected = GetCurSel();
    return selected == CB_ERR ? 0 : static_cast<COLORREF>(GetItemData(selected));
}

int CColorComboBox::SelectColor(COLORREF color) {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<COLORREF>(GetItemData(i)) == color)
            SetCurSel(i);
    }
    return count;
}

void CColorComboBox::PreSubclassWindow() {
    FillColors();
    CComboBox::PreSubclassWindow();
    SetCurSel(0);
}

int CColorComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    FillColors();
    SetCurSel(0);
    return 0;
}

// The swatch keeps a margin of two pixels above, below and to the left, and
// ends at the item's width, so that its right margin is the item's left offset.
void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const RECT r = lpDrawItemStruct->rcItem;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc)
        return;
    const UINT state = lpDrawItemStruct->itemState;
    dc->FillSolidRect(r, (state & ODS_SELECTED) ? highlight : window);
    if (state & ODS_FOCUS)
        dc->DrawFocusRect(r);
    // An itemID of -1 means there is no item to draw, so only the background and the focus
    // rectangle appear.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1))
        return;
    // An item from left 3 to right 103 gets a swatch from 5 to 100, leaving 3 pixels on the right.
    const RECT swatch{r.left + 2, r.top + 2, r.right - r.left, r.bottom - 2};
    const COLORREF color = (state & ODS_DISABLED)
                               ? GetSysColor(COLOR_INACTIVECAPTIONTEXT)
                               : static_cast<COLORREF>(lpDrawItemStruct->itemData);
    dc->FillSolidRect(swatch, color);
    dc->FrameRect(swatch, CBrush::GetStockBrush(BLACK_BRUSH));
}
