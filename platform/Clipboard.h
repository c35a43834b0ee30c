#pragma once
// The desktop's clipboard, as plain text. Tests read back what was put there.

#include "platform/String.h"

// Replaces the clipboard's content with text (UTF-8).
void SetClipboardText(const CString& text);
// The clipboard's plain text; empty when it holds none.
CString GetClipboardText();
