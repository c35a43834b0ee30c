// The widgets of a window, as the window core asks: made, shown, moved,
// enabled, mapped and repainted.
#include "platform/qt/WindowSurface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/qt/Handles.h"
#include "platform/qt/IconData.h"
#include "platform/qt/WindowGlue.h"
#include "platform/qt/WindowWidgets.h"

namespace platform_qt {

namespace {

// The widget that shows and hides as the window: a top-level window's frame.
QWidget* ShownWidget(HWND hwnd) {
    return IsTopLevel(hwnd) ? FrameOf(hwnd) : WidgetOf(hwnd);
}

// Qt hides a window whose flags change; a visible one is shown again.
void SetStaysOnTop(QWidget* frame, bool onTop) {
    if (frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = frame->isVisible();
    frame->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        frame->show();
}

// A top-level window's position is its frame's. Until the window manager
// has framed a window, Qt's widget takes a position as the client's, which
// would put the title bar of a window moved just after it was shown above
// the screen; its native window takes the frame's position as it is. The
// offscreen platform frames nothing and moves at once. A window without a
// frame (the loupe) has no title bar to lose: its widget takes the position,
// which it also keeps when shown, while a position given only to its native
// window would be replaced by the widget's own on showing.
void MoveFrameOrWidget(QWidget* moved, bool top, const QPoint& position) {
    QWindow* native = top ? moved->windowHandle() : nullptr;
    const bool unframed = moved->frameGeometry() == moved->geometry();
    const bool frameless = moved->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (native && unframed && !frameless &&
        QGuiApplication::platformName() != QLatin1String("offscreen")) {
        native->setFramePosition(position);
    } else {
        moved->move(position);
    }
}

// The title bar offers the buttons that the styles name, and no others.
Qt::WindowFlags CaptionButtons(DWORD style) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The owner's frame when the window's kind keeps it tied to its owner.
QWidget* TyingOwnerFrame(HWND hwnd) {
    QWidget* owner = IsLive(hwnd->parent) ? FrameOf(hwnd->parent) : nullptr;
    const bool popup = (hwnd->exStyle & WS_EX_NOACTIVATE) && !(hwnd->style & WS_CAPTION);
    return popup || (hwnd->style & DS_MODALFRAME) ? owner : nullptr;
}

// An owned popup is Qt's tool tip kind: a Wayland popup placed relative to
// its owner, an X11 window placed by itself, neither ever activated. An
// owned dialog is Qt's dialog kind, which window managers keep above the
// window it is transient for, as an owned window stays above its owner.
Qt::WindowFlags FrameFlags(HWND hwnd, const QWidget* owner) {
    Qt::WindowFlags flags = Qt::Window;
    if (owner && (hwnd->exStyle & WS_EX_NOACTIVATE) && !(hwnd->style & WS_CAPTION))
        flags = Qt::ToolTip;
    else if (owner)
        flags = Qt::Dialog;
    if (!(hwnd->style & WS_CAPTION))
        flags |= Qt::FramelessWindowHint;
    else
        flags |= CaptionButtons(hwnd->style);
    if (hwnd->exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// The tie goes through the windows, not the widgets: a widget parent would
// take the frame with it when the owner is disabled for a modal run.
void TieToOwner(QWidget* frame, QWidget* owner) {
    if (!owner)
        return;
    frame->winId();
    owner->winId();
    frame->windowHandle()->setTransientParent(owner->windowHandle());
}

}  // namespace

// ---- creation and destruction ---------------------------------------------------

void CreateChildSurface(HWND hwnd, int x, int y, int cx, int cy) {
    auto* widget = new ClientWidget(hwnd, WidgetOf(hwnd->parent));
    hwnd->qt->widget = widget;
    hwnd->qt->font = hwnd->parent->qt->font;
    widget->setFont(hwnd->qt->font);
    widget->setGeometry(x, y, cx, cy);
    BindWidget(widget, hwnd);
}

void CreateTopLevelSurface(HWND hwnd, int x, int y, int cx, int cy) {
    auto* frame = new FrameWidget(hwnd);
    QWidget* owner = TyingOwnerFrame(hwnd);
    frame->setWindowFlags(FrameFlags(hwnd, owner));
    auto* client = new ClientWidget(hwnd, frame);
    hwnd->qt->widget = client;
    BindWidget(client, hwnd);
    frame->setWindowTitle(QString::fromUtf8(hwnd->text.GetString()));
    frame->move(x, y);
    frame->resize(std::max(cx, 0), std::max(cy, 0));
    frame->LayoutChildren();
    TieToOwner(frame, owner);
    frame->setAcceptDrops((hwnd->exStyle & WS_EX_ACCEPTFILES) != 0);
}

void UpdateFrameKind(HWND hwnd) {
    QWidget* frame = FrameOf(hwnd);
    if (!frame)
        return;
    QWidget* owner = TyingOwnerFrame(hwnd);
    const Qt::WindowFlags flags = FrameFlags(hwnd, owner);
    if (frame->windowFlags() != flags) {
        // Qt hides a window whose flags change and may make its native window anew.
        const bool visible = frame->isVisible();
        const QRect geometry = frame->geometry();
        frame->setWindowFlags(flags);
        frame->setGeometry(geometry);
        if (visible)
            frame->show();
    }
    TieToOwner(frame, owner);
    frame->setAcceptDrops((hwnd->exStyle & WS_EX_ACCEPTFILES) != 0);
}

bool HasSurface(HWND hwnd) {
    return WidgetOf(hwnd) != nullptr;
}

void HideFrame(HWND hwnd) {
    if (QWidget* frame = FrameOf(hwnd))
        frame->hide();
}

void RetireWindow(HWND hwnd) {
    QWidget* top = ShownWidget(hwnd);
    RetireHandle(hwnd);
    if (top)
        top->deleteLater();
}

// ---- appearance -------------------------------------------------------------------

void SetFrameTitle(HWND hwnd) {
    if (QWidget* frame = FrameOf(hwnd))
        frame->setWindowTitle(QString::fromUtf8(hwnd->text.GetString()));
}

void SetFrameIcon(HWND hwnd) {
    if (QWidget* frame = FrameOf(hwnd))
        frame->setWindowIcon(ToQIcon(hwnd->bigIcon ? hwnd->bigIcon : hwnd->smallIcon));
}

void SetWindowFont(HWND hwnd, const char* fontName, int pointSize) {
    hwnd->qt->font = DialogFont(fontName, pointSize);
    hwnd->qt->widget->setFont(hwnd->qt->font);
}

void EraseBackground(HWND hwnd) {
    QPainter* painter = CurrentPainter(hwnd);
    QWidget* widget = WidgetOf(hwnd);
    if (!painter || !widget || !hwnd->hasBackground)
        return;
    painter->fillRect(widget->rect(), ToQColor(hwnd->background));
}

void ShowSurface(HWND hwnd, ShowCommand command, bool activates) {
    QWidget* shown = ShownWidget(hwnd);
    if (!shown)
        return;
    if (shown->isWindow())
        shown->setAttribute(Qt::WA_ShowWithoutActivating, !activates);
    switch (command) {
        case ShowCommand::Hide:
            shown->hide();
            break;
        case ShowCommand::Minimize:
            shown->showMinimized();
            break;
        case ShowCommand::Maximize:
            shown->showMaximized();
            break;
        case ShowCommand::Normal:
            shown->showNormal();
            break;
        case ShowCommand::Show:
            // A window hidden while the window manager had it minimised
            // comes back as the platform knows it.
            if (!hwnd->minimized && shown->isMinimized())
                shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
            shown->show();
            break;
    }
}

void EnableSurface(HWND hwnd, bool enable) {
    if (QWidget* widget = ShownWidget(hwnd))
        widget->setEnabled(enable);
}

// ---- geometry -----------------------------------------------------------------------

SIZE ClientSize(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    return w ? SIZE{w->width(), w->height()} : SIZE{};
}

RECT WindowRectOnScreen(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    if (!w)
        return RECT{};
    if (IsTopLevel(hwnd))
        return ToRect(FrameOf(hwnd)->frameGeometry());
    return ToRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

void MoveSurface(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    const bool top = IsTopLevel(hwnd);
    QWidget* moved = ShownWidget(hwnd);
    if (!moved)
        return;
    if (!(flags & SWP_NOSIZE))
        moved->resize(std::max(cx, 0), std::max(cy, 0));
    if (!(flags & SWP_NOMOVE))
        MoveFrameOrWidget(moved, top, QPoint(x, y));
    if (top)
        static_cast<FrameWidget*>(moved)->LayoutChildren();
    if (!(flags & SWP_NOZORDER)) {
        if (top && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
            SetStaysOnTop(moved, insertAfter == HWND_TOPMOST);
        if (insertAfter == HWND_BOTTOM) {
            moved->lower();
        } else {
            RaiseFrame(moved);
        }
    }
}

void FitFrameToClient(HWND hwnd, int cx, int cy) {
    auto* frame = static_cast<FrameWidget*>(FrameOf(hwnd));
    frame->resize(cx, cy + frame->MenuBarHeight());
    frame->LayoutChildren();
}

void PlaceSurface(HWND hwnd, const RECT& rect) {
    if (QWidget* w = WidgetOf(hwnd))
        w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int BarHeight(HWND bar) {
    QWidget* w = WidgetOf(bar);
    if (!w)
        return 0;
    return w->height() > 0 ? w->height() : w->sizeHint().height();
}

void MapClientToScreen(HWND hwnd, POINT& point) {
    if (QWidget* w = WidgetOf(hwnd)) {
        const QPoint p = w->mapToGlobal(QPoint(point.x, point.y));
        point.x = p.x(), point.y = p.y();
    }
}

void MapScreenToClient(HWND hwnd, POINT& point) {
    if (QWidget* w = WidgetOf(hwnd)) {
        const QPoint p = w->mapFromGlobal(QPoint(point.x, point.y));
        point.x = p.x(), point.y = p.y();
    }
}

bool PrimaryScreenRect(RECT& rect) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    rect = ToRect(screen->geometry());
    return true;
}

// ---- painting and order -------------------------------------------------------------

void UpdateSurface(HWND hwnd, const RECT* rect) {
    QWidget* w = WidgetOf(hwnd);
    if (!w)
        return;
    if (rect) {
        w->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    } else {
        w->update();
    }
}

void RepaintSurface(HWND hwnd) {
    if (QWidget* w = WidgetOf(hwnd))
        w->repaint();
}

void RaiseWindow(HWND hwnd) {
    if (QWidget* frame = FrameOf(hwnd))
        RaiseFrame(frame);
}

}  // namespace platform_qt
