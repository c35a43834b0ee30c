// Menus shown by Qt: a popup is built afresh from its menu each time it
// shows, so that it always has the check marks the window set just before.
#include "platform/qt/MenuWidgets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/Dispatch.h"
#include "platform/qt/Handles.h"
#include "platform/qt/WindowGlue.h"
#include "platform/qt/WindowWidgets.h"

namespace platform_qt {

namespace {

void FillQMenu(QMenu* qmenu, HMENU menu, UINT* chosen);

// chosen receives the item's id when the user chooses it; null for items
// whose choice goes elsewhere.
void AddItem(QMenu* qmenu, const MenuItem& item, UINT* chosen) {
    if (item.flags & MF_SEPARATOR) {
        qmenu->addSeparator();
        return;
    }
    const QString text = QString::fromUtf8(item.text.GetString());
    if (item.popup) {
        QMenu* sub = qmenu->addMenu(text);
        FillQMenu(sub, item.popup, chosen);
        sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        return;
    }
    QAction* action = qmenu->addAction(text);
    action->setCheckable((item.flags & MF_CHECKED) != 0);
    action->setChecked((item.flags & MF_CHECKED) != 0);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    if (item.flags & MF_DEFAULT) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    if (!chosen)
        return;
    const UINT id = item.id;
    QObject::connect(action, &QAction::triggered, [chosen, id] { *chosen = id; });
}

void FillQMenu(QMenu* qmenu, HMENU menu, UINT* chosen) {
    for (const MenuItem& item : menu->items)
        AddItem(qmenu, item, chosen);
}

// The popup at pos of hwnd's menu bar; nullptr when there is none.
HMENU PopupOfMenuBar(HWND hwnd, size_t pos) {
    if (!IsLive(hwnd) || !IsMenu(hwnd->menu) || pos >= hwnd->menu->items.size())
        return nullptr;
    return hwnd->menu->items[pos].popup;
}

// The items of a menu-bar popup, and of the popups inside it: their
// commands are posted to the window.
void AddPostingItems(QMenu* qmenu, HMENU menu, HWND hwnd) {
    for (const MenuItem& sub : menu->items) {
        if (sub.flags & MF_SEPARATOR) {
            qmenu->addSeparator();
            continue;
        }
        if (sub.popup) {
            QMenu* inner = qmenu->addMenu(QString::fromUtf8(sub.text.GetString()));
            AddPostingItems(inner, sub.popup, hwnd);
            inner->setEnabled(!(sub.flags & (MF_GRAYED | MF_DISABLED)));
            continue;
        }
        QAction* action = qmenu->addAction(QString::fromUtf8(sub.text.GetString()));
        action->setCheckable((sub.flags & MF_CHECKED) != 0);
        action->setChecked((sub.flags & MF_CHECKED) != 0);
        action->setEnabled(!(sub.flags & (MF_GRAYED | MF_DISABLED)));
        const UINT id = sub.id;
        QObject::connect(action, &QAction::triggered, [hwnd, id] {
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
}

// Fills a menu-bar popup as it opens; its commands are posted to the window.
void FillMenuBarPopup(QMenu* qmenu, HWND hwnd, size_t pos) {
    qmenu->clear();
    HMENU popup = PopupOfMenuBar(hwnd, pos);
    if (!popup)
        return;
    Dispatch(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // The window may have replaced its menu or gone meanwhile.
    if (PopupOfMenuBar(hwnd, pos) != popup)
        return;
    AddPostingItems(qmenu, popup, hwnd);
}

}  // namespace

UINT RunPopupMenu(HMENU menu, int x, int y, UINT flags) {
    UINT chosen = 0;
    QMenu qmenu;
    FillQMenu(&qmenu, menu, &chosen);
    const QSize size = qmenu.sizeHint();
    QPoint at(x, y);
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= size.width();
    if (flags & TPM_CENTERALIGN)
        at.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.ry() -= size.height();
    if (flags & TPM_VCENTERALIGN)
        at.ry() -= size.height() / 2;
    qmenu.exec(at);
    return chosen;
}

void RebuildMenuBar(HWND hwnd) {
    auto* frame = dynamic_cast<FrameWidget*>(FrameOf(hwnd));
    if (!frame)
        return;
    if (!IsMenu(hwnd->menu)) {
        frame->SetMenuBar(nullptr);
        return;
    }
    auto* bar = new QMenuBar;
    const std::vector<MenuItem>& items = hwnd->menu->items;
    for (size_t pos = 0; pos < items.size(); ++pos) {
        if (!items[pos].popup)
            continue;
        QMenu* qmenu = bar->addMenu(QString::fromUtf8(items[pos].text.GetString()));
        // The popup is built afresh each time, after the window has set its checks.
        // It is looked up then: the menu may have been replaced or destroyed since.
        QObject::connect(qmenu, &QMenu::aboutToShow,
                         [qmenu, pos, hwnd] { FillMenuBarPopup(qmenu, hwnd, pos); });
    }
    const QSize client = hwnd->qt->widget ? hwnd->qt->widget->size() : QSize();
    frame->SetMenuBar(bar);
    // The client area keeps its size; the frame grows by the bar.
    frame->resize(client.width(), client.height() + frame->MenuBarHeight());
    frame->LayoutChildren();
}

}  // namespace platform_qt
