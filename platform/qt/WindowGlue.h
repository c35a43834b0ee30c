#pragma once
// Private glue between the window core and the Qt side of the platform: a
// window's Qt members, the widget of a window, the painter of the paint event
// being handled and the creation of template controls. Only platform/qt/
// files include this header.

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <climits>
#include <functional>
#include <map>

#include "platform/DialogTemplate.h"
#include "platform/Wnd.h"
#include "platform/qt/WindowHandle.h"

class QPainter;
class QTimer;

namespace platform_qt {

// The Qt side of a window handle.
struct WindowGlue {
    QPointer<QWidget> widget;  // the window; for a top-level window its client area
    QFont font;                // the dialog font, inherited by controls
    std::map<UINT_PTR, QTimer*> timers;
    QPainter* painter = nullptr;       // while WM_PAINT is handled inside a paint event
    QSize lastSize{-1, -1};            // the client size of the last WM_SIZE
    QPoint lastPos{INT_MIN, INT_MIN};  // the position of the last WM_MOVE
};

// The widget of a window (for a top-level window its client area); nullptr
// for a handle of no live window.
QWidget* WidgetOf(HWND hwnd);
// The window of a widget or of its nearest ancestor that is one.
HWND HandleOf(const QWidget* widget);
// Makes widget (and its children without a handle) report as hwnd.
void BindWidget(const QWidget* widget, HWND hwnd);
// The frame widget of a top-level window (the client widget's window).
QWidget* FrameOf(HWND hwnd);
// The painter of the paint event in which hwnd's WM_PAINT is handled now;
// nullptr outside one.
QPainter* CurrentPainter(HWND hwnd);
// Raises a widget where the window system can (the offscreen one cannot).
void RaiseFrame(QWidget* widget);

// Registers a control made of widget as a child window of parent with the
// given id and styles; proc answers the control's own messages. The object
// of the control is a plain CWnd until a wrapper attaches to it.
HWND CreateControlWindow(QWidget* widget, CWnd* parent, UINT id, DWORD style, DWORD exStyle,
                         NativeProc proc);

// Makes the control of a template item inside dialog at rect (dialog client
// pixels); one maker per control kind, defined with the controls.
using ControlMaker =
    std::function<HWND(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect)>;
const std::map<ControlKind, ControlMaker>& StandardControlMakers();

// The font a template names ("ＭＳ Ｐゴシック" 9 point is IPAPGothic at 12 pixels).
QFont DialogFont(const char* name, int pointSize);

// Converts between COLORREF and Qt colours.
QColor ToQColor(COLORREF color);

}  // namespace platform_qt
