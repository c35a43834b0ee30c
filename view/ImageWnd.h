#pragma once
// CImageWnd: the window of one open image. It decodes the image, owns its
// record, keeps the view transform (zoom and offset), renders the visible
// part of the image with its overlays into an off-screen frame and copies that
// frame to the screen; pointer and keys measure, select, pan and zoom.
//
// Three coordinate spaces meet here, and every geometry operation names its
// own: client pixels (the view starts at the client area's top-left corner),
// image pixels from the image's top-left corner (distance lines, measurement
// points, the status coordinates) and centre-relative image pixels (ruler
// anchors, the grid origin).

#include <memory>

#include "imaging/Image.h"
#include "model/2DCoordinate.h"
#include "model/ImageRecord.h"
#include "model/RulerEntry.h"
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/Dialog.h"
#include "platform/StatusBar.h"
#include "platform/String.h"
#include "platform/Types.h"

class CControlPanelDlg;
class CDataExchange;
class CLoupeWnd;
class CMenu;

class CImageWnd : public CDialog {
public:
    // The image window's dialog template.
    static constexpr UINT kTemplateId = 129;

    CImageWnd(const CString& imagePath, const CString& title, CWnd* pParent, bool bNoStatusBar,
              const CString& projectPath);
    // The loupe's form: its own template (152).
    CImageWnd(UINT nIDTemplate, const CString& imagePath, const CString& title, CWnd* pParent,
              bool bNoStatusBar, const CString& projectPath);
    ~CImageWnd() override;

    // ---- virtual operations of the dialog class -------------------------
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

    // ---- creation and loading -------------------------------------------
    // Decodes the image, creates the status bar and the record and fits the
    // image; false (and GetLoadError says why) when the window has no record.
    bool LoadImage(const CString& path, const CString& title);
    // True once the image is decoded and the record made.
    bool IsLoaded() const { return m_pRecord != nullptr; }
    // Why loading failed, in the imaging library's words; empty after a success.
    const CString& GetLoadError() const { return m_strLoadError; }

    // ---- view transform, fitting, zoom, rendering -----------------------
    virtual void Render();
    void RedrawLines();
    void FitToWindow();
    void ZoomIn();
    void ZoomOut();
    // dst: the part of the view the image covers, client pixels; src: the part
    // of the image that lands there, image pixels from the top-left corner.
    bool ComputeDrawRects(CRect& dst, CRect& src);
    // Client pixels (x, y) to image pixels from the top-left corner.
    bool ClientToImage(double x, double y, double& ix, double& iy);
    // Client pixels to image pixels from the top-left corner.
    bool ClientPointToCoordinate(CPoint point, C2DCoordinate& coordinate);
    // Image pixels from the top-left corner to client pixels.
    bool ImageToClient(const C2DVector& image, CPoint& client);

    // ---- overlays, all drawn in client pixels ----------------------------
    void DrawDistanceLines(CDC* pDC);
    void DrawMeasurementInProgress(CDC* pDC);
    void DrawRulers(CDC* pDC);
    void DrawRuler(CDC* pDC, const RulerEntry& ruler);
    // length and tick in unit; the anchor is the pointer.
    void DrawRulerAtPointer(CDC* pDC, double length, double tick, int unit, bool vertical);
    // spacing in unit; style 0 solid, 1 dashed, 2 dotted.
    void DrawGrid(CDC* pDC, double spacing, int unit, COLORREF color, int style);
    void DrawComment(CDC* pDC);

    // ---- lifecycle ---------------------------------------------------------
    // Deletes the image, the record, the dialogs and this object; only the
    // open-image table calls it.
    void Dispose();

    // ---- the window's dialogs ----------------------------------------------
    void ShowComment();
    void ShowRulerSettings();
    void ApplyRulerSettings(double length, double tick, int unit, bool vertical);
    void ShowGridSettings();
    void ApplyGridSettings(double spacing, int unit, int style);
    void ShowMeasureSettings();

    // ---- interaction -------------------------------------------------------
    void ToggleGridMoving();
    void ToggleAddingRuler();
    void PickUpSelectedRuler();
    void UpdateContextMenuChecks(CMenu* pMenu);
    // Shows, moves or removes the loupe with the pointer (Shift held).
    void ShowLoupe();
    // Deletes the loupe, if there is one.
    void DeleteLoupe();

    // ---- message handlers ----------------------------------------------------
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;  // client pixels
    void OnPaint() override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnClose() override;
    void OnDestroy() override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;      // client pixels
    void OnLButtonDown(UINT nFlags, CPoint point) override;    // client pixels
    void OnLButtonUp(UINT nFlags, CPoint point) override;      // client pixels
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;  // client pixels
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;       // screen pixels
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    // ---- members -------------------------------------------------------------
    CImageRecord* m_pRecord = nullptr;
    CString m_strImagePath;
    CString m_strTitle;
    CString m_strProjectPath;
    CStatusBar m_wndStatusBar;
    CPoint m_ptLastDown{-1, -1};  // client pixels
    double m_dRulerLength = 100.0;
    double m_dRulerTick = 10.0;
    int m_nRulerUnit = 3;
    bool m_bRulerVertical = false;
    double m_dGridSpacing = 100.0;
    int m_nGridUnit = 3;
    int m_nGridStyle = 0;
    bool m_bPanning = false;
    bool m_bGridMoving = false;
    CPoint m_ptGridOrigin{0, 0};          // centre-relative image pixels
    CPoint m_ptGridOriginScreen{-1, -1};  // client pixels
    CDC m_memDC;
    CRect m_rcView;  // client pixels
    CImage* m_pImage = nullptr;
    double m_dZoom = 0.0;     // screen pixels per image pixel
    double m_dOffsetX = 0.0;  // image pixels
    double m_dOffsetY = 0.0;
    double m_dOriginX = 0.0;  // client pixels of the image centre
    double m_dOriginY = 0.0;
    bool m_bFirstActivation = false;
    CLoupeWnd* m_pLoupe = nullptr;
    bool m_bNoStatusBar = false;
    CDialog* m_pCommentDlg = nullptr;
    CDialog* m_pRulerDlg = nullptr;
    CDialog* m_pGridDlg = nullptr;
    CDialog* m_pMeasureDlg = nullptr;
    bool m_bShowRulers = false;
    bool m_bAddingRuler = false;
    bool m_bShowGrid = false;
    bool m_bShowComment = false;
    int m_nStatusBarHeight = 0;

protected:
    // The control panel as the application's main window; null without one.
    static CControlPanelDlg* GetPanel();

    // The frame bitmap selected into m_memDC, reused while the view keeps its size.
    std::unique_ptr<CBitmap> m_pFrame;
    CString m_strLoadError;
    // Set by Dispose: the destruction that follows is the table's own close.
    bool m_bDisposing = false;

private:
    // Creation and loading.
    void CreateStatusBar();
    bool CreateMemoryDC();
    void FillRecord(const CString& path, const CString& title);

    // Rendering.
    void UpdateOrigin();                       // client pixels of the image centre
    bool PrepareFrame(CDC* pWindowDC);         // the frame is as large as m_rcView
    void ClearFrameOutside(const CRect& dst);  // client pixels
    void DrawImageAndLines();
    void DrawOverlays();
    void UpdateStatusPanes();
    CString FormatImageSize() const;

    // Overlays.
    bool ComputeLineTransform(C2DCoordinate& translation, double& kx, double& ky);
    // A ruler's length on the screen in client pixels; length in unit.
    double ScreenLength(double length, int unit, bool vertical) const;
    // (x, y): the anchor, client pixels; length in client pixels.
    bool RulerTouchesImage(int x, int y, double length, bool vertical);
    void DrawRulerBody(CDC* pDC, int x, int y, double length, bool vertical);
    void DrawRulerTicks(CDC* pDC, int x, int y, int count, double step, bool vertical);
    void DrawRulerShape(CDC* pDC, const RulerEntry& ruler, int x, int y, COLORREF color);
    CString FormatLiveLength(const C2DVector& from, const C2DVector& to) const;

    // Interaction.
    void OnNavigationKey(UINT nChar);
    void OnFunctionKey(UINT nChar, bool ctrl, bool alt);
    void CommitMeasurement();
    void DeleteSelection();
    void RemoveLastPointOrRuler();
    void TakeFocusBack();
    // point: client pixels; (ix, iy): image pixels from the top-left corner, 0 off the image.
    void ImagePointAt(CPoint point, double& ix, double& iy);
    // Client pixels to centre-relative image pixels; false at zoom 0.
    bool ClientToCentre(CPoint point, double& cx, double& cy) const;
    void MoveGridOrigin(CPoint point);  // client pixels
    void SelectAt(CPoint point);        // client pixels
    void PlaceRuler(CPoint point);      // client pixels
};
