/*
 * Builds a window and its controls from a registered template and runs it modeless or inside a
 * nested message loop. Create and DoModal both go through CreateFromTemplate, which makes the
 * window hidden, adds the controls, sends WM_INITDIALOG and only then shows it. Enter, Esc and the
 * close box become WM_COMMAND messages, which OnCommand passes to OnOK or OnCancel unless the base
 * class has handled them. EndDialog records the result, hides the window and stops the loop;
 * DoModal destroys the window afterwards. Handlers run along the way may destroy the window, hence
 * the repeated IsLive checks.
 */
#include "platform/Dialog.h"

#include <algorithm>
#include <vector>

#include "platform/DataExchange.h"
#include "platform/DialogTemplate.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/Handles.h"
#include "platform/qt/RunLoop.h"
#include "platform/qt/TemplateControls.h"
#include "platform/qt/WindowSurface.h"

using namespace platform_qt;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

// ---- creation -------------------------------------------------------------

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    const DialogTemplate* dialogTemplate = RegisteredDialogTemplate(nIDTemplate);
    return dialogTemplate ? CreateFromTemplate(*dialogTemplate, pParentWnd) : FALSE;
}

// Takes the first match in the order LiveHandles gives, among direct children only. MoveFocus
// filters by the same conditions; change both together, or the first stop and the Tab cycle
// disagree.
static HWND FirstTabStop(HWND dialog) {
    for (HWND h : LiveHandles()) {
        if (h->parent == dialog && (h->style & WS_CHILD) && (h->style & WS_TABSTOP) &&
            !(h->style & WS_DISABLED) && (h->style & WS_VISIBLE)) {
            return h;
        }
    }
    return nullptr;
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* pParentWnd) {
    const DialogBaseUnits units = GetDialogBaseUnits(dialogTemplate);
    // With a baseX of 7, a width of 10 units becomes (70 + 2) / 4 = 18 pixels.
    const int cx = DialogUnitsToPixelsX(dialogTemplate.cx, units);
    const int cy = DialogUnitsToPixelsY(dialogTemplate.cy, units);
    int x = DialogUnitsToPixelsX(dialogTemplate.x, units);
    int y = DialogUnitsToPixelsY(dialogTemplate.y, units);
    const bool child = (dialogTemplate.style & WS_CHILD) != 0;
    // A window that is no child is placed in screen coordinates, so the template's offset from the
    // parent's client area is shifted by that area's origin. A child keeps its offset as it is.
    if (!child && pParentWnd && pParentWnd->GetSafeHwnd()) {
        POINT origin{0, 0};
        pParentWnd->ClientToScreen(origin);
        x += origin.x, y += origin.y;
    }
    // The window is created hidden; it is shown after WM_INITDIALOG when the
    // template says WS_VISIBLE. Font, background and menu are there before
    // WM_CREATE, so that children made in OnCreate inherit them.
    const DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    const UINT menuId = dialogTemplate.menuId;
    SetCreateHook([this, &dialogTemplate, menuId, cx, cy, child](HWND created) {
        SetWindowFont(created, dialogTemplate.fontName, dialogTemplate.pointSize);
        created->hasBackground = true;
        created->background = GetSysColor(COLOR_BTNFACE);
        if (menuId)
            SetMenu(menuId);
        // The client keeps the template's size below the menu bar.
        if (!child)
            FitFrameToClient(created, cx, cy);
    });
    const BOOL created = CreateEx(dialogTemplate.exStyle, dialogTemplate.caption,
                                  style | WS_CLIPCHILDREN, x, y, cx, cy, pParentWnd, 0);
    // The hook refers to this dialog and to the caller's template, so it is taken back whether or
    // not creation succeeded and cannot stay behind for a later window.
    TakeCreateHook();
    if (!created)
        return FALSE;
    // Kept in a local because the handlers called from here on may destroy the window, and the
    // checks below still need the handle to ask about.
    HWND hwnd = m_hWnd;
    if (!child && (dialogTemplate.style & DS_CENTER))
        CenterWindow();
    CreateControls(dialogTemplate);
    if (!IsLive(hwnd))
        return FALSE;
    HWND first = FirstTabStop(hwnd);
    // Set before WM_INITDIALOG so that an activation during the handler already finds a control to
    // focus.
    hwnd->lastFocus = first;
    // A nonzero result leaves the focus to the dialog; zero means that the handler has placed it
    // itself.
    const LRESULT setFocus = Dispatch(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    if (!IsLive(hwnd))
        return FALSE;
    if (dialogTemplate.style & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    // Uses lastFocus rather than first, since the handler or the activation may have chosen
    // another control meanwhile.
    if (setFocus && IsWindowVisible() && IsLive(hwnd->lastFocus))
        ChangeFocus(hwnd->lastFocus, true);
    return IsLive(hwnd);
}

void CDialog::CreateControls(const DialogTemplate& dialogTemplate) {
    const DialogBaseUnits units = GetDialogBaseUnits(dialogTemplate);
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        const int x = DialogUnitsToPixelsX(item.x, units);
        const int y = DialogUnitsToPixelsY(item.y, units);
        // Position and size are rounded separately, so items of equal template width get equal
        // pixel widths. With a baseX of 7, x = 1 and cx = 10 give left 2 and width 18, so right is
        // 20; converting the edge 11 directly would give 19.
        const RECT rect{x, y, x + DialogUnitsToPixelsX(item.cx, units),
                        y + DialogUnitsToPixelsY(item.cy, units)};
        MakeTemplateControl(item, this, rect);
        // Making a control can run code that destroys the dialog; the caller checks for that
        // again.
        if (!IsLive(m_hWnd))
            return;
    }
}

// ---- modal run ----------------------------------------------------------------

INT_PTR CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = RegisteredDialogTemplate(m_nIDTemplate);
    // A dialog whose window already exists is refused too, as one object holds one window.
    if (!dialogTemplate || m_hWnd)
        return -1;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (parent == this)
        parent = nullptr;
    CWnd* owner = parent ? parent->GetTopLevelParent() : nullptr;
    // A modal run ends what the active window was doing with the mouse.
    if (HWND active = ActiveWindow())
        ::SendMessage(active, WM_CANCELMODE, 0, 0);
    // Remembers whether this run did the disabling. An owner that was already disabled, for
    // instance by an outer modal dialog, stays so when this one ends.
    const bool disableOwner = owner && owner->IsWindowEnabled();
    if (disableOwner)
        owner->EnableWindow(FALSE);
    // Reset before creation, because OnInitDialog may already call EndDialog and its result must
    // survive. The -1 remains when nothing calls EndDialog.
    m_bModal = true;
    m_bEnded = false;
    m_nModalResult = -1;
    RunLoop loop;
    if (CreateFromTemplate(*dialogTemplate, parent)) {
        // If EndDialog ran during creation, m_pLoop was still null and no loop was told to stop,
        // so entering one now would wait for an end that has already happened.
        if (!m_bEnded) {
            if (!IsWindowVisible()) {
                ShowWindow(SW_SHOWNORMAL);
                // A window manager places a window as it is shown, over the
                // position it was given while hidden: centre it once more.
                if (dialogTemplate->style & DS_CENTER && !(dialogTemplate->style & WS_CHILD))
                    CenterWindow();
            }
            // The loop is a local object, so the pointer is set only while Exec runs.
            m_pLoop = &loop;
            loop.Exec();
            m_pLoop = nullptr;
        }
    }
    // The owner is enabled before the dialog goes, so that it becomes active.
    if (disableOwner && IsWindow(owner->GetSafeHwnd()))
        owner->EnableWindow(TRUE);
    if (m_hWnd)
        DestroyWindow();
    if (owner && IsWindow(owner->GetSafeHwnd()) && owner->IsWindowVisible())
        owner->SetActiveWindow();
    m_bModal = false;
    return m_nModalResult;
}

// DoModal returns m_nModalResult, not the code given to Exit. The result and the flag are set
// before hiding, so that messages sent by ShowWindow already see an ended dialog.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    if (m_pLoop)
        static_cast<RunLoop*>(m_pLoop)->Exit(nResult);
}

// ---- handlers -------------------------------------------------------------------

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed validation leaves the dialog open with its data still in the controls.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The base class goes first, so a command map entry for IDOK or IDCANCEL replaces OnOK or
    // OnCancel.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    const UINT code = HIWORD(wParam);
    // Other notification codes from a control with one of these ids do not count as a press.
    if (code != BN_CLICKED && code != 1)
        return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    // A modal dialog destroyed without EndDialog still ends its loop.
    if (message == WM_DESTROY && m_pLoop && !m_bEnded) {
        // m_nModalResult is left at -1 here, and DoModal returns that. When DoModal itself
        // destroys the window, m_pLoop is already null and this branch is skipped.
        m_bEnded = true;
        static_cast<RunLoop*>(m_pLoop)->Exit(-1);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The walk stops at the first window without WS_CHILD, so a popup owned by the dialog does not
// count as part of it. A null or dead handle gives false.
static bool IsSelfOrDescendant(HWND window, HWND ancestor) {
    for (HWND h = window; IsLive(h); h = h->parent) {
        if (h == ancestor)
            return true;
        if (!(h->style & WS_CHILD))
            return false;
    }
    return false;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The close box is the Cancel button of a dialog.
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case WM_ACTIVATE:
            // The high word is nonzero for a minimized window, which takes no focus. Focus already
            // inside the dialog is kept; otherwise it goes to the last focused control, then the
            // first tab stop, then the dialog itself.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                HWND focus = FocusWindow();
                if (!IsSelfOrDescendant(focus, m_hWnd)) {
                    HWND target =
                        IsLive(m_hWnd->lastFocus) ? m_hWnd->lastFocus : FirstTabStop(m_hWnd);
                    ChangeFocus(target ? target : m_hWnd, true);
                }
            }
            return 0;
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// ---- keyboard ---------------------------------------------------------------------

static LRESULT DialogCode(HWND control) {
    return IsLive(control) ? Dispatch(control, WM_GETDLGCODE, 0, 0) : 0;
}

BOOL CDialog::HandleDialogKey(MSG* pMsg) {
    HWND focus = FocusWindow();
    const LRESULT code = focus && focus != m_hWnd ? DialogCode(focus) : 0;
    if (pMsg->wParam == VK_RETURN) {
        // A multi-line edit box keeps Enter for its line breaks; Esc still
        // cancels there, as it closes the dialog from such a box.
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        UINT id = m_nDefID;
        // A focused push button is pressed in place of the default one: Enter on the Cancel button
        // sends IDCANCEL although m_nDefID is IDOK. A nonzero code implies that focus is a
        // control.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            id = focus->id;
        CWnd* button = GetDlgItem(static_cast<int>(id));
        // A disabled button swallows the key without a command. With no such button at all, the
        // command is still sent, with a null handle.
        if (button && !button->IsWindowEnabled())
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
        return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
        CWnd* button = GetDlgItem(IDCANCEL);
        if (button && !button->IsWindowEnabled())
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || !IsSelfOrDescendant(pMsg->hwnd, m_hWnd))
        return FALSE;
    return HandleDialogKey(pMsg);
}

bool CDialog::EndsKeyRoute(const MSG& msg) const {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            return IsSelfOrDescendant(msg.hwnd, m_hWnd);
        default:
            return false;
    }
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl)
        pWndCtrl->SetFocus();
}

static void MoveFocus(CDialog* dialog, bool forward) {
    std::vector<HWND> stops;
    for (HWND h : LiveHandles()) {
        if (h->parent == dialog->GetSafeHwnd() && (h->style & WS_CHILD) &&
            (h->style & WS_TABSTOP) && !(h->style & WS_DISABLED) && (h->style & WS_VISIBLE)) {
            stops.push_back(h);
        }
    }
    if (stops.empty())
        return;
    // When the focus is on none of the stops, both directions start at the first one.
    auto it = std::find(stops.begin(), stops.end(), FocusWindow());
    size_t next = 0;
    if (it != stops.end()) {
        const size_t at = static_cast<size_t>(it - stops.begin());
        // Wraps at both ends: of three stops, forward from 2 gives 3 % 3 = 0 and back from 0 gives
        // (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned index from going below
        // zero.
        next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    }
    ChangeFocus(stops[next], true);
}

void CDialog::NextDlgCtrl() {
    MoveFocus(this, true);
}
void CDialog::PrevDlgCtrl() {
    MoveFocus(this, false);
}

void CDialog::MapDialogRect(RECT& rect) const {
    const DialogTemplate* dialogTemplate = RegisteredDialogTemplate(m_nIDTemplate);
    DialogTemplate fallback;
    // An unregistered template falls back to the default font and size. Each edge is converted by
    // itself, so a width can differ by a pixel from the one CreateControls gives.
    const DialogBaseUnits units = GetDialogBaseUnits(dialogTemplate ? *dialogTemplate : fallback);
    rect.left = DialogUnitsToPixelsX(rect.left, units);
    rect.right = DialogUnitsToPixelsX(rect.right, units);
    rect.top = DialogUnitsToPixelsY(rect.top, units);
    rect.bottom = DialogUnitsToPixelsY(rect.bottom, units);
}
