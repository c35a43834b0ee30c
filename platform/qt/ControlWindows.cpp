// Child windows made of a Qt widget: the template controls and their makers.
#include <QWidget>
#include <map>

#include "platform/qt/Core.h"

namespace platform_qt {

namespace {

std::map<ControlKind, ControlMaker>& Makers() {
    static std::map<ControlKind, ControlMaker> makers;
    return makers;
}

}  // namespace

void RegisterControlMaker(ControlKind kind, ControlMaker maker) {
    Makers()[kind] = std::move(maker);
}

void RegisterStandardControlsOnce() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStandardControls();
}

HWND MakeTemplateControl(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    auto it = Makers().find(item.kind);
    if (it == Makers().end() || !dialog || !IsLive(dialog->m_hWnd))
        return nullptr;
    ControlMaker maker = it->second;
    return maker(item, dialog, rect);
}

HWND CreateControlWindow(QWidget* widget, CWnd* parent, UINT id, DWORD style, DWORD exStyle,
                         NativeProc proc) {
    if (!widget || !parent || !IsLive(parent->m_hWnd))
        return nullptr;
    auto* plain = new CWnd;
    HWND hwnd = NewHandle(plain);
    plain->m_hWnd = hwnd;
    hwnd->ownsWnd = true;
    hwnd->widget = widget;
    hwnd->parent = parent->m_hWnd;
    hwnd->id = id;
    hwnd->style = style | WS_CHILD;
    hwnd->exStyle = exStyle;
    hwnd->nativeProc = std::move(proc);
    hwnd->font = parent->m_hWnd->font;
    hwnd->created = true;
    if (widget->parentWidget() != parent->m_hWnd->widget)
        widget->setParent(parent->m_hWnd->widget);
    widget->setFont(hwnd->font);
    widget->setEnabled(!(style & WS_DISABLED));
    widget->setVisible((style & WS_VISIBLE) != 0);
    BindWidget(widget, hwnd);
    return hwnd;
}

void NotifyParent(HWND control, UINT code) {
    if (!IsLive(control) || !IsLive(control->parent))
        return;
    Dispatch(control->parent, WM_COMMAND,
             MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(code)),
             reinterpret_cast<LPARAM>(control));
}

}  // namespace platform_qt
