#pragma once
// Private: the controls of dialog templates, made by the Qt controls.

#include "platform/DialogTemplate.h"
#include "platform/qt/WindowHandle.h"

namespace platform_qt {

// Makes the control of a template item inside dialog at rect (dialog client
// pixels); nullptr when no maker knows its kind.
HWND MakeTemplateControl(const DialogItemTemplate& item, CWnd* dialog, const RECT& rect);
// Sends WM_COMMAND (id, code) from a control to its parent.
void NotifyParent(HWND control, UINT code);

}  // namespace platform_qt
