#pragma once
// The one seam for message boxes. Everything that asks the user goes through
// AfxMessageBox; tests script the answers, cldtool turns the text into a line
// on standard error, and the windowed program shows a real dialog.

#include <functional>

#include "platform/String.h"
#include "platform/Types.h"

// Button sets.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons (shown by the real dialog only).
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    CString text;
    CString caption;
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs the handler that answers every message box; returns the previous
// one. An empty handler restores the default, which writes the text to
// standard error and answers the first button (IDOK, IDYES).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The caption of AfxMessageBox's boxes: the application's name, which the
// program sets at start (empty until then).
void SetMessageBoxCaption(const CString& caption);
int AfxMessageBox(const CString& text, UINT type = MB_OK);
int MessageBoxWithCaption(const CString& text, const CString& caption, UINT type);
