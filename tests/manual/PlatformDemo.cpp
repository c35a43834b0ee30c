// Shows the platform tests' sample dialog with Japanese texts, an owner-drawn picture
// button, a filled combo box, edit boxes, an up-down control and a status
// bar, for a screenshot (see platform-demo.md).

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/DC.h"
#include "platform/DDX.h"
#include "platform/Dialog.h"
#include "platform/Icon.h"
#include "platform/StatusBar.h"
#include "platform/System.h"
#include "platform/WinApp.h"
#include "tests/platform/TestResources.h"

namespace {

// A picture button as the control panel draws them: raised edge, centred
// picture with the 3-D colour mapping, sunken and shifted while pressed.
class CDemoPictureButton : public CButton {
public:
    // Draws in layers: edge and face first, then the picture, then the focus rectangle, so that no
    // layer is painted over by an earlier one. The saved DC state is put back at the end because
    // the DC belongs to the caller.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect rc(dis->rcItem);
        const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
        int saved = dc->SaveDC();
        dc->DrawEdge(rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
        CBitmap picture;
        BITMAP bm;
        // LR_LOADMAP3DCOLORS swaps the picture's greys for the current 3-D system colours. If the
        // picture can't be loaded, the button still gets its edge and its focus rectangle.
        if (picture.LoadBitmap(res::IDR_MAINFRAME, LR_LOADMAP3DCOLORS) && picture.GetBitmap(bm)) {
            CDC mem;
            mem.CreateCompatibleDC(dc);
            CBitmap* old = mem.SelectObject(&picture);
            int shift = pressed ? 1 : 0;
            // A picture 32 wide in a button 75 wide starts at (75 - 32) / 2 = 21, and at 22 while
            // pressed.
            int x = (rc.Width() - bm.bmWidth) / 2 + shift,
                y = (rc.Height() - bm.bmHeight) / 2 + shift;
            dc->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
            // The old bitmap goes back in before mem and picture are destroyed, since GDI doesn't
            // delete a bitmap that is still selected into a DC.
            mem.SelectObject(old);
        }
        if (dis->itemState & ODS_FOCUS) {
            CRect focus = rc;
            focus.DeflateRect(4, 4);
            dc->DrawFocusRect(focus);
        }
        dc->RestoreDC(saved);
    }
};

// Colour swatches with a black frame, as the colour list draws them.
class CDemoSwatchCombo : public CComboBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect rc(dis->rcItem);
        bool selected = (dis->itemState & ODS_SELECTED) != 0;
        dc->FillSolidRect(rc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (dis->itemState & ODS_FOCUS) {
            dc->DrawFocusRect(rc);
        }
        // An itemID of -1 means there is no item to draw, so itemData holds no colour then and
        // only the background is painted.
        if (dis->itemID != static_cast<UINT>(-1)) {
            CRect swatch(rc.left + 2, rc.top + 2, rc.right - rc.left, rc.bottom - 2);
            dc->FillSolidRect(swatch, static_cast<COLORREF>(dis->itemData));
            dc->FrameRect(swatch, CBrush::GetStockBrush(BLACK_BRUSH));
        }
    }
};

class CDemoDlg : public CDialog {
public:
    CDemoDlg() : CDialog(IDD_PLATFORM_SAMPLE) {}

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1007, m_btnPicture);
        DDX_Control(pDX, 1002, m_cbUnit);
        DDX_Control(pDX, 1009, m_cbColor);
    }

    BOOL OnInitDialog() override {
        // The base class runs DoDataExchange, which attaches the member controls. The combo boxes
        // can't be filled before this call.
        CDialog::OnInitDialog();
        for (const char* unit : {"cm", "m", "mm", "pixel", "inch", "feet"}) {
            m_cbUnit.AddString(unit);
        }
        m_cbUnit.SelectString(-1, "pixel");
        for (COLORREF cr : {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0)}) {
            // The colour travels as item data, which DrawItem reads back as a COLORREF. AddString
            // returns the index that SetItemData needs.
            m_cbColor.SetItemData(m_cbColor.AddString(""), cr);
        }
        m_cbColor.SetCurSel(1);
        SetIcon(LoadIcon(res::IDR_MAINFRAME), TRUE);
        SetIcon(LoadIcon(res::IDR_MAINFRAME), FALSE);
        SetDlgItemText(1008, "一行目のコメント\r\n二行目のコメント");
        AddStatusBar();
        return TRUE;
    }

private:
    // The panes must exist before their style and text are set, and the window must have grown
    // before the bar is placed.
    void AddStatusBar() {
        m_statusBar.Create(this);
        const UINT indicators[] = {res::ID_INDICATOR_IMAGES, res::ID_INDICATOR_CLOCK};
        m_statusBar.SetIndicators(indicators, 2);
        m_statusBar.SetPaneInfo(0, res::ID_INDICATOR_IMAGES, SBPS_STRETCH, 0);
        m_statusBar.SetPaneText(0, "現在表示されている画像数：　0");
        m_statusBar.SetPaneText(1, "12:34:56");
        m_statusBar.SetBkColor(RGB(180, 180, 180));
        // Make room for the bar below the template's controls.
        RECT window, bar;
        // The dialog keeps its top left corner and grows by the bar's height: 300 high with a bar
        // of 20 becomes 320.
        GetWindowRect(window);
        m_statusBar.GetWindowRect(bar);
        MoveWindow(window.left, window.top, window.right - window.left,
                   window.bottom - window.top + (bar.bottom - bar.top));
        // Laid out only now, against the enlarged client area. Done before MoveWindow, the bar
        // would cover the lowest controls.
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    }

    CDemoPictureButton m_btnPicture;
    CComboBox m_cbUnit;
    CDemoSwatchCombo m_cbColor;
    CStatusBar m_statusBar;
};

class CDemoApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CDemoDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        // dlg is a local object, so the pointer is cleared before it goes out of scope.
        m_pMainWnd = nullptr;
        // As in MFC, FALSE ends the program without entering the main message loop. The modal
        // dialog has already run its own.
        return FALSE;
    }
};

CDemoApp theApp;

}  // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
