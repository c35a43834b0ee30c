/*
 * Keeps the combo box's items in a vector and finds them by text without regard to ASCII case. In
 * a sorted list, Add places an item by binary search and so relies on the order already there,
 * which Insert does not look at. Insertions and deletions shift the later indexes.
 */
#include "platform/qt/ComboList.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Folded(const CString& s) {
    std::string out = s.str();
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and stay as they are.
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return out;
}

// Case-insensitive for ASCII, then by bytes, so that the order is total.
bool SortsBefore(const CString& a, const CString& b) {
    std::string fa = Folded(a), fb = Folded(b);
    // "Abc" and "abc" fold alike, so their bytes decide and "Abc" comes first.
    return fa != fb ? fa < fb : a.str() < b.str();
}

}  // namespace

int CComboList::Add(const CString& text) {
    if (!m_bSorted) {
        m_items.push_back({text, 0});
        return Count() - 1;
    }
    auto pos =
        std::upper_bound(m_items.begin(), m_items.end(), text,
                         [](const CString& t, const Item& i) { return SortsBefore(t, i.text); });
    pos = m_items.insert(pos, {text, 0});
    return static_cast<int>(pos - m_items.begin());
}

int CComboList::Insert(int nIndex, const CString& text) {
    if (nIndex == -1) {
        nIndex = Count();
    }
    if (nIndex < 0 || nIndex > Count()) {
        return -1;
    }
    m_items.insert(m_items.begin() + nIndex, {text, 0});
    return nIndex;
}

bool CComboList::Delete(int nIndex) {
    if (!IsValid(nIndex)) {
        return false;
    }
    m_items.erase(m_items.begin() + nIndex);
    return true;
}

int CComboList::Find(int nStartAfter, const CString& text, bool exact) const {
    const int n = Count();
    const std::string wanted = Folded(text);
    int first = (nStartAfter < 0 || nStartAfter >= n) ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k) {
        // With 4 items and nStartAfter 2 the order is 3, 0, 1, 2: the starting item comes last.
        int i = (first + k) % n;
        std::string candidate = Folded(At(i).text);
        bool match = exact ? candidate == wanted : candidate.compare(0, wanted.size(), wanted) == 0;
        if (match) {
            return i;
        }
    }
    return -1;
}
