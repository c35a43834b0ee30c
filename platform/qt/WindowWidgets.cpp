#include "platform/qt/WindowWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QWindowStateChangeEvent>

#include "platform/qt/Dispatch.h"
#include "platform/qt/DropTarget.h"
#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/Handles.h"

namespace platform_qt {

void ReportSize(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    if (!w || !hwnd->created || hwnd->destroying)
        return;
    const QSize size = w->size();
    if (size == hwnd->qt->lastSize)
        return;
    hwnd->qt->lastSize = size;
    const WPARAM kind = hwnd->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    Dispatch(hwnd, WM_SIZE, kind,
             MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
}

void ReportMove(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    if (!w || !hwnd->created || hwnd->destroying)
        return;
    // A top-level window reports its client origin on the screen, a child its
    // position in the parent's client area.
    const QPoint pos = IsTopLevel(hwnd) ? w->mapToGlobal(QPoint(0, 0)) : w->pos();
    if (pos == hwnd->qt->lastPos)
        return;
    hwnd->qt->lastPos = pos;
    Dispatch(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y())));
}

// ---- client -----------------------------------------------------------------

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {
    // The window paints itself; what it does not paint stays as it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window takes the focus when it is given it (SetFocus, activation),
    // never by Tab or a click of its own: a dialog keeps it in its controls.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void ClientWidget::paintEvent(QPaintEvent*) {
    HWND hwnd = m_hwnd;
    if (!IsLive(hwnd) || !hwnd->wnd || hwnd->qt->painter)
        return;
    QPainter painter(this);
    hwnd->qt->painter = &painter;
    if (hwnd->eraseNeeded) {
        hwnd->eraseNeeded = false;
        Dispatch(hwnd, hwnd->minimized ? WM_ICONERASEBKGND : WM_ERASEBKGND, 0, 0);
    }
    if (IsLive(hwnd)) {
        hwnd->invalid = false;
        Dispatch(hwnd, WM_PAINT, 0, 0);
    }
    if (IsLive(hwnd))
        hwnd->qt->painter = nullptr;
}

void ClientWidget::resizeEvent(QResizeEvent*) {
    if (!IsLive(m_hwnd))
        return;
    m_hwnd->eraseNeeded = true;
    ReportSize(m_hwnd);
}

void ClientWidget::moveEvent(QMoveEvent*) {
    if (IsLive(m_hwnd) && !IsTopLevel(m_hwnd))
        ReportMove(m_hwnd);
}

// Input reaches the window as messages before this widget sees it; the
// events themselves end here.
void ClientWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void ClientWidget::keyPressEvent(QKeyEvent* event) {
    event->accept();
}
void ClientWidget::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}
void ClientWidget::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void ClientWidget::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A right-button release makes WM_CONTEXTMENU itself; the menu key does not.
    if (event->reason() != QContextMenuEvent::Keyboard || !IsLive(m_hwnd))
        return;
    MSG msg = MakeMsg(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd),
                      MAKELPARAM(static_cast<WORD>(-1), static_cast<WORD>(-1)));
    Dispatch(m_hwnd, msg.message, msg.wParam, msg.lParam);
}

// ---- frame ------------------------------------------------------------------

FrameWidget::FrameWidget(HWND hwnd) : QWidget(nullptr, Qt::Window), m_hwnd(hwnd) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FrameWidget::SetMenuBar(QMenuBar* menuBar) {
    // The old bar may be the one whose popup is opening now (a window may set
    // its menu while it prepares a popup): it goes once that event is over.
    if (m_menuBar) {
        m_menuBar->hide();
        m_menuBar->setParent(nullptr);
        m_menuBar->deleteLater();
    }
    m_menuBar = menuBar;
    if (m_menuBar) {
        m_menuBar->setParent(this);
        m_menuBar->show();
    }
    LayoutChildren();
}

int FrameWidget::MenuBarHeight() const {
    return m_menuBar ? m_menuBar->sizeHint().height() : 0;
}

void FrameWidget::LayoutChildren() {
    const int top = MenuBarHeight();
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), top);
    if (QWidget* client = WidgetOf(m_hwnd)) {
        client->setGeometry(0, top, width(), std::max(0, height() - top));
        // A hidden widget gets its resize event only when shown; the window
        // hears of the new size now.
        ReportSize(m_hwnd);
    }
}

bool FrameWidget::event(QEvent* event) {
    if (IsLive(m_hwnd)) {
        if (event->type() == QEvent::WindowActivate) {
            ChangeActive(m_hwnd, WA_ACTIVE, false);
        } else if (event->type() == QEvent::WindowDeactivate && ActiveWindow() == m_hwnd) {
            // Another of our windows reports its own activation.
            if (!dynamic_cast<FrameWidget*>(QApplication::activeWindow()))
                ChangeActive(nullptr, WA_INACTIVE, false);
        }
    }
    return QWidget::event(event);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // The close box asks the window, which decides (WM_SYSCOMMAND SC_CLOSE).
    event->ignore();
    if (IsLive(m_hwnd))
        PostMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    LayoutChildren();
}

void FrameWidget::moveEvent(QMoveEvent*) {
    if (IsLive(m_hwnd))
        ReportMove(m_hwnd);
}

void FrameWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !IsLive(m_hwnd))
        return;
    const bool minimizedNow = windowState().testFlag(Qt::WindowMinimized);
    // A hidden window is minimised by nobody; that is a late echo of a state
    // the platform has left already.
    if (!minimizedNow || m_hwnd->minimized || !isVisible())
        return;
    // The window manager minimised the window: the window decides, as with
    // the minimise box (it may hide itself instead, or refuse). Until it has,
    // the window is back to normal.
    HWND hwnd = m_hwnd;
    QMetaObject::invokeMethod(
        this,
        [this, hwnd] {
            if (!IsLive(hwnd) || hwnd->minimized || !isVisible())
                return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            MSG msg = MakeMsg(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            DeliverQueued(msg);
        },
        Qt::QueuedConnection);
}

void FrameWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (IsLive(m_hwnd) && OffersUrls(event->mimeData()))
        event->acceptProposedAction();
}

void FrameWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (IsLive(m_hwnd) && OffersUrls(event->mimeData()))
        event->acceptProposedAction();
}

// The window handles the files once the drop is over: its questions and
// message boxes must not run inside the drag source's wait for an answer.
void FrameWidget::dropEvent(QDropEvent* event) {
    if (!IsLive(m_hwnd) || !OffersUrls(event->mimeData()))
        return;
    event->acceptProposedAction();
    HWND hwnd = m_hwnd;
    QMetaObject::invokeMethod(
        this,
        [hwnd, drop = DropFilesOfUrls(event->mimeData()->urls())] {
            if (IsLive(hwnd))
                Dispatch(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
        },
        Qt::QueuedConnection);
}

}  // namespace platform_qt
