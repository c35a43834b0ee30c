// The screens' available areas, as the desktop reports them.
#include <QGuiApplication>
#include <QScreen>

#include "platform/WindowPlacement.h"

// Returns the available area of the screen under the point, or else of the primary screen; edges
// use left plus width because QRect::right() is one pixel less.
RECT GetWorkArea(POINT point) {
    QScreen* screen = QGuiApplication::screenAt(QPoint(point.x, point.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return RECT{0, 0, 1024, 768};
    const QRect area = screen->availableGeometry();
    return RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}
