// Child windows made of a Qt widget: the template controls.
#include <QWidget>

#include "platform/qt/Dispatch.h"
#include "platform/qt/Handles.h"
#include "platform/qt/TemplateControls.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

// Looks up the maker for the item's kind and gives it the rectangle as position and size. An
// unknown kind or a dialog without a live window yields nullptr.
HWND MakeTemplateControl(const DialogItemTemplate& item, CWnd* dialog, const RECT& rect) {
    const auto& makers = StandardControlMakers();
    auto it = makers.find(item.kind);
    if (it == makers.end() || !dialog || !IsLive(dialog->m_hWnd))
        return nullptr;
    ControlMaker maker = it->second;
    return maker(item, dialog,
                 QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

// Wraps the widget in a new CWnd and handle, the CWnd being marked as owned by its handle. On
// nullptr nothing was made and the widget has not been touched.
HWND CreateControlWindow(QWidget* widget, CWnd* parent, UINT id, DWORD style, DWORD exStyle,
                         NativeProc proc) {
    if (!widget || !parent || !IsLive(parent->m_hWnd))
        return nullptr;
    auto* plain = new CWnd;
    HWND hwnd = NewHandle(plain);
    plain->m_hWnd = hwnd;
    hwnd->ownsWnd = true;
    hwnd->qt->widget = widget;
    hwnd->parent = parent->m_hWnd;
    hwnd->id = id;
    hwnd->style = style | WS_CHILD;
    hwnd->exStyle = exStyle;
    hwnd->nativeProc = std::move(proc);
    hwnd->qt->font = parent->m_hWnd->qt->font;
    hwnd->created = true;
    // Must come before setVisible, because changing a widget's parent hides it.
    if (widget->parentWidget() != parent->m_hWnd->qt->widget)
        widget->setParent(parent->m_hWnd->qt->widget);
    widget->setFont(hwnd->qt->font);
    widget->setEnabled(!(style & WS_DISABLED));
    widget->setVisible((style & WS_VISIBLE) != 0);
    BindWidget(widget, hwnd);
    return hwnd;
}

void NotifyParent(HWND control, UINT code) {
    if (!IsLive(control) || !IsLive(control->parent))
        return;
    // The id goes in the low word and the code in the high one: id 5 with code 1 gives 0x10005.
    // Ids are cut to 16 bits.
    Dispatch(control->parent, WM_COMMAND,
             MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(code)),
             reinterpret_cast<LPARAM>(control));
}

}  // namespace platform_qt
