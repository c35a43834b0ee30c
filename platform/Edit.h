#pragma once
// CEdit: a single-line or multi-line edit box. Its text is the window text;
// line breaks of a multi-line box are "\r\n".

#include "platform/Wnd.h"

class CEdit : public CWnd {
public:
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
};
