#pragma once
// Private glue between the window core and the Qt side of the platform: the
// handle's structure, the widget of a window, the painter of the paint event
// being handled and the creation of template controls. Only platform/ .cpp
// files include this header.

#include <QFont>
#include <QPointer>
#include <QSize>
#include <climits>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/DialogTemplate.h"
#include "platform/Wnd.h"

class QPainter;
class QTimer;

// A control's own window procedure: returns true when it handled the message
// (result in result), false to let the platform's default processing run.
using NativeProc = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

struct HWND__ {
    CWnd* wnd = nullptr;       // the object; a plain CWnd owned here for template controls
    bool ownsWnd = false;      // wnd was made by the platform for a control
    QPointer<QWidget> widget;  // the window; for a top-level window its client area
    HWND parent = nullptr;     // WS_CHILD: the parent; otherwise the owner
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    NativeProc nativeProc;
    QFont font;  // the dialog font, inherited by controls
    bool eraseNeeded = false;
    bool invalid = false;
    bool created = false;  // WM_CREATE has returned: size and move reports may follow
    bool destroying = false;
    std::map<UINT_PTR, QTimer*> timers;
    QPainter* painter = nullptr;  // while WM_PAINT is handled inside a paint event
    HMENU menu = nullptr;         // menu bar
    HMENU systemMenu = nullptr;
    CString text;                 // caption or control text
    bool hasBackground = true;    // WM_ERASEBKGND fills with background
    COLORREF background = 0;
    QSize lastSize{-1, -1};       // the client size of the last WM_SIZE
    QPoint lastPos{INT_MIN, INT_MIN};  // the position of the last WM_MOVE
    bool minimized = false;
    HWND lastFocus = nullptr;     // a dialog's control that had the focus last
};

namespace platform_qt {

// The widget of a window (for a top-level window its client area); nullptr
// for a handle of no live window.
QWidget* WidgetOf(HWND hwnd);
// The window of a widget or of its nearest ancestor that is one.
HWND HandleOf(const QWidget* widget);
// The painter of the paint event in which hwnd's WM_PAINT is handled now;
// nullptr outside one.
QPainter* CurrentPainter(HWND hwnd);

// Registers a control made of widget as a child window of parent with the
// given id and styles; proc answers the control's own messages. The object
// of the control is a plain CWnd until a wrapper attaches to it.
HWND CreateControlWindow(QWidget* widget, CWnd* parent, UINT id, DWORD style, DWORD exStyle,
                         NativeProc proc);
// Sends WM_COMMAND (id, code) from a control to its parent.
void NotifyParent(HWND control, UINT code);

// Makes the control of a template item inside dialog at rect (dialog client
// pixels); nullptr when no maker is registered for its kind.
using ControlMaker =
    std::function<HWND(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect)>;
void RegisterControlMaker(ControlKind kind, ControlMaker maker);
HWND MakeTemplateControl(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect);
// Defined with the controls: registers the maker of every control kind.
void RegisterStandardControls();

// The font a template names ("ＭＳ Ｐゴシック" 9 point is IPAPGothic at 12 pixels).
QFont DialogFont(const char* name, int pointSize);

// Converts between COLORREF and Qt colours.
QColor ToQColor(COLORREF color);

}  // namespace platform_qt
