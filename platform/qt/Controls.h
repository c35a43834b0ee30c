#pragma once
// Private: what the Qt controls share: their text protocol, owner drawing
// through WM_DRAWITEM, and the makers of each template control kind.

#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/ControlMessages.h"
#include "platform/qt/TemplateControls.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

QString ToQString(const char* utf8);
QByteArray ToUtf8(const QString& text);

// Answers WM_SETTEXT (lParam: UTF-8 text) and WM_GETTEXT (lParam: the
// CString to fill) from a text getter and setter; false for any other message.
bool AnswerTextMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                       const std::function<QString()>& get,
                       const std::function<void(const QString&)>& set);

// Sends WM_DRAWITEM for a control to its parent, with a device context over
// painter and the item rectangle rc (control client pixels).
void SendDrawItem(HWND control, UINT ctlType, UINT itemId, UINT itemState, QPainter& painter,
                  const QRect& rc, UINT_PTR itemData);

// The font and the parent widget controls of a dialog are made with.
QFont FontOf(CWnd* dialog);

HWND MakeStatic(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);
HWND MakeButton(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);
HWND MakeEdit(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);
HWND MakeComboBox(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);
HWND MakeUpDown(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);
HWND MakeListView(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);

}  // namespace platform_qt
