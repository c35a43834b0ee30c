#pragma once
// Private: the items of a combo box's list, apart from the widget that shows
// them, so that their rules (sorting, the prefix search) stand on their own.

#include <vector>

#include "platform/String.h"
#include "platform/Types.h"

class CComboList {
public:
    struct Item {
        CString text;
        UINT_PTR data = 0;
    };

    explicit CComboList(bool sorted = false) : m_bSorted(sorted) {}

    // The new item's index: at the end, or in sorted order after equal texts.
    int Add(const CString& text);
    // At nIndex (-1: the end), never sorted; -1 for a bad index.
    int Insert(int nIndex, const CString& text);
    bool Delete(int nIndex);
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsValid(int nIndex) const { return nIndex >= 0 && nIndex < Count(); }
    const Item& At(int nIndex) const { return m_items[static_cast<size_t>(nIndex)]; }
    Item& At(int nIndex) { return m_items[static_cast<size_t>(nIndex)]; }
    // The first item after nStartAfter, wrapping around, whose text begins
    // with (or, exact, equals) text, ignoring the case of ASCII letters.
    // nStartAfter -1 (or beyond the list) searches from the first item. -1 when none.
    int Find(int nStartAfter, const CString& text, bool exact) const;

private:
    bool m_bSorted;
    std::vector<Item> m_items;
};
