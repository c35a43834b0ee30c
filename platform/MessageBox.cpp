/*
 * Sends each message box to the installed handler, or answers it at once when there is none.
 * Handler and caption sit in function-local statics, built on first use, so they can be set even
 * while other files' statics are being initialised.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace {

int DefaultAnswer(const MessageBoxRequest& request) {
    std::fprintf(stderr, "%s\n", request.text.GetString());
    // The mask drops the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 0x4 and
    // answers IDYES.
    switch (request.type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
    }
}

MessageBoxHandler& CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

CString& AppCaption() {
    static CString caption;
    return caption;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

int MessageBoxWithCaption(const CString& text, const CString& caption, UINT type) {
    MessageBoxRequest request{text, caption, type};
    const MessageBoxHandler& handler = CurrentHandler();
    return handler ? handler(request) : DefaultAnswer(request);
}

void SetMessageBoxCaption(const CString& caption) {
    AppCaption() = caption;
}

int AfxMessageBox(const CString& text, UINT type) {
    return MessageBoxWithCaption(text, AppCaption(), type);
}
