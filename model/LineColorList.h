#pragma once
// The two colours a project file stores with each distance line. Lines are
// drawn with their set's colours; this list only travels with the line.

#include "platform/Types.h"

class CLineColorList {
public:
    CLineColorList();
    CLineColorList(const CLineColorList&) = default;
    CLineColorList& operator=(const CLineColorList&) = default;
    virtual ~CLineColorList() = default;

    int GetCount() const { return m_nCount; }
    // Entry i; 0 for i outside 0 to count - 1.
    COLORREF GetAt(int i) const;
    // Ignored for i outside 0 to count - 1.
    void SetAt(int i, COLORREF color);

    bool operator==(const CLineColorList& o) const;
    bool operator!=(const CLineColorList& o) const { return !(*this == o); }

private:
    static constexpr int kEntries = 2;
    int m_nCount = kEntries;
    COLORREF m_values[kEntries];
};
