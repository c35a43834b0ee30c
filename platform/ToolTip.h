#pragma once
// The tip a window shows while the pointer rests on it.

#include "platform/String.h"

class CWnd;

// An empty text removes the tip.
void SetToolTip(CWnd& wnd, const CString& text);
CString GetToolTip(const CWnd& wnd);
