#pragma once
// CWnd: a window of this process and its window procedure. Messages reach a
// window through WindowProc, which offers them to the handlers registered
// with MapMessage/MapCommand first and then to the virtual On... handlers;
// every handler's base version is the window's default processing.
//
// A window is destroyed with DestroyWindow (or by deleting its object, whose
// destructor destroys it). An object deleted while one of its own handlers is
// running is destroyed at once but its memory is released only when the
// outermost handler has returned, so the code after the handler never reads
// freed memory; that code touches nothing of the object any more.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/Handles.h"
#include "platform/Messages.h"
#include "platform/String.h"
#include "platform/Types.h"
#include "platform/WindowStyles.h"

class CMenu;
class CDC;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Releases the memory of a window object, later when it is inside one of
    // its own handlers (see above); size is the object's own, which the
    // sanitizer build needs to poison the memory until then.
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size);

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }  // NOLINT: as the class library's
    // The object of a handle, or nullptr for a handle of no live window. For
    // another process's window, an object that forwards SendMessage and
    // GetWindowRect, until that process ends.
    static CWnd* FromHandle(HWND hwnd);

    // ---- creation and destruction -------------------------------------
    // Creates a window: a popup (WS_POPUP, or no parent) becomes a top-level
    // window owned by parent; WS_CHILD makes a child of parent. The rectangle
    // is in screen pixels for a top-level window (frame included) and in the
    // parent's client pixels for a child. Sends WM_CREATE; shows the window
    // when the style holds WS_VISIBLE.
    BOOL CreateEx(DWORD exStyle, const char* caption, DWORD style, int x, int y, int cx, int cy,
                  CWnd* parent, UINT id = 0);
    // Destroys the window: its owned windows first, then WM_DESTROY, the
    // child windows, WM_NCDESTROY and PostNcDestroy.
    virtual BOOL DestroyWindow();
    // Ties this object to an existing window (a control of a template).
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Runs once DDX_Control has tied this object to its control (controls
    // that fill themselves do it here).
    virtual void PreSubclassWindow() {}

    // ---- messages ------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs before a queued message (input, posted, timer) is dispatched, from
    // the window that receives it up through its parents and owners; TRUE
    // consumes the message. It may rewrite the message instead.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // True when the pre-translation of msg, a queued keyboard message, ends
    // at this window once its own PreTranslateMessage has let it pass: a
    // dialog keeps the keys of its controls from its owners' pre-translation.
    virtual bool EndsKeyRoute(const MSG& msg) const;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message now being handled.
    LRESULT Default();
    // WM_COMMAND: the child's own reflection first, then the command map.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A child control's notification (WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM)
    // offered to the child's object before its parent handles it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The last call for a destroyed window; a self-deleting window deletes
    // itself here.
    virtual void PostNcDestroy();

    // Handlers registered per object, tried before the virtual handlers.
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void MapMessage(UINT message, MessageHandler handler);
    // A command (WM_COMMAND with code 0, 1 or BN_CLICKED) from a menu,
    // button or another program.
    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT firstId, UINT lastId, std::function<void(UINT)> handler);
    // A control's notification with the given code (CBN_SELCHANGE, ...).
    void MapNotify(UINT id, UINT code, std::function<void()> handler);

    // ---- virtual handlers ----------------------------------------------
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnSize(UINT nType, int cx, int cy);  // client pixels
    virtual void OnMove(int x, int y);                // client origin, screen pixels
    virtual void OnPaint();
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    virtual void OnCancelMode();
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    // Mouse handlers: point in client pixels, nFlags MK_...
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    // pos in screen pixels; (-1, -1) when the keyboard asked for the menu.
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    // pt in screen pixels; zDelta positive when the wheel turns away from the user.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    virtual HCURSOR OnQueryDragIcon();
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Before a popup menu owned by this window shows: set its check marks.
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    // ---- state ---------------------------------------------------------
    // Returns whether the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    // Returns the previous icon of that size.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);
    // WS_EX_NOACTIVATE on a top-level window without a caption that has an
    // owner makes it a popup placed relative to its owner (see WindowStyles.h).
    BOOL ModifyStyleEx(DWORD remove, DWORD add);
    // Sets or clears WS_EX_ACCEPTFILES: a top-level window then takes files
    // dropped on it, as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const char* text);
    void GetDlgItemText(int id, CString& text) const;
    // A popup's owner or a child's parent.
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);  // returns whether it was disabled
    BOOL IsWindowEnabled() const;

    // ---- geometry ------------------------------------------------------
    void GetClientRect(RECT& rect) const;  // client pixels: (0, 0) to the size
    void GetWindowRect(RECT& rect) const;  // screen pixels, frame included
    // x, y: screen pixels for a top-level window, parent client pixels for a child.
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Centres over the owner, or over the screen without one.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void ClientToScreen(POINT& point) const;
    void ClientToScreen(RECT& rect) const;
    void ScreenToClient(POINT& point) const;
    void ScreenToClient(RECT& rect) const;
    // Lays the child bars with ids firstId..lastId (status bars: style
    // CBRS_BOTTOM) along the client area's bottom edge at their own height.
    void RepositionBars(UINT firstId, UINT lastId, UINT idLeftOver);

    // ---- painting ------------------------------------------------------
    // A device context for making compatible memory frames; null without a
    // window. Give it back with ReleaseDC, which deletes it.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL bErase = TRUE);  // client pixels; null: all
    // Paints the invalid part now (WM_PAINT), if there is one.
    void UpdateWindow();

    // ---- focus, activation, order ---------------------------------------
    CWnd* SetFocus();  // returns the window that had the focus
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();
    void BringWindowToTop();

    // ---- timers and capture ---------------------------------------------
    // WM_TIMER with nIDEvent every nElapse ms until KillTimer; the same id
    // again restarts that timer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // ---- menus -----------------------------------------------------------
    CMenu* GetMenu() const;
    BOOL SetMenu(UINT menuId);
    CMenu* GetSystemMenu(BOOL bRevert) const;
    void DrawMenuBar();

private:
    struct Maps;
    LRESULT DispatchToHandlers(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchInput(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchWindowState(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    BOOL RouteCommandToMaps(WPARAM wParam);
    std::unique_ptr<Maps> m_pMaps;
};

// A live window of this process, or another process's window while it lives.
BOOL IsWindow(HWND hwnd);
BOOL ReleaseCapture();
// The cursor position in screen pixels.
BOOL GetCursorPos(POINT& point);
BOOL SetCursorPos(int x, int y);
// A top-level window whose caption is exactly caption (any class when
// className is null): one of this process if there is one, otherwise one of
// another process of this user, as a handle that IsWindow, CWnd::FromHandle
// and SendMessage take (WM_COMMAND and WM_COPYDATA cross); nullptr when there
// is none.
HWND FindWindow(const char* className, const char* caption);
