// Window tips as the widget's own tool tip.
#include <QWidget>

#include "platform/ToolTip.h"
#include "platform/qt/WindowGlue.h"

void SetToolTip(CWnd& wnd, const CString& text) {
    if (QWidget* widget = platform_qt::WidgetOf(wnd.GetSafeHwnd()))
        widget->setToolTip(QString::fromUtf8(text.GetString()));
}

CString GetToolTip(const CWnd& wnd) {
    QWidget* widget = platform_qt::WidgetOf(wnd.GetSafeHwnd());
    return widget ? CString(widget->toolTip().toStdString()) : CString();
}
