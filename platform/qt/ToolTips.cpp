// Tooltips are the widgets' own.
#include "platform/ToolTipCtrl.h"

#include <QString>
#include <QWidget>

#include "platform/qt/WindowGlue.h"

// Stores a tool's text as the tooltip of the window's own widget and reads it back from there, so
// the control keeps no list of tools.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, const char* text) {
    QWidget* widget = pWnd ? platform_qt::WidgetOf(pWnd->GetSafeHwnd()) : nullptr;
    if (!widget)
        return FALSE;
    // Null text becomes empty, which removes the tooltip.
    widget->setToolTip(QString::fromUtf8(text ? text : ""));
    return TRUE;
}

void CToolTipCtrl::GetText(CString& text, CWnd* pWnd) const {
    QWidget* widget = pWnd ? platform_qt::WidgetOf(pWnd->GetSafeHwnd()) : nullptr;
    text = widget ? CString(widget->toolTip().toStdString()) : CString();
}
