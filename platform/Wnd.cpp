/*
 * Implements the window object: creation and destruction, message handling, state, geometry,
 * painting, focus, timers and capture, on handles that the Qt layer backs with surfaces.
 * WindowProc passes a message to DispatchToHandlers, which tries the mapped handlers first and
 * then the On... methods; their base versions call Default, which gives the current message to
 * DefWindowProc. Object and handle point at each other through m_hWnd and wnd, and both links must
 * change together. A handler may destroy the window or delete the object, so a handle is tested
 * with IsLive before it is used again after a dispatch.
 */
#include "platform/Wnd.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/CrossProcessWindows.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/WinApp.h"
#include "platform/qt/DeferredRelease.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/Handles.h"
#include "platform/qt/MenuHandle.h"
#include "platform/qt/Timers.h"
#include "platform/qt/WindowSurface.h"

using namespace platform_qt;

// Created by the first Map... call. A second registration under the same key replaces the first in
// the three maps; ranges are kept in order of registration, and the first that holds the id wins.
struct CWnd::Maps {
    std::map<UINT, MessageHandler> messages;
    std::map<UINT, std::function<void()>> commands;
    struct Range {
        UINT first, last;
        std::function<void(UINT)> handler;
    };
    std::vector<Range> ranges;
    std::map<std::pair<UINT, UINT>, std::function<void()>> notifies;
};

void DepthGuardedPostNcDestroy(CWnd* wnd);

namespace {

// Destroys a window as the platform does: owned windows, WM_DESTROY, child
// windows, WM_NCDESTROY, then the object lets go of the handle.
BOOL DestroyHandle(HWND hwnd) {
    // The flag stops a second run from inside the first: DestroyWindow called in OnDestroy returns
    // FALSE here.
    if (!IsLive(hwnd) || hwnd->destroying)
        return FALSE;
    hwnd->destroying = true;
    // Here parent is the owner: without WS_CHILD a window is owned, not contained. Owned windows
    // go while their owner is still whole.
    for (HWND other : LiveHandles()) {
        if (other->parent == hwnd && !(other->style & WS_CHILD))
            DestroyHandle(other);
    }
    // Stopped before WM_DESTROY; SetTimer refuses a window that is being destroyed, so a handler
    // cannot start them again.
    StopAllTimers(hwnd);
    HideFrame(hwnd);
    ForgetWindow(hwnd);
    Dispatch(hwnd, WM_DESTROY, 0, 0);
    // Controls go only after WM_DESTROY, so that OnDestroy can still reach them through
    // GetDlgItem.
    for (HWND other : LiveHandles()) {
        if (other->parent == hwnd && (other->style & WS_CHILD))
            DestroyHandle(other);
    }
    Dispatch(hwnd, WM_NCDESTROY, 0, 0);
    DestroyWindowMenus(hwnd);
    // Read only after the last dispatch, because a handler may have called Detach or deleted the
    // object, which changes wnd and ownsWnd.
    CWnd* wnd = hwnd->wnd;
    const bool owned = hwnd->ownsWnd;
    hwnd->wnd = nullptr;
    RetireWindow(hwnd);
    if (wnd) {
        // Both links are cut before the object is deleted or told. Its destructor then finds no
        // handle and does not start the destruction again.
        wnd->m_hWnd = nullptr;
        // An owned object is the plain one made by Detach, which nobody else would delete. Other
        // objects decide their own end in PostNcDestroy.
        if (owned) {
            delete wnd;
        } else {
            DepthGuardedPostNcDestroy(wnd);
        }
    }
    return TRUE;
}

// Screen pixels.
RECT ScreenRect() {
    // The fixed size stands in when no primary screen is reported, so CenterWindow still has an
    // area to work with.
    RECT rect;
    return PrimaryScreenRect(rect) ? rect : RECT{0, 0, 1024, 768};
}

}  // namespace

// ---- object lifetime ------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Handlers may capture the derived object, which is gone already.
    m_pMaps.reset();
    // Destroys a window that is still open. Virtual calls reach CWnd's own handlers by now, so a
    // derived class that needs its OnDestroy must call DestroyWindow before its destructor ends.
    if (IsLive(m_hWnd) && m_hWnd->wnd == this) {
        HWND hwnd = m_hWnd;
        // DestroyHandle refuses when the object is deleted from a handler during the window's
        // destruction. Cutting the link is then enough: the outer run finds no object and skips
        // PostNcDestroy.
        if (!DestroyHandle(hwnd) && IsLive(hwnd))
            hwnd->wnd = nullptr;
    }
    m_hWnd = nullptr;
}

void* CWnd::operator new(std::size_t size) {
    return ::operator new(size);
}

// The destructor has already run at this point. Only the memory is held back while a call on this
// object is still on the stack, as when a handler deletes its own window object.
void CWnd::operator delete(void* p, std::size_t size) noexcept {
    if (p && IsInDispatch(p)) {
        DeferRelease(p, size);
        return;
    }
    ::operator delete(p, size);
}

// A dead or null handle gives nullptr rather than an error. A proxy stands for another process's
// window, and its object comes from the cross-process part.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (IsLive(hwnd))
        return hwnd->wnd;
    return cross_process::IsProxy(hwnd) ? cross_process::ObjectOf(hwnd) : nullptr;
}

// ---- creation ---------------------------------------------------------------------

BOOL CWnd::CreateEx(DWORD exStyle, const char* caption, DWORD style, int x, int y, int cx, int cy,
                    CWnd* parent, UINT id) {
    // One object holds one window: a second CreateEx fails until the first window is destroyed or
    // detached.
    if (m_hWnd)
        return FALSE;
    const bool child = (style & WS_CHILD) != 0;
    if (child && (!parent || !IsLive(parent->m_hWnd)))
        return FALSE;
    // A top-level window can be found by other processes.
    if (!child)
        cross_process::StartEndpoint();
    HWND hwnd = NewHandle(this);
    // The same field holds a child's parent and a top-level window's owner; WS_CHILD tells them
    // apart everywhere below.
    hwnd->parent = parent ? parent->m_hWnd : nullptr;
    hwnd->id = id;
    // Visibility is held back until WM_CREATE has succeeded; ShowWindow sets the bit at the end.
    // The CREATESTRUCT still shows the style as the caller asked for it.
    hwnd->style = style & ~WS_VISIBLE;
    hwnd->exStyle = exStyle;
    hwnd->text = caption ? caption : "";
    hwnd->hasBackground = false;
    hwnd->eraseNeeded = true;
    if (child) {
        CreateChildSurface(hwnd, x, y, cx, cy);
    } else {
        CreateTopLevelSurface(hwnd, x, y, cx, cy);
    }
    // Set before WM_CREATE, so that OnCreate can already use the methods that need the handle, for
    // example to create controls in this window.
    m_hWnd = hwnd;
    // The hook runs before WM_CREATE, so what it changes in the handle is in place when OnCreate
    // runs.
    if (auto prepare = TakeCreateHook())
        prepare(hwnd);
    CREATESTRUCT cs;
    cs.hwndParent = hwnd->parent;
    cs.x = x, cs.y = y, cs.cx = cx, cs.cy = cy;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = caption;
    // An OnCreate that returns -1 cancels the creation. PostNcDestroy runs on this path too, so an
    // object that deletes itself there is gone when CreateEx returns FALSE.
    if (Dispatch(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyHandle(hwnd);
        return FALSE;
    }
    // OnCreate may have destroyed the window itself without returning -1.
    if (!IsLive(hwnd))
        return FALSE;
    hwnd->created = true;
    ReportSize(hwnd);
    ReportMove(hwnd);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    // Showing the window can run handlers that close it again, so success is judged only at the
    // end.
    return IsLive(hwnd);
}

// The object may be deleted when this returns, if its PostNcDestroy does so; use no member after
// the call in that case.
BOOL CWnd::DestroyWindow() {
    return DestroyHandle(m_hWnd);
}

// Gives an existing window to this object, with its style, text and position untouched. That works
// only while the window has no object or just the plain one that its handle owns.
BOOL CWnd::Attach(HWND hwnd) {
    if (m_hWnd || !IsLive(hwnd))
        return FALSE;
    if (hwnd->ownsWnd) {
        CWnd* plain = hwnd->wnd;
        // Cleared before the delete, or the plain object's destructor would destroy the window
        // that is being taken over.
        plain->m_hWnd = nullptr;
        delete plain;
        hwnd->ownsWnd = false;
    } else if (hwnd->wnd) {
        return FALSE;
    }
    hwnd->wnd = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    if (IsLive(hwnd) && hwnd->wnd == this) {
        // A control keeps a plain object so that it still answers messages.
        auto* plain = new CWnd;
        plain->m_hWnd = hwnd;
        hwnd->wnd = plain;
        hwnd->ownsWnd = true;
    }
    return hwnd;
}

// Replaces a control's plain object by this one, so that a derived class handles the control's
// messages. FALSE when the parent has no such control or another object already holds it.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item ? Attach(item->m_hWnd) : FALSE;
}

// ---- messages ---------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return IsLive(m_hWnd) ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

bool CWnd::EndsKeyRoute(const MSG&) const {
    return false;
}

// Hands on the message being dispatched to this window, taken from the dispatch record. Outside a
// dispatch there is none, and the result is 0.
LRESULT CWnd::Default() {
    const MSG* msg = CurrentMessageOf(m_hWnd);
    return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

// A mapped handler takes the place of the On... method for that message; it can call Default to
// add the standard processing.
void CWnd::MapMessage(UINT message, MessageHandler handler) {
    if (!m_pMaps)
        m_pMaps = std::make_unique<Maps>();
    m_pMaps->messages[message] = std::move(handler);
}

void CWnd::MapCommand(UINT id, std::function<void()> handler) {
    if (!m_pMaps)
        m_pMaps = std::make_unique<Maps>();
    m_pMaps->commands[id] = std::move(handler);
}

// Both ends belong to the range. A handler set with MapCommand for a single id goes before a range
// that holds it.
void CWnd::MapCommandRange(UINT firstId, UINT lastId, std::function<void(UINT)> handler) {
    if (!m_pMaps)
        m_pMaps = std::make_unique<Maps>();
    m_pMaps->ranges.push_back({firstId, lastId, std::move(handler)});
}

void CWnd::MapNotify(UINT id, UINT code, std::function<void()> handler) {
    if (!m_pMaps)
        m_pMaps = std::make_unique<Maps>();
    m_pMaps->notifies[{id, code}] = std::move(handler);
}

// Looks for the exact id and code first, then the id alone, then the ranges. With wParam
// 0x000103E9 the id is 1001 and the code 1: a notify entry for {1001, 1} wins over a command entry
// for 1001.
BOOL CWnd::RouteCommandToMaps(WPARAM wParam) {
    if (!m_pMaps)
        return FALSE;
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // Handlers are copied before the call: they may delete this object.
    auto notify = m_pMaps->notifies.find({id, code});
    if (notify != m_pMaps->notifies.end()) {
        auto handler = notify->second;
        handler();
        return TRUE;
    }
    // Code 0 is a menu choice or button click, 1 an accelerator key. Other codes are control
    // notifications, which must not set off the command with the same id.
    if (code != 0 && code != 1)
        return FALSE;
    auto command = m_pMaps->commands.find(id);
    if (command != m_pMaps->commands.end()) {
        auto handler = command->second;
        handler();
        return TRUE;
    }
    for (const auto& range : m_pMaps->ranges) {
        if (id >= range.first && id <= range.last) {
            auto handler = range.handler;
            handler(id);
            // Returning at once matters: the handler may have changed or freed the list this loop
            // walks.
            return TRUE;
        }
    }
    return FALSE;
}

// The control that sent the command gets the first chance through OnChildNotify, so a control
// class can deal with its own notifications. Menu commands have no control in lParam and go
// straight to the maps.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control && IsLive(control) && control->wnd && control != m_hWnd) {
        LRESULT result = 0;
        if (control->wnd->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
            return TRUE;
    }
    return RouteCommandToMaps(wParam);
}

// FALSE leaves the notification to the parent's own handlers.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

// The last call an object gets for its window, with m_hWnd already null.
void CWnd::PostNcDestroy() {}

LRESULT CWnd::DispatchToHandlers(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pMaps) {
        auto it = m_pMaps->messages.find(message);
        if (it != m_pMaps->messages.end()) {
            // Copied because the handler may delete this object or map the message anew, either of
            // which would destroy the function while it runs.
            auto handler = it->second;
            return handler(wParam, lParam);
        }
    }
    // One switch in two halves: DispatchWindowState only ever clears the flag, so it must start as
    // true. What neither half knows ends in DefWindowProc.
    bool handled = true;
    const LRESULT result = DispatchWindowState(message, wParam, lParam, handled);
    return handled ? result : DispatchInput(message, wParam, lParam);
}

// The halves are signed, for positions left of or above the origin: a low word of 0xFFFB is -5,
// where LOWORD would give 65531.
static CPoint PointOf(LPARAM lParam) {
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

LRESULT CWnd::DispatchWindowState(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_NCDESTROY:
            OnNcDestroy();
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_MOVE:
            OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ACTIVATE:
            // The low word says how the window is activated, the high word whether it is
            // minimized; lParam names the other window, if any.
            OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
            return 0;
        case WM_MOUSEACTIVATE:
            return OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                   HIWORD(lParam));
        case WM_CANCELMODE:
            OnCancelMode();
            return 0;
        case WM_SETFOCUS:
            OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
            return 0;
        case WM_HELP:
            return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_SYSCOMMAND:
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            return 0;
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(OnQueryDragIcon());
        case WM_COMMAND:
            // A command that nobody took still goes to the default processing, where a native
            // control's procedure can see it.
            return OnCommand(wParam, lParam) ? 0 : Default();
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                            HIWORD(lParam));
            return 0;
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
            CWnd* control = item ? FromHandle(item->hwndItem) : nullptr;
            // Preset, so that a control that handles the message without setting a result still
            // reports it as handled.
            LRESULT result = TRUE;
            if (control && control != this &&
                control->OnChildNotify(message, wParam, lParam, &result)) {
                return result;
            }
            OnDrawItem(static_cast<int>(wParam), item);
            return TRUE;
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
            // The measure structure holds no window handle, so the control is looked up by its id
            // among this window's children.
            CWnd* control = item ? GetDlgItem(static_cast<int>(item->CtlID)) : nullptr;
            LRESULT result = TRUE;
            if (control && control->OnChildNotify(message, wParam, lParam, &result))
                return result;
            OnMeasureItem(static_cast<int>(wParam), item);
            return TRUE;
        }
        default:
            handled = false;
            return 0;
    }
}

LRESULT CWnd::DispatchInput(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
        case WM_MOUSEMOVE:
            OnMouseMove(flags, PointOf(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(flags, PointOf(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(flags, PointOf(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(flags, PointOf(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(flags, PointOf(lParam));
            return 0;
        case WM_RBUTTONUP:
            OnRButtonUp(flags, PointOf(lParam));
            return 0;
        case WM_CONTEXTMENU:
            // Here the point is in screen pixels, unlike the mouse button messages, whose points
            // are relative to the client area.
            OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            return OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
        case WM_KEYDOWN:
            // wParam is the key; lParam holds the repeat count in its low word and the key flags
            // in its high word.
            OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_KEYUP:
            OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_SYSKEYDOWN:
            OnSysKeyDown(flags, LOWORD(lParam), HIWORD(lParam));
            return 0;
        default:
            return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchToHandlers(message, wParam, lParam);
}

// ---- default processing -----------------------------------------------------------

static void TrackSystemMenu(CWnd* wnd) {
    // Opens the menu at the window's top left corner. TPM_RETURNCMD makes the choice the return
    // value, 0 when the menu is dismissed, and it is then sent like any other system command.
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (!menu)
        return;
    RECT rc;
    wnd->GetWindowRect(rc);
    const UINT chosen = static_cast<UINT>(
        menu->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, rc.left, rc.top, wnd));
    if (chosen)
        wnd->SendMessage(WM_SYSCOMMAND, chosen, 0);
}

// The end of the chain for a message. Alt+F4 in a control shows the path: WM_SYSKEYDOWN here sends
// SC_CLOSE to the top-level window, whose default sends WM_CLOSE, whose default destroys the
// window, and each step passes a handler that can stop it.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = m_hWnd;
    if (!IsLive(hwnd))
        return 0;
    if (hwnd->nativeProc) {
        // A native control's own procedure comes first, and a true result ends the processing.
        // Otherwise the window is tested again, since the procedure may have destroyed it.
        NativeProc proc = hwnd->nativeProc;
        LRESULT result = 0;
        if (proc(message, wParam, lParam, result))
            return result;
        if (!IsLive(hwnd))
            return result;
    }
    // Comes after the native procedure, so a message consumed there does not reach this step.
    PassCurrentToQt(hwnd, message);
    const bool child = (hwnd->style & WS_CHILD) != 0;
    switch (message) {
        case WM_CLOSE:
            // An OnClose that does not call its base version therefore keeps the window open.
            DestroyWindow();
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command: 0xF063 is treated as 0xF060.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Goes through WM_CLOSE rather than straight to DestroyWindow, so that OnClose
                    // can ask or refuse.
                    SendMessage(WM_CLOSE);
                    return 0;
                case SC_MINIMIZE:
                    ShowWindow(SW_MINIMIZE);
                    return 0;
                case SC_MAXIMIZE:
                    ShowWindow(SW_SHOWMAXIMIZED);
                    return 0;
                case SC_RESTORE:
                    ShowWindow(SW_RESTORE);
                    return 0;
                default:
                    return 0;
            }
        case WM_SYSKEYDOWN: {
            // Alt+F4 and Alt+Space act on the top-level window, also from a control.
            CWnd* top = FromHandle(TopLevelOf(hwnd));
            if (top && wParam == VK_F4) {
                top->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            } else if (top && wParam == VK_SPACE) {
                TrackSystemMenu(top);
            }
            return 0;
        }
        case WM_KEYDOWN:
            // GetKeyState is negative while a key is down, so only F1 without Ctrl and Shift asks
            // for help.
            if (wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
                HELPINFO info;
                info.iContextType = 1;  // a window
                info.iCtrlId = static_cast<int>(hwnd->id);
                info.hItemHandle = hwnd;
                GetCursorPos(info.MousePos);
                // The structure lives on this stack frame, so the message must be sent, not
                // posted.
                SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            }
            return 0;
        case WM_HELP:
            // A control's help request goes to its dialog.
            return child ? ::SendMessage(hwnd->parent, message, wParam, lParam) : 0;
        case WM_RBUTTONUP:
            // The message starts at the clicked window and climbs through the parents by the case
            // below. The point is packed as two words, and PointOf restores the sign of a negative
            // coordinate.
            if (!hwnd->nativeProc) {
                POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(pt);
                SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                            MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
            }
            return 0;
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
            // Each child passes the message to its parent until a handler keeps it; a top-level
            // window ends the climb with 0.
            return child ? ::SendMessage(hwnd->parent, message, wParam, lParam) : 0;
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
            EraseBackground(hwnd);
            return 1;
        case WM_SETTEXT:
            // The pointer must not be null; SetWindowText turns a null text into an empty one
            // before it sends this.
            hwnd->text = reinterpret_cast<const char*>(lParam);
            if (!child)
                SetFrameTitle(hwnd);
            return TRUE;
        case WM_GETTEXT:
            // On this platform lParam is a CString to fill, not a character buffer with its size
            // in wParam. A null lParam asks for the length alone.
            if (lParam)
                *reinterpret_cast<CString*>(lParam) = hwnd->text;
            return hwnd->text.GetLength();
        case WM_SETICON: {
            HICON& slot = wParam == ICON_BIG ? hwnd->bigIcon : hwnd->smallIcon;
            // The previous icon goes back to the sender, as SetIcon returns it.
            const HICON previous = std::exchange(slot, reinterpret_cast<HICON>(lParam));
            if (!child)
                SetFrameIcon(hwnd);
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? hwnd->bigIcon : hwnd->smallIcon);
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                HWND focus = FocusWindow();
                // The window takes the focus itself only when none of its controls has it, so a
                // focus that a handler has already set inside the window survives.
                if (!focus || TopLevelOf(focus) != hwnd)
                    ChangeFocus(hwnd, true);
            }
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_CANCELMODE:
            // Another window's capture is left alone.
            if (CaptureWindow() == hwnd)
                ReleaseCapture();
            return 0;
        default:
            return 0;
    }
}

// ---- the handlers' default processing -------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) {
    // The default result is 0 unless a native procedure gives another, and creation goes on.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
// Like its neighbours, it ignores its arguments: Default reads the dispatched message again. An
// override that calls this with changed values does not alter the default processing.
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    // For a control this is the result of its parent, to which the default processing passes the
    // wheel.
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}

// ---- state --------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow) {
    // The result tells whether the window was visible before, not whether the command worked.
    HWND hwnd = m_hWnd;
    if (!HasSurface(hwnd))
        return FALSE;
    const BOOL wasVisible = (hwnd->style & WS_VISIBLE) != 0;
    const bool wasMinimized = hwnd->minimized;
    // Two show commands and the minimizing ones leave the activation alone, and a WS_EX_NOACTIVATE
    // window is not activated by any command.
    const bool activates = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
                           nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINIMIZED &&
                           !(hwnd->exStyle & WS_EX_NOACTIVATE);
    switch (nCmdShow) {
        case SW_HIDE:
            hwnd->style &= ~WS_VISIBLE;
            ShowSurface(hwnd, ShowCommand::Hide, false);
            // A hidden window cannot stay active. No successor is chosen here: the active window
            // becomes none.
            if (ActiveWindow() == hwnd)
                ChangeActive(nullptr, WA_INACTIVE, false);
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            hwnd->minimized = true;
            // A minimized window still counts as visible, so code that needs it on screen must ask
            // IsIconic as well, as CenterWindow does.
            hwnd->style |= WS_VISIBLE | WS_MINIMIZE;
            ShowSurface(hwnd, ShowCommand::Minimize, false);
            if (ActiveWindow() == hwnd)
                ChangeActive(nullptr, WA_INACTIVE, false);
            break;
        case SW_SHOWMAXIMIZED:
            hwnd->minimized = false;
            hwnd->style = (hwnd->style | WS_VISIBLE) & ~WS_MINIMIZE;
            ShowSurface(hwnd, ShowCommand::Maximize, activates);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            hwnd->minimized = false;
            hwnd->style = (hwnd->style | WS_VISIBLE) & ~WS_MINIMIZE;
            ShowSurface(hwnd, ShowCommand::Normal, activates);
            break;
        // Unlike the two cases above, this leaves the minimized state as it is: SW_SHOW does not
        // restore a minimized window.
        default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
            hwnd->style |= WS_VISIBLE;
            ShowSurface(hwnd, ShowCommand::Show, activates);
            break;
    }
    if (wasMinimized != hwnd->minimized)
        ReportSize(hwnd);
    // Tested again, since the steps above can run handlers. A disabled window, such as one behind
    // a modal dialog, is shown but not activated.
    if (IsLive(hwnd) && activates && IsTopLevel(hwnd) && !(hwnd->style & WS_DISABLED)) {
        ChangeActive(hwnd, WA_ACTIVE, true);
    }
    return wasVisible;
}

// Climbs from a control to the first window without WS_CHILD, and each one on the way must be
// shown. A shown control in a hidden dialog is thus not visible, while a hidden owner does not
// matter.
BOOL CWnd::IsWindowVisible() const {
    for (HWND h = m_hWnd; IsLive(h); h = h->parent) {
        if (!(h->style & WS_VISIBLE))
            return FALSE;
        if (!(h->style & WS_CHILD))
            return TRUE;
    }
    return FALSE;
}

BOOL CWnd::IsIconic() const {
    return IsLive(m_hWnd) && m_hWnd->minimized;
}

// Sent as a message, so that a control's native procedure or a handler can act on the new text.
void CWnd::SetWindowText(const char* text) {
    ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CWnd::GetWindowText(CString& text) const {
    // Emptied first, so a window that does not answer leaves an empty text rather than the old
    // one.
    text.Empty();
    ::SendMessage(m_hWnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

int CWnd::GetWindowTextLength() const {
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(::SendMessage(
        m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(
        ::SendMessage(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

DWORD CWnd::GetStyle() const {
    return IsLive(m_hWnd) ? m_hWnd->style : 0;
}
DWORD CWnd::GetExStyle() const {
    return IsLive(m_hWnd) ? m_hWnd->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
    if (!IsLive(m_hWnd))
        return FALSE;
    const DWORD before = m_hWnd->style;
    // Removal comes first, so a bit in both arguments ends up set. Only the stored bits change:
    // adding WS_VISIBLE here does not show the window, which takes ShowWindow.
    m_hWnd->style = (before & ~remove) | add;
    return before != m_hWnd->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add) {
    if (!IsLive(m_hWnd))
        return FALSE;
    const DWORD before = m_hWnd->exStyle;
    m_hWnd->exStyle = (before & ~remove) | add;
    if (before == m_hWnd->exStyle)
        return FALSE;
    // Some extended styles affect the frame, so a top-level window's frame is updated, but only
    // after a real change.
    if (IsTopLevel(m_hWnd))
        UpdateFrameKind(m_hWnd);
    return TRUE;
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (bAccept)
        ModifyStyleEx(0, WS_EX_ACCEPTFILES);
    else
        ModifyStyleEx(WS_EX_ACCEPTFILES, 0);
}

int CWnd::GetDlgCtrlID() const {
    return IsLive(m_hWnd) ? static_cast<int>(m_hWnd->id) : 0;
}

// Looks at direct children only, not at controls inside controls. When several share an id, the
// first in the list of live handles is returned.
CWnd* CWnd::GetDlgItem(int id) const {
    for (HWND h : LiveHandles()) {
        if (h->parent == m_hWnd && (h->style & WS_CHILD) && static_cast<int>(h->id) == id) {
            return h->wnd;
        }
    }
    return nullptr;
}

void CWnd::SetDlgItemText(int id, const char* text) {
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

void CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (CWnd* item = GetDlgItem(id))
        item->GetWindowText(text);
}

// For a top-level window this is its owner, or nullptr without one.
CWnd* CWnd::GetParent() const {
    return IsLive(m_hWnd) ? FromHandle(m_hWnd->parent) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    return FromHandle(TopLevelOf(m_hWnd));
}

// Returns whether the window was disabled before: disabling an enabled window gives FALSE although
// it worked.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    HWND hwnd = m_hWnd;
    if (!IsLive(hwnd))
        return FALSE;
    const BOOL wasDisabled = (hwnd->style & WS_DISABLED) != 0;
    if (bEnable) {
        hwnd->style &= ~WS_DISABLED;
    } else {
        hwnd->style |= WS_DISABLED;
    }
    EnableSurface(hwnd, bEnable != FALSE);
    // A disabled window may not keep the keyboard, so the focus goes to none. Only the window's
    // own focus is checked here, not that of its children.
    if (!bEnable && FocusWindow() == hwnd)
        ChangeFocus(nullptr, false);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return IsLive(m_hWnd) && !(m_hWnd->style & WS_DISABLED);
}

// ---- geometry -----------------------------------------------------------------------

void CWnd::GetClientRect(RECT& rect) const {
    const SIZE size = ClientSize(m_hWnd);
    rect = RECT{0, 0, size.cx, size.cy};
}

void CWnd::GetWindowRect(RECT& rect) const {
    // A proxy's rectangle is asked of the process that has the window; without an answer the local
    // lookup below sets it.
    if (cross_process::IsProxy(m_hWnd) && cross_process::WindowRect(m_hWnd, rect))
        return;
    rect = WindowRectOnScreen(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) {
    SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    HWND hwnd = m_hWnd;
    if (!HasSurface(hwnd))
        return FALSE;
    MoveSurface(hwnd, insertAfter, x, y, cx, cy, flags);
    // Reported after the surface has moved, so that they see the new geometry.
    ReportSize(hwnd);
    ReportMove(hwnd);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    // Comes after the hide test, so with both flags set the window ends up shown.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    if (!IsLive(m_hWnd))
        return;
    CWnd* owner = pAlternateOwner ? pAlternateOwner : GetParent();
    RECT area = ScreenRect();
    // A hidden or minimized owner has no useful place on screen, so the primary screen is used
    // instead.
    if (owner && owner->IsWindowVisible() && !owner->IsIconic())
        owner->GetWindowRect(area);
    RECT mine;
    GetWindowRect(mine);
    const int w = mine.right - mine.left, h = mine.bottom - mine.top;
    // With an area from 100 to 500 and a window 200 wide, x is 100 + (400 - 200) / 2 = 200. A
    // wider window sticks out equally on both sides.
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    // A child is placed in its parent's client coordinates, while the sums above are in screen
    // pixels.
    if (!IsTopLevel(m_hWnd) && GetParent()) {
        POINT pt{x, y};
        GetParent()->ScreenToClient(pt);
        x = pt.x, y = pt.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CWnd::ClientToScreen(POINT& point) const {
    MapClientToScreen(m_hWnd, point);
}

void CWnd::ClientToScreen(RECT& rect) const {
    POINT tl{rect.left, rect.top}, br{rect.right, rect.bottom};
    ClientToScreen(tl);
    ClientToScreen(br);
    rect = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ScreenToClient(POINT& point) const {
    MapScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(RECT& rect) const {
    POINT tl{rect.left, rect.top}, br{rect.right, rect.bottom};
    ScreenToClient(tl);
    ScreenToClient(br);
    rect = RECT{tl.x, tl.y, br.x, br.y};
}

// Stacks the visible bars whose ids lie in the range along the client area's edges, each over the
// full width. In a client area 300 high, two bottom bars of 20 get 280 to 300 and then 260 to 280.
// Order follows the list of live handles, and a bar with neither edge style stays where it is.
void CWnd::RepositionBars(UINT firstId, UINT lastId, UINT) {
    if (!HasSurface(m_hWnd))
        return;
    const SIZE client = ClientSize(m_hWnd);
    int bottom = client.cy, top = 0;
    for (HWND h : LiveHandles()) {
        if (h->parent != m_hWnd || !(h->style & WS_CHILD) || h->id < firstId || h->id > lastId)
            continue;
        if (!HasSurface(h) || !(h->style & WS_VISIBLE))
            continue;
        const int height = BarHeight(h);
        if (h->style & CBRS_BOTTOM) {
            bottom -= height;
            PlaceSurface(h, RECT{0, bottom, client.cx, bottom + height});
        } else if (h->style & CBRS_TOP) {
            PlaceSurface(h, RECT{0, top, client.cx, top + height});
            top += height;
        }
    }
}

// ---- painting -------------------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL bErase) {
    if (!HasSurface(m_hWnd))
        return;
    m_hWnd->invalid = true;
    // The flag is only set here, not cleared, so a later call without erasing does not cancel an
    // erase that is still due.
    if (bErase)
        m_hWnd->eraseNeeded = true;
    UpdateSurface(m_hWnd, rect);
}

void CWnd::UpdateWindow() {
    // Paints at once instead of waiting, but only when something is invalid and the window is
    // really visible.
    if (HasSurface(m_hWnd) && m_hWnd->invalid && IsWindowVisible())
        RepaintSurface(m_hWnd);
}

// ---- focus, activation, order -----------------------------------------------------------

CWnd* CWnd::SetFocus() {
    // Read before the change, which can run handlers that move the focus again.
    CWnd* old = FromHandle(FocusWindow());
    if (IsLive(m_hWnd))
        ChangeFocus(m_hWnd, true);
    return old;
}

CWnd* CWnd::GetFocus() {
    return FromHandle(FocusWindow());
}

CWnd* CWnd::SetActiveWindow() {
    CWnd* old = FromHandle(ActiveWindow());
    // Called on a control, this activates the top-level window around it. A WS_EX_NOACTIVATE
    // window is skipped without an error.
    HWND top = TopLevelOf(m_hWnd);
    if (top && !(top->exStyle & WS_EX_NOACTIVATE))
        ChangeActive(top, WA_ACTIVE, true);
    return old;
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(ActiveWindow());
}

BOOL CWnd::SetForegroundWindow() {
    if (!TopLevelOf(m_hWnd))
        return FALSE;
    SetActiveWindow();
    // TRUE means that there is a top-level window to act on; for a WS_EX_NOACTIVATE one nothing
    // has been activated.
    return TRUE;
}

CWnd* CWnd::GetForegroundWindow() {
    return GetActiveWindow();
}

void CWnd::BringWindowToTop() {
    RaiseWindow(m_hWnd);
}

// ---- timers and capture -------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) {
    // During destruction the timers have already been stopped, and a new one would outlast that
    // step. The result 0 means that no timer was started.
    if (!IsLive(m_hWnd) || m_hWnd->destroying)
        return 0;
    StartTimer(m_hWnd, nIDEvent, nElapse);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return IsLive(m_hWnd) && StopTimer(m_hWnd, nIDEvent);
}

CWnd* CWnd::SetCapture() {
    CWnd* old = GetCapture();
    if (IsLive(m_hWnd))
        SetCaptureWindow(m_hWnd);
    return old;
}

CWnd* CWnd::GetCapture() {
    return FromHandle(CaptureWindow());
}

// ---- free functions -------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) {
    if (IsLive(hwnd))
        return TRUE;
    return cross_process::IsProxy(hwnd) && cross_process::IsWindow(hwnd) ? TRUE : FALSE;
}

BOOL ReleaseCapture() {
    // The capture is cleared before the old holder is told, so its handler sees no capture, and a
    // ReleaseCapture inside it sends nothing more.
    HWND old = CaptureWindow();
    SetCaptureWindow(nullptr);
    if (old)
        Dispatch(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// This process's windows first: they answer without a round trip.
HWND FindWindow(const char*, const char* caption) {
    // Only the caption is searched for; the first argument, a class name, is ignored. Without a
    // caption there is no match.
    if (!caption)
        return nullptr;
    if (HWND local = FindTopLevel(caption))
        return local;
    return cross_process::FindWindow(caption);
}

// PostNcDestroy may delete the object: it is counted like a dispatch so that
// the release waits for the return.
void DepthGuardedPostNcDestroy(CWnd* wnd) {
    // The address of the complete object, which is what operator delete tests with IsInDispatch,
    // even when CWnd is not its first base. It is taken beforehand because wnd may no longer be
    // usable after the call.
    void* addr = dynamic_cast<void*>(wnd);
    BeginObjectCall(addr);
    wnd->PostNcDestroy();
    EndObjectCall(addr);
}
