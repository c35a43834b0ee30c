#pragma once
// CControlPanelDlg: the application's main window. It owns the open-image
// table and the settings template, knows the current image and carries out
// the commands of the image windows' context menu. The image windows reach it
// only as the application's main window.
//
// This is the part of the panel that measuring needs: the image selector,
// the shown-image count, measurement mode, the notifications of the tool-bar
// link, the unit-label toggle, opening a project and saving an image.

#include <vector>

#include "model/ImageRecord.h"
#include "persist/SettingsFile.h"
#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Handles.h"
#include "platform/StatusBar.h"
#include "platform/String.h"
#include "platform/Types.h"

class CImageTable;
class CImageWnd;

class CControlPanelDlg : public CDialog {
public:
    // The panel's dialog template.
    static constexpr UINT kTemplateId = 102;
    // The tool-bar program's window is found by this caption.
    static constexpr const char* kToolBarCaption = "ツールバー";

    explicit CControlPanelDlg(CWnd* pParent = nullptr);
    ~CControlPanelDlg() override;

    // ---- virtual operations of the dialog class --------------------------
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    // Closes every image without a question before the panel's window goes.
    BOOL DestroyWindow() override;
    void OnDestroy() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    // ---- notifications from the image windows and the table ----------------
    void AddShownImages(int delta);
    // Both empty: there is no current image any more.
    void OnCurrentImageChanged(const CString& key, const CString& title);
    // action 1 rebuilds the selector and selects title, -1 removes the item
    // of title, 0 selects the item of title.
    void SyncImageSelector(int action, const CString& title);
    void EnableImageControls(bool enable);

    // ---- measurement mode and the view toggles -------------------------------
    bool IsMeasureMode() const { return m_bMeasureMode; }
    void ToggleMeasureMode();
    // Unit names on labels: every open image and the template.
    void ToggleUnitLabels();
    // The window of m_strCurrentImage; nullptr when the table has none.
    CImageWnd* GetCurrentImageWnd();

    // ---- tool-bar link: each sends only when the tool-bar window exists ------
    void SendToolBarText(const CString& text);
    void NotifyMeasureMode();
    void NotifyGridShown();
    void NotifyRulersShown();
    void NotifyUnitLabels();

    // ---- image and project commands -------------------------------------------
    void OnOpenImage();
    void OnOpenProject();
    bool OpenProjectFile(const CString& path);
    void OnSave();
    void OnSaveAs();
    bool SaveImage(const CString& key, bool saveAs);
    bool WriteProject(const CString& key, CString& path, bool askName);

    // ---- settings file ---------------------------------------------------------
    static CString GetProgramFolder();
    void LoadSettingsFile();
    void SaveSettingsFile();

    CImageTable* GetImageTable() const { return m_pImageTable; }
    int GetShownImages() const { return m_nShownImages; }

    // ---- members, in the order of the panel's table ------------------------------
    CImageTable* m_pImageTable = nullptr;
    CStatusBar m_statusBar;
    int m_nShownImages = 0;
    CString m_strCurrentImage;
    CImageRecord m_template;
    HWND m_hToolBarWnd = nullptr;
    bool m_bMeasureMode = false;
    // The measurement button's pushed look (the owner-drawn button comes with
    // the panel's controls).
    bool m_bMeasurePushed = false;
    CComboBox m_cbImages;
    HICON m_hIcon = nullptr;
    // The application object's start-up project: opened at initialisation,
    // then emptied. Null when the panel runs without one.
    CString* m_pStartupProject = nullptr;
    // Where the settings template is read from and written to.
    CSettingsFile m_settings;

private:
    void CreateStatusBar();
    void ShowClock();
    void MapCommands();
    // The notification-area icon comes with the tray base; until then the
    // panel keeps its tip.
    void SetTrayTip(const CString& tip);
    // The tool-bar window looked up again and kept in m_hToolBarWnd.
    HWND FindToolBar();
    void SendToolBarCommand(UINT command, LPARAM value);
    // The project flow once the file is read.
    bool OpenReadProject(const CString& projectPath, const CString& imagePath,
                         const CMeasurementSet& set, const CString& comment,
                         const std::vector<RulerEntry>& rulers);
    // The view toggles of the context menu, on the current image.
    void OnToggleGrid();
    void OnToggleRulers();
    void OnToggleUnitLabels();
    void OnToggleComments();
    void OnFitImage();
    void OnMoveGrid();
    void OnAddRuler();
    void OnMeasureMode();
    // The user picked an item of the image selector.
    void OnImageSelected();
    void OnWriteComment();
    void OnMeasureSettings();
    void OnGridSettings();
    void OnRulerSettings();
    // The exit confirmation: once for the program, then for each modified image.
    void OnExit();

    CString m_strTrayTip;
};
