// The cascade of new windows beside their owner.
#include "platform/WindowPlacement.h"

#include <algorithm>

#include "platform/Wnd.h"
#include "platform/qt/Handles.h"

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Right of the owner when there is room there, else left of it; top-aligned.
POINT BesideOwner(const RECT& area, const RECT& owner, int w) {
    const int right = owner.right + kOwnerGap;
    if (right + w <= area.right)
        return POINT{right, owner.top};
    const int left = owner.left - kOwnerGap - w;
    if (left >= area.left)
        return POINT{left, owner.top};
    return POINT{right, owner.top};
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

// The owner's top-level window other than wnd that was created last and is shown.
const CWnd* LastShownSibling(const CWnd& wnd, HWND owner) {
    const std::vector<HWND> live = platform_qt::LiveHandles();
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        HWND h = *it;
        if (h == wnd.GetSafeHwnd() || h->parent != owner || !platform_qt::IsTopLevel(h))
            continue;
        const CWnd* sibling = CWnd::FromHandle(h);
        if (sibling && sibling->IsWindowVisible() && !sibling->IsIconic())
            return sibling;
    }
    return nullptr;
}

}  // namespace

RECT CascadeRect(const RECT& workArea, const RECT& owner, const RECT* last, SIZE size) {
    const int w = std::min(static_cast<int>(size.cx), Width(workArea));
    const int h = std::min(static_cast<int>(size.cy), Height(workArea));
    POINT at = BesideOwner(workArea, owner, w);
    if (last) {
        // At the right edge the cascade goes on downward; at the bottom it
        // starts again beside the owner.
        const POINT next{last->left + kCascadeStep, last->top + kCascadeStep};
        if (next.y >= workArea.top && next.y + h <= workArea.bottom)
            at = next;
    }
    at.x = Clamp(at.x, workArea.left, workArea.right - w);
    at.y = Clamp(at.y, workArea.top, workArea.bottom - h);
    return RECT{at.x, at.y, at.x + w, at.y + h};
}

void PlaceOwnedWindow(CWnd& wnd) {
    const CWnd* owner = wnd.GetParent();
    if (!owner || !platform_qt::IsTopLevel(wnd.GetSafeHwnd()))
        return;
    RECT mine, ownerRect, lastRect;
    wnd.GetWindowRect(mine);
    owner->GetWindowRect(ownerRect);
    const CWnd* last = LastShownSibling(wnd, owner->GetSafeHwnd());
    if (last)
        last->GetWindowRect(lastRect);
    const POINT centre{(ownerRect.left + ownerRect.right) / 2,
                       (ownerRect.top + ownerRect.bottom) / 2};
    const RECT placed = CascadeRect(GetWorkArea(centre), ownerRect, last ? &lastRect : nullptr,
                                    SIZE{Width(mine), Height(mine)});
    const bool sameSize = Width(placed) == Width(mine) && Height(placed) == Height(mine);
    wnd.SetWindowPos(nullptr, placed.left, placed.top, Width(placed), Height(placed),
                     SWP_NOZORDER | SWP_NOACTIVATE | (sameSize ? SWP_NOSIZE : 0));
}
