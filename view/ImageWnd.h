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
#include "model/ImageWindow.h"
#include "model/RulerEntry.h"
#include "model/WindowEditState.h"
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/Dialog.h"
#include "platform/StatusBar.h"
#include "platform/String.h"
#include "platform/Types.h"
#include "res/Resource.h"

class CBackgroundLoad;
class CCommentDlg;
class CDataExchange;
class CGridSettingsDlg;
class CLoupeWnd;
class CMeasureSettingsDlg;
class CMeasurementListWnd;
class CMenu;
class CProjectEditor;
class CRulerSettingsDlg;
class IImageWndHost;

class CImageWnd : public CDialog, public IImageWindow, public IWindowEditState {
public:
    // The image window's dialog template.
    static constexpr UINT kTemplateId = res::IDD_IMAGE_WINDOW;

    CImageWnd(const CString& imagePath, const CString& title, CWnd* pParent, bool bNoStatusBar,
              const CString& projectPath);
    // The loupe's form: its own template.
    CImageWnd(UINT nIDTemplate, const CString& imagePath, const CString& title, CWnd* pParent,
              bool bNoStatusBar, const CString& projectPath);
    ~CImageWnd() override;

    // ---- virtual operations of the dialog class -------------------------
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // An image window has no controls of its own: the keys it does not take
    // go on to the control panel, which gives the menu's key labels their
    // commands (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+A).
    bool EndsKeyRoute(const MSG&) const override { return false; }
    BOOL OnInitDialog() override;

    // ---- what the open-image table calls -----------------------------------
    // Creates the window from its template, owned by the parent given at
    // construction; loading runs inside the creation.
    bool OpenWindow() override;
    bool IsLoaded() const override { return m_pRecord != nullptr; }
    CString GetLoadError() const override { return m_strLoadError; }
    void ShowImageWindow(bool restored) override;
    CImageRecord* GetRecord() override { return m_pRecord.get(); }
    const CString& GetTitle() const override { return m_strTitle; }
    // The focus goes with the activation, as it does for a top-level window,
    // so that the window reports itself as the current image.
    void ActivateImageWindow() override;
    // Deletes the image, the record, the dialogs and this object.
    void Dispose() override;

    // ---- creation and loading -------------------------------------------
    // Decodes the image, creates the status bar and the record and fits the
    // image; false (and GetLoadError says why) when the window has no record.
    bool LoadImage(const CString& path, const CString& title);

    // ---- view transform, fitting, zoom, rendering -----------------------
    void Render() override;
    void RedrawLines() override;
    void FitToWindow();
    void ZoomIn();
    void ZoomOut();
    // zoom in screen pixels per image pixel, offsets in image pixels; renders.
    void SetView(double zoom, double offsetX, double offsetY);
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

    // ---- export ----------------------------------------------------------------
    // Draws what the frame shows over the image (distance lines and labels,
    // and the rulers, grid and comment where they are shown) as the window
    // would at zoom 1 with the whole image in view: pDC's pixels are image
    // pixels from the top-left corner. The view state is left as it was.
    // The ruler that follows the pointer is not drawn: it is no part of the
    // image's data.
    void DrawOverlaysAtImageScale(CDC* pDC);
    // Loads the image and fills the record as loading does, for a window
    // object that is never created: an export without a display draws
    // through it. False (and GetLoadError says why) when the image fails.
    bool LoadWithoutWindow(const CString& path, const CString& title);
    // The decoded image; null without one.
    const CImage* GetImage() const { return m_pImage.get(); }

    // ---- the window's dialogs ----------------------------------------------
    // Each Show operation opens its dialog (made on first use and kept) and
    // then gives the window the keyboard back, so that its keys keep working.
    void ShowComment();
    void ShowRulerSettings();
    // length and tick in unit; the next ruler the window places. Shows the dialog.
    void ApplyRulerSettings(double length, double tick, int unit, bool vertical);
    void GetRulerSettings(double& length, double& tick, int& unit, bool& vertical) const;
    void ShowGridSettings();
    // spacing in unit; style 0 solid, 1 dashed, 2 dotted. Shows the dialog.
    void ApplyGridSettings(double spacing, int unit, int style);
    void GetGridSettings(double& spacing, int& unit, int& style) const;
    // The measurement settings, which apply to every open image.
    void ShowMeasureSettings();
    CCommentDlg* GetCommentDlg() const { return m_pCommentDlg.get(); }
    CRulerSettingsDlg* GetRulerDlg() const { return m_pRulerDlg.get(); }
    CGridSettingsDlg* GetGridDlg() const { return m_pGridDlg.get(); }
    CMeasureSettingsDlg* GetMeasureDlg() const { return m_pMeasureDlg.get(); }

    // ---- view toggles: the keys and the panel's commands alike ----------------
    void ToggleGrid();
    void ToggleRulers();
    void ToggleComment();
    // The unit name after each label of this image.
    void ToggleUnitLabel();

    // ---- interaction -------------------------------------------------------
    void ToggleGridMoving();
    // Moves the grid's origin (centre-relative image pixels) and renders.
    void SetGridOrigin(CPoint origin) override;
    void ToggleAddingRuler();
    void PickUpSelectedRuler();
    void UpdateContextMenuChecks(CMenu* pMenu);
    // Shows, moves or removes the loupe with the pointer (Shift held).
    void ShowLoupe();
    // Deletes the loupe, if there is one.
    void DeleteLoupe();
    // The loupe found the pointer off the image: deletes it while Shift is down.
    void CloseLoupeOffImage();
    CLoupeWnd* GetLoupe() const { return m_pLoupe.get(); }

    // ---- undoable edits of the project data --------------------------------
    // Every action that changes the project data goes through the window's
    // editor, so that it can be undone: null until the image is loaded.
    CProjectEditor* GetEditor() const { return m_pEditor.get(); }
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the menu's items; each renders.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The comment dialog's OK.
    void SetComment(const CString& comment);
    // Delete in the measurement list: the selected lines only, no ruler.
    void DeleteSelectedLines();
    // The panel saved the project: the save point of the history, the
    // cleared modified flag and the title without its " *".
    void OnProjectSaved();
    // The caption: the title, and " *" while the project has unsaved changes.
    CString GetCaption() const;

    // ---- calibration --------------------------------------------------------
    // Exactly one distance line is selected on the full image.
    bool CanCalibrate() const;
    bool CanRemoveCalibration() const;
    // The modal calibration dialog on the selected line; a refusal is shown
    // in a message box.
    void ShowCalibration();
    // Calibrates through the editor; renders when done.
    CalibrationResult Calibrate(double trueLength, int unit);
    void RemoveCalibration();

    // ---- the measurement list and notes ------------------------------------
    // Ctrl+L and the menu's item: the list made on first use, shown, kept in
    // step with every rendering while it is shown.
    void ShowMeasurementList();
    CMeasurementListWnd* GetMeasurementList() const { return m_pMeasurementList.get(); }
    // A short note in the status bar's first pane, until the pointer moves.
    void ShowStatusNote(const CString& note);

    // ---- IWindowEditState: what undo and redo change of the window's own ---
    RulerSettings GetRulerSettings() const override;
    void SetRulerSettings(const RulerSettings& settings) override;

    // ---- state, read-only --------------------------------------------------
    const CImageRecord* GetRecord() const { return m_pRecord.get(); }
    const CString& GetImagePath() const { return m_strImagePath; }
    const CString& GetProjectPath() const { return m_strProjectPath; }
    double GetZoom() const { return m_dZoom; }
    double GetOffsetX() const { return m_dOffsetX; }  // image pixels
    double GetOffsetY() const { return m_dOffsetY; }
    double GetOriginX() const { return m_dOriginX; }  // client pixels of the image centre
    double GetOriginY() const { return m_dOriginY; }
    const CRect& GetViewRect() const { return m_rcView; }  // client pixels
    int GetStatusBarHeight() const { return m_nStatusBarHeight; }
    // The memory device context that holds the rendered frame.
    CDC& GetFrameDC() { return m_memDC; }
    bool IsGridShown() const { return m_bShowGrid; }
    bool IsRulersShown() const { return m_bShowRulers; }
    bool IsCommentShown() const { return m_bShowComment; }
    bool IsAddingRuler() const { return m_bAddingRuler; }
    bool IsGridMoving() const { return m_bGridMoving; }
    CPoint GetGridOrigin() const override { return m_ptGridOrigin; }     // centre-relative image pixels
    CPoint GetGridOriginScreen() const { return m_ptGridOriginScreen; }  // client pixels
    // True from loading until the first activation has reported the image.
    bool IsFirstActivationPending() const { return m_bFirstActivation; }
    // False while the window shows a large image's preview: nothing may be
    // measured, selected or placed on it until the full image is there.
    bool IsMeasurable() const {
        return m_pImage && m_pImage->m_bHasImage && !m_pImage->IsPreview();
    }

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

protected:
    // The control panel as the application's main window; null without one.
    static IImageWndHost* GetHost();

    // What the loupe renders with: its own view state and frame.
    // zoom in screen pixels per image pixel, offsets in image pixels; no rendering.
    void SetViewState(double zoom, double offsetX, double offsetY) {
        m_dZoom = zoom;
        m_dOffsetX = offsetX;
        m_dOffsetY = offsetY;
    }
    void SetViewRect(const CRect& view) { m_rcView = view; }  // client pixels
    bool PrepareFrame(CDC* pWindowDC);  // the frame is as large as m_rcView
    void DrawImageAndLines();

private:
    // ---- members, in the order of the window's table ---------------------------
    std::unique_ptr<CImageRecord> m_pRecord;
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
    std::unique_ptr<CImage> m_pImage;
    double m_dZoom = 0.0;     // screen pixels per image pixel
    double m_dOffsetX = 0.0;  // image pixels
    double m_dOffsetY = 0.0;
    double m_dOriginX = 0.0;  // client pixels of the image centre
    double m_dOriginY = 0.0;
    bool m_bFirstActivation = false;
    std::unique_ptr<CLoupeWnd> m_pLoupe;
    bool m_bNoStatusBar = false;
    std::unique_ptr<CCommentDlg> m_pCommentDlg;
    std::unique_ptr<CRulerSettingsDlg> m_pRulerDlg;
    std::unique_ptr<CGridSettingsDlg> m_pGridDlg;
    std::unique_ptr<CMeasureSettingsDlg> m_pMeasureDlg;
    bool m_bShowRulers = false;
    bool m_bAddingRuler = false;
    bool m_bShowGrid = false;
    bool m_bShowComment = false;
    int m_nStatusBarHeight = 0;

    // The frame bitmap selected into m_memDC, reused while the view keeps its size.
    std::unique_ptr<CBitmap> m_pFrame;
    CString m_strLoadError;
    // The full decode of an image whose preview shows; null otherwise.
    std::unique_ptr<CBackgroundLoad> m_pFullLoad;
    int m_nReportedFrames = 0;  // for MENSORA_REPORT_FRAMES: 1 the preview's, 2 the full image's
    // Set by Dispose: the destruction that follows is the table's own close.
    bool m_bDisposing = false;
    std::unique_ptr<CProjectEditor> m_pEditor;
    std::unique_ptr<CMeasurementListWnd> m_pMeasurementList;
    CString m_strCaption;  // the caption set last
    // The grid origin when grid moving began: its move becomes one step.
    CPoint m_ptGridOriginBeforeMove{0, 0};

    // Creation and loading.
    void CreateStatusBar();
    bool CreateMemoryDC();
    void FillRecord(const CString& path, const CString& title);
    // Asks the table to close this window's image (it may delete this object).
    void CloseThroughTable();
    // A large image: its preview now, the full image from a worker thread.
    bool LoadPreviewFirst(const CString& path);
    void OnFullImageLoaded(std::unique_ptr<CImage> full);
    // With MENSORA_REPORT_FRAMES set, the moment the frame of the preview and
    // of the full image have been painted, on standard error.
    void ReportPaintedFrame();

    // Rendering.
    void UpdateOrigin();                       // client pixels of the image centre
    void ClearFrameOutside(const CRect& dst);  // client pixels
    // The overlays over the distance lines, in their order.
    void DrawOverlays(CDC* pDC, bool withRulerAtPointer);
    void UpdateStatusPanes();
    // The caption follows the modified flag; the list follows the record.
    void FollowEdits();
    // The note that lengths assume 72 dpi, for a file that states no resolution.
    void ShowAssumedResolutionNote();
    // Records the grid's move since grid moving began as one step.
    void EndGridMoving();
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
    // Undo, redo and the measurement list; true when the key was taken.
    bool OnEditKey(UINT vk);
    // alternate: Alt, or Shift where the desktop keeps Ctrl+Alt for itself.
    void OnFunctionKey(UINT nChar, bool ctrl, bool alternate);
    void CommitMeasurement();
    void DeleteSelection();
    void RemoveLastPointOrRuler();
    // Activates the window too: the platform's focus alone leaves the
    // keyboard with the dialog that was just shown.
    void TakeFocusBack();
    // point: client pixels; (ix, iy): image pixels from the top-left corner, 0 off the image.
    void ImagePointAt(CPoint point, double& ix, double& iy);
    // Client pixels to centre-relative image pixels; false at zoom 0.
    bool ClientToCentre(CPoint point, double& cx, double& cy) const;
    void MoveGridOrigin(CPoint point);  // client pixels
    void SelectAt(CPoint point);        // client pixels
    void PlaceRuler(CPoint point);      // client pixels
};
