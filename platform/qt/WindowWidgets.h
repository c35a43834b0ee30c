#pragma once
// The Qt widgets behind the windows that CWnd creates: a top-level window is
// a frame (with an optional menu bar) around a client widget; a child window
// is a client widget alone. Both turn window-system events (paint, size,
// move, activation, close box, minimise) into messages.

#include <QWidget>

#include "platform/qt/WindowGlue.h"
#include "platform/qt/WindowSurface.h"

class QMenuBar;

namespace platform_qt {

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent);
    HWND Handle() const { return m_hwnd; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    HWND m_hwnd;
};

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(HWND hwnd);
    HWND Handle() const { return m_hwnd; }
    void SetMenuBar(QMenuBar* menuBar);
    QMenuBar* MenuBar() const { return m_menuBar; }
    int MenuBarHeight() const;
    // Places the menu bar and the client widget inside the frame.
    void LayoutChildren();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dropped reach the window as WM_DROPFILES (DropTarget.h).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    HWND m_hwnd;
    QMenuBar* m_menuBar = nullptr;
};

}  // namespace platform_qt
