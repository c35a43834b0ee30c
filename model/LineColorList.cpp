/*
 * Two colours held by value and reached through range-checked indices, so copied lists share
 * nothing.
 */
#include "model/LineColorList.h"

CLineColorList::CLineColorList() : m_values{RGB(255, 0, 0), RGB(0, 255, 255)} {}

COLORREF CLineColorList::GetAt(int i) const {
    // Black is also 0, so the result alone cannot tell a black entry from a bad index.
    return (i >= 0 && i < m_nCount) ? m_values[i] : 0;
}

void CLineColorList::SetAt(int i, COLORREF color) {
    if (i >= 0 && i < m_nCount)
        m_values[i] = color;
}

bool CLineColorList::operator==(const CLineColorList& o) const {
    if (m_nCount != o.m_nCount)
        return false;
    for (int i = 0; i < m_nCount; ++i) {
        if (m_values[i] != o.m_values[i])
            return false;
    }
    return true;
}
