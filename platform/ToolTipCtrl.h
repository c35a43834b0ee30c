#pragma once
// CToolTipCtrl: texts that show while the pointer rests on a window of this
// process; the window system draws and times them.

#include "platform/String.h"
#include "platform/Types.h"

class CWnd;

class CToolTipCtrl {
public:
    // Shows text over pWnd from now on; FALSE for no live window.
    BOOL AddTool(CWnd* pWnd, const char* text);
    // The text shown over pWnd; empty for none.
    void GetText(CString& text, CWnd* pWnd) const;
};
