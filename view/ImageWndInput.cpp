// The image window's keys and pointer: measuring, selecting, deleting,
// placing rulers, moving the grid, panning and the context menu.

#include <vector>

#include "model/ProjectEditor.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/WinApp.h"
#include "res/Resource.h"
#include "view/ImageWnd.h"
#include "view/ImageWndHost.h"
#include "view/LoupeWnd.h"

namespace {

bool IsDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// Keys that always reach OnKeyDown, never the dialog's keyboard navigation.
bool IsRoutedKey(UINT vk) {
    switch (vk) {
        case VK_BACK:
        case VK_RETURN:
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_DELETE:
            return true;
        default:
            return vk >= VK_F2 && vk <= VK_F10;
    }
}

constexpr const char* kLoupeFailed = "loupe window failed.";

void Check(CMenu* pMenu, UINT id, bool checked) {
    pMenu->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Enable(CMenu* pMenu, UINT id, bool enabled) {
    pMenu->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

// ---- keys -------------------------------------------------------------------

BOOL CImageWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN)
        return CDialog::PreTranslateMessage(pMsg);
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    if (vk == VK_ESCAPE) {
        // Without a key code the dialog's handling cannot turn Esc into Cancel.
        pMsg->wParam = 0;
        return CDialog::PreTranslateMessage(pMsg);
    }
    if (vk == VK_F1) {
        pMsg->wParam = 0;
        return TRUE;
    }
    if (IsRoutedKey(vk)) {
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (OnEditKey(vk))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and Ctrl+L are the window's own: taken
// before the panel's menu keys.
bool CImageWnd::OnEditKey(UINT vk) {
    if (m_bNoStatusBar || !IsDown(VK_CONTROL) || IsDown(VK_MENU))
        return false;
    if (vk == 'Z') {
        IsDown(VK_SHIFT) ? Redo() : Undo();
        return true;
    }
    if (vk == 'Y' && !IsDown(VK_SHIFT)) {
        Redo();
        return true;
    }
    if (vk == 'L' && !IsDown(VK_SHIFT)) {
        ShowMeasurementList();
        return true;
    }
    return false;
}

void CImageWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN)
        CommitMeasurement();
    if (m_pRecord) {
        OnNavigationKey(nChar);
        OnFunctionKey(nChar, IsDown(VK_CONTROL), IsDown(VK_MENU) || IsDown(VK_SHIFT));
        if (nChar == VK_DELETE)
            DeleteSelection();
        if (nChar == VK_DELETE || nChar == VK_BACK)
            RemoveLastPointOrRuler();
    }
    if (IsDown(VK_SHIFT))
        ShowLoupe();
    CDialog::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CImageWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!IsDown(VK_SHIFT) && m_pLoupe)
        DeleteLoupe();
    CDialog::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CImageWnd::CommitMeasurement() {
    if (!m_pEditor || !m_pEditor->CommitPendingLine())
        return;
    Render();
}

// Zoom, fit and the arrow keys. An arrow moves the image by a hundredth of
// its size in pixels (integer division) in screen pixels, whatever the zoom.
void CImageWnd::OnNavigationKey(UINT nChar) {
    switch (nChar) {
        case VK_PRIOR:
            ZoomIn();
            return;
        case VK_NEXT:
            ZoomOut();
            return;
        case VK_HOME:
        case VK_F4:
            FitToWindow();
            return;
        default:
            break;
    }
    if (m_dZoom == 0.0 || nChar < VK_LEFT || nChar > VK_DOWN)
        return;
    const double stepX = (m_pRecord->GetWidth() / 100) / m_dZoom;
    const double stepY = (m_pRecord->GetHeight() / 100) / m_dZoom;
    if (nChar == VK_LEFT)
        m_dOffsetX += stepX;
    else if (nChar == VK_RIGHT)
        m_dOffsetX -= stepX;
    else if (nChar == VK_UP)
        m_dOffsetY += stepY;
    else
        m_dOffsetY -= stepY;
    Render();
}

// Ctrl+Alt+F2 and Ctrl+Alt+F3 switch to a text console on most Linux
// desktops, which then keep them; Ctrl+Shift does the same here.
void CImageWnd::OnFunctionKey(UINT nChar, bool ctrl, bool alternate) {
    IImageWndHost* host = GetHost();
    switch (nChar) {
        case VK_F2:
            if (!ctrl) {
                ToggleGrid();
            } else if (!alternate) {
                ShowGridSettings();
            } else {
                ToggleGridMoving();
                Render();
                TakeFocusBack();
            }
            break;
        case VK_F3:
            if (!ctrl) {
                ToggleRulers();
            } else if (!alternate) {
                ShowRulerSettings();
            } else {
                ToggleAddingRuler();
            }
            break;
        case VK_F5:
            if (host)
                host->ToggleUnitLabels();
            break;
        case VK_F6:
            if (!ctrl) {
                ToggleComment();
            } else {
                ShowComment();
            }
            break;
        case VK_F7:
            m_pRecord->GetMeasurementSet().CycleLabelMode();
            Render();
            break;
        case VK_F8:
            if (ctrl) {
                ShowMeasureSettings();
            } else if (host) {
                host->ToggleMeasureMode();
                host->NotifyMeasureMode();
            }
            break;
        default:
            break;
    }
}

// The first selected ruler and every selected line: one step.
void CImageWnd::DeleteSelection() {
    if (m_pEditor && m_pEditor->DeleteSelection())
        Render();
}

// Backspace. The measurement in progress is drawn at paint time only, so the
// frame need not be rebuilt when it loses a point.
void CImageWnd::RemoveLastPointOrRuler() {
    PickUpSelectedRuler();
    if (m_pRecord->GetMeasurementSet().RemoveLastPoint())
        Invalidate(TRUE);
}

// ---- operations the panel calls too ---------------------------------------------

// The tool-bar program shows the grid and ruler states, not the comment's.
void CImageWnd::ToggleGrid() {
    m_bShowGrid = !m_bShowGrid;
    Render();
    if (IImageWndHost* host = GetHost())
        host->NotifyGridShown();
}

void CImageWnd::ToggleRulers() {
    m_bShowRulers = !m_bShowRulers;
    Render();
    if (IImageWndHost* host = GetHost())
        host->NotifyRulersShown();
}

void CImageWnd::ToggleComment() {
    m_bShowComment = !m_bShowComment;
    Render();
}

void CImageWnd::ToggleUnitLabel() {
    if (m_pRecord)
        m_pRecord->SetShowUnit(!m_pRecord->GetShowUnit());
    Render();
}

void CImageWnd::ToggleGridMoving() {
    if (!m_bShowGrid)
        return;
    if (m_bGridMoving) {
        EndGridMoving();
        return;
    }
    m_bGridMoving = true;
    m_ptGridOriginBeforeMove = m_ptGridOrigin;
}

void CImageWnd::EndGridMoving() {
    m_bGridMoving = false;
    if (m_pEditor)
        m_pEditor->RecordGridOriginMove(m_ptGridOriginBeforeMove);
}

void CImageWnd::SetGridOrigin(CPoint origin) {
    m_ptGridOrigin = origin;
    Render();
}

void CImageWnd::ToggleAddingRuler() {
    m_bShowRulers = true;
    m_bAddingRuler = !m_bAddingRuler;
    if (IImageWndHost* host = GetHost())
        host->NotifyRulersShown();
    Render();
}

// The ruler leaves the record and its settings become the next ruler's, in one step.
void CImageWnd::PickUpSelectedRuler() {
    RulerEntry ruler;
    if (!m_pEditor || !m_pEditor->PickUpSelectedRuler(ruler))
        return;
    ToggleAddingRuler();
}

// The loupe step of a key pressed with Shift down: over the image the loupe
// follows the pointer, made first when there is none (or its window has
// gone); off the image it goes.
void CImageWnd::ShowLoupe() {
    POINT cursor;
    GetCursorPos(cursor);
    ScreenToClient(cursor);
    double ix = 0.0;
    double iy = 0.0;
    ImagePointAt(CPoint(cursor.x, cursor.y), ix, iy);
    // Over a preview the loupe would magnify a scaled picture and decode the
    // image a second time: it waits for the full image.
    if (ix <= 0.0 || iy <= 0.0 || !IsMeasurable()) {
        DeleteLoupe();
        return;
    }
    if (m_pLoupe && m_pLoupe->GetSafeHwnd()) {
        m_pLoupe->Follow();
        return;
    }
    m_pLoupe = std::make_unique<CLoupeWnd>(m_strImagePath, m_strTitle, this);
    CLoupeWnd* made = m_pLoupe.get();
    if (made->Create(CLoupeWnd::kLoupeTemplateId, this))
        return;
    // Its first Follow may have found the pointer off the image and let it go.
    if (m_pLoupe.get() == made) {
        AfxMessageBox(kLoupeFailed, MB_OK);
        m_pLoupe.reset();
    }
}

void CImageWnd::CloseLoupeOffImage() {
    if (IsDown(VK_SHIFT) && m_pLoupe)
        DeleteLoupe();
}

// ---- pointer ------------------------------------------------------------------

void CImageWnd::ImagePointAt(CPoint point, double& ix, double& iy) {
    ix = 0.0;
    iy = 0.0;
    if (!ClientToImage(point.x, point.y, ix, iy)) {
        ix = 0.0;
        iy = 0.0;
    }
}

bool CImageWnd::ClientToCentre(CPoint point, double& cx, double& cy) const {
    if (m_dZoom == 0.0)
        return false;
    cx = (point.x - m_dOriginX) / m_dZoom;
    cy = (point.y - m_dOriginY) / m_dZoom;
    return true;
}

void CImageWnd::MoveGridOrigin(CPoint point) {
    double cx = 0.0;
    double cy = 0.0;
    if (!ClientToCentre(point, cx, cy))
        return;
    m_ptGridOriginScreen = point;
    m_ptGridOrigin = CPoint(static_cast<int>(cx), static_cast<int>(cy));
}

void CImageWnd::OnMouseMove(UINT nFlags, CPoint point) {
    double ix = 0.0;
    double iy = 0.0;
    ImagePointAt(point, ix, iy);
    if ((ix == 0.0 || iy == 0.0) && IsDown(VK_SHIFT) && m_pLoupe)
        DeleteLoupe();
    IImageWndHost* host = GetHost();
    const bool selecting = host && !host->IsMeasureMode();
    // Outside measurement mode a measurement in progress fades one point per move.
    if (selecting && m_pRecord)
        m_pRecord->GetMeasurementSet().RemoveLastPoint();
    if ((nFlags & MK_LBUTTON) && m_bPanning) {
        if (selecting && m_dZoom != 0.0) {
            m_dOffsetX += (point.x - m_ptLastDown.x) / m_dZoom;
            m_dOffsetY += (point.y - m_ptLastDown.y) / m_dZoom;
        }
        m_ptLastDown = point;
    }
    // Over a preview the pane keeps saying that measuring must wait.
    if (!m_bNoStatusBar && m_wndStatusBar.GetSafeHwnd() && IsMeasurable()) {
        m_wndStatusBar.SetPaneText(
            0, CString::Formatted("座標：X=%d Y=%d", static_cast<int>(ix), static_cast<int>(iy)));
    }
    Invalidate(FALSE);
    if (!m_bNoStatusBar) {
        // While measuring, a move changes only what the paint draws over the
        // frame (the rubber band and its length), unless a ruler follows the
        // pointer: the frame, with every line and label, stays as it is.
        if (selecting || m_bAddingRuler)
            Render();
        UpdateWindow();
    }
    if (m_bShowGrid && m_bGridMoving && (ix != 0.0 || iy != 0.0)) {
        MoveGridOrigin(point);
        Render();
        UpdateWindow();
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CImageWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!m_pLoupe && !m_bGridMoving)
        m_bPanning = true;
    if (m_bShowGrid && m_bGridMoving) {
        double ix = 0.0;
        double iy = 0.0;
        ImagePointAt(point, ix, iy);
        if (ix != 0.0 && iy != 0.0)
            MoveGridOrigin(point);
        EndGridMoving();
    }
    IImageWndHost* host = GetHost();
    // A preview can be panned, not picked from.
    const bool selecting = host && !host->IsMeasureMode() && IsMeasurable();
    if (selecting)
        SelectAt(point);
    m_ptLastDown = point;
    if (selecting && m_pRecord && m_dZoom != 0.0) {
        double cx = 0.0;
        double cy = 0.0;
        ClientToCentre(point, cx, cy);
        // The new ruler selection shows at the next rendering.
        m_pRecord->SelectRulersAt(cx, cy, m_dZoom, m_dOriginX, m_dOriginY);
    }
    if (m_bAddingRuler && IsMeasurable())
        PlaceRuler(point);
    SetCapture();
    CDialog::OnLButtonDown(nFlags, point);
}

// Ctrl is read as the physical key, at the moment of the press.
void CImageWnd::SelectAt(CPoint point) {
    if (!m_pRecord)
        return;
    CMeasurementSet& set = m_pRecord->GetMeasurementSet();
    const bool ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    const bool cleared = !ctrl && set.ClearSelection();
    C2DCoordinate m;
    if (!ClientPointToCoordinate(point, m))
        return;
    std::vector<int> ids;
    bool changed = false;
    if (set.HitTestLines(m, m_dZoom, ids))
        changed = ctrl ? set.ToggleLines(ids) : set.SelectLines(ids);
    if (changed || cleared)
        Render();
}

// A press outside the image, or on its first column or row, keeps the adding mode.
void CImageWnd::PlaceRuler(CPoint point) {
    double ix = 0.0;
    double iy = 0.0;
    ImagePointAt(point, ix, iy);
    double cx = 0.0;
    double cy = 0.0;
    if (!m_pEditor || ix <= 0.0 || iy <= 0.0 || !ClientToCentre(point, cx, cy))
        return;
    m_pEditor->PlaceRuler(
        RulerEntry{m_dRulerLength, m_dRulerTick, m_nRulerUnit, m_bRulerVertical, cx, cy, false});
    m_bAddingRuler = false;
}

void CImageWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    ReleaseCapture();
    m_bPanning = false;
    if (!IsMeasurable())
        return;
    IImageWndHost* host = GetHost();
    // The press must have been over the image too, not only the release.
    if (host && host->IsMeasureMode() && m_pRecord && m_ptLastDown.x > 0 && m_ptLastDown.y > 0) {
        C2DCoordinate m;
        if (ClientPointToCoordinate(point, m))
            m_pRecord->GetMeasurementSet().AddPoint(m);
    }
    CDialog::OnLButtonUp(nFlags, point);
}

void CImageWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (!m_bNoStatusBar)
        ShowComment();
    CDialog::OnLButtonDblClk(nFlags, point);
}

// ---- context menu ---------------------------------------------------------------

void CImageWnd::OnContextMenu(CWnd*, CPoint pos) {
    CWnd* owner = AfxGetMainWnd();
    // Every command of the menu is the panel's: without it nothing could answer.
    if (m_bNoStatusBar || !owner)
        return;
    CMenu menu;
    if (!menu.LoadMenu(res::IDR_IMAGE_MENU))
        return;
    UpdateContextMenuChecks(&menu);
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, owner);
    menu.DestroyMenu();
}

void CImageWnd::UpdateContextMenuChecks(CMenu* pMenu) {
    IImageWndHost* host = GetHost();
    Check(pMenu, res::ID_TOGGLE_TOOLBAR, host && host->IsToolBarShown());
    Check(pMenu, res::ID_TOGGLE_GRID, m_bShowGrid);
    Check(pMenu, res::ID_TOGGLE_RULERS, m_bShowRulers);
    Check(pMenu, res::ID_TOGGLE_COMMENTS, m_bShowComment);
    Check(pMenu, res::ID_MOVE_GRID, m_bGridMoving);
    Check(pMenu, res::ID_ADD_RULER, m_bAddingRuler);
    Enable(pMenu, res::ID_CALIBRATE, CanCalibrate());
    Enable(pMenu, res::ID_REMOVE_CALIBRATION, CanRemoveCalibration());
    Enable(pMenu, res::ID_MEASUREMENT_LIST, m_pRecord != nullptr);
    Enable(pMenu, res::ID_UNDO, CanUndo());
    Enable(pMenu, res::ID_REDO, CanRedo());
    if (host) {
        Check(pMenu, res::ID_MEASURE_MODE, host->IsMeasureMode());
        Check(pMenu, res::ID_TOGGLE_UNIT_LABELS, m_pRecord && m_pRecord->GetShowUnit());
    }
}
