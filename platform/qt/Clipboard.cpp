// The clipboard over Qt's, which every platform plugin (the offscreen one
// too) provides.
#include <QClipboard>
#include <QGuiApplication>

#include "platform/Clipboard.h"

void SetClipboardText(const CString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(text.GetString(), text.GetLength()));
}

CString GetClipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? CString(clipboard->text().toUtf8().toStdString()) : CString();
}
