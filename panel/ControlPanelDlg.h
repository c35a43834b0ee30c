#pragma once
// CControlPanelDlg: the application's main window. It owns the open-image
// table and the settings template, knows the current image and carries out
// every command of the system, whatever its source: its menu and buttons,
// the notification area's menu, the image windows' context menu and keys.
// The table and the image windows reach it through their host interfaces.

#include <memory>
#include <vector>

#include "controls/PanelButton.h"
#include "controls/PanelToggleButton.h"
#include "model/ImageRecord.h"
#include "model/ImageTableHost.h"
#include "panel/TrayDialog.h"
#include "persist/RecentProjects.h"
#include "persist/ProjectExtensions.h"
#include "persist/SettingsFile.h"
#include "platform/ComboBox.h"
#include "platform/Handles.h"
#include "platform/StatusBar.h"
#include "platform/String.h"
#include "platform/Types.h"
#include "res/Resource.h"
#include "view/ImageWndFactory.h"
#include "view/ImageWndHost.h"

class CImageTable;
class CImageWnd;

class CControlPanelDlg : public CTrayDialog, public IImageTableHost, public IImageWndHost {
public:
    // The panel's dialog template.
    static constexpr UINT kTemplateId = res::IDD_CONTROL_PANEL;

    explicit CControlPanelDlg(CWnd* pParent = nullptr);
    ~CControlPanelDlg() override;

    // ---- virtual operations of the dialog class --------------------------
    // The tool-bar's image choice (40010 with code 9) carries a position in
    // lParam, which must not pass for a control's window.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Esc do nothing in the panel; the menu's key labels (Ctrl+N,
    // Ctrl+O, Ctrl+S, Ctrl+A, Ctrl+L) work in the panel and in every image window.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    // Closes every image without a question before the panel's window goes.
    BOOL DestroyWindow() override;
    void OnDestroy() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    // The about box's command; every other one goes to the tray base.
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    void OnPaint() override;
    HCURSOR OnQueryDragIcon() override;
    // The close box and Alt+F4: the save questions, then the panel ends.
    void OnClose() override;
    // Both tell the tool-bar where the panel is now.
    void OnMove(int x, int y) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    // Greys the items of a menu about to show that the current image cannot take.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;

    // ---- the notification area ------------------------------------------------
    // Shows the panel and every image window again, once the icon is gone.
    void OnTrayRestore(CPoint pt) override;
    // The tray menu, its ツールバー item marked when the tool-bar runs.
    void OnTrayMenu(CPoint pt) override;

    // ---- notifications from the image windows and the table ----------------
    void AddShownImages(int delta) override;
    // Both empty: there is no current image any more.
    void OnCurrentImageChanged(const CString& key, const CString& title) override;
    // action 1 rebuilds the selector and selects key's item, -1 removes the
    // item that key had, 0 selects key's item; an item's position is its
    // key's position in the table.
    void SyncImageSelector(int action, const CString& key) override;
    void RestoreCurrentImage(const CString& key) override;
    bool CloseImage(const CString& key) override;
    // 1054, 1003, 1019 and 1065; disabling shows the measurement button released.
    void EnableImageControls(bool enable);
    // The one place where the current image changes.
    void SetCurrentImage(const CString& key) override;
    const CString& GetCurrentImage() const override { return m_strCurrentImage; }
    bool IsMainWindow() const override;
    const CImageRecord& GetSettingsTemplate() const override { return m_template; }
    CImageRecord& GetSettingsTemplate() { return m_template; }

    // ---- measurement mode and the view toggles -------------------------------
    bool IsMeasureMode() const override { return m_bMeasureMode; }
    // Inverts the mode and sets the button's look to it; the tool-bar is not told.
    void ToggleMeasureMode() override;
    // Unit names on labels: every open image and the template.
    void ToggleUnitLabels() override;
    // The window of m_strCurrentImage; nullptr when the table has none.
    CImageWnd* GetCurrentImageWnd();
    // Whether the measurement button looks pushed.
    bool IsMeasureButtonPushed() const { return m_btnMeasure.IsPushed(); }

    // ---- tool-bar link: each sends only when the tool-bar window exists ------
    // Starts and connects the tool-bar program when its window is missing;
    // otherwise, unless keepRunning, tells it to close.
    void ToggleToolBar(bool keepRunning);
    bool IsToolBarShown() override;
    void SendToolBarText(const CString& text) override;
    void NotifyMeasureMode() override;
    void NotifyGridShown() override;
    void NotifyRulersShown() override;
    void NotifyUnitLabels();
    // To the tool-bar found last, not looked up again.
    void NotifyPanelPosition();
    // The image at position in key order becomes current; a position that
    // names none changes nothing.
    void SelectImageAt(int position);
    // The tool-bar program to start; the viewer's own folder's by default.
    void SetToolBarProgram(const CString& path) { m_strToolBarProgram = path; }

    // ---- image and project commands -------------------------------------------
    void OnOpenImage();
    // The open-image flow for a chosen file, from the table's open on.
    bool OpenImageFile(const CString& path, const CString& title);
    // Files from outside the panel's dialogs (dropped, named by --open, sent
    // by a second instance): projects and images open one after another;
    // the others, with refused, are named in one message at the end.
    void OpenFiles(const std::vector<CString>& paths, std::vector<CString> refused = {});
    void OnOpenProject();
    bool OpenProjectFile(const CString& path);
    void OnSave();
    void OnSaveAs();
    bool SaveImage(const CString& key, bool saveAs) override;
    bool WriteProject(const CString& key, CString& path, bool askName);

    // ---- export of the current image ---------------------------------------------
    void OnExportPdf();
    void OnExportPng();
    // Greys the export items of a menu while nothing can be exported.
    void EnableExportItems(CMenu* pPopupMenu);
    // Greys the measurement items the current image cannot take.
    void EnableMeasureItems(CMenu* pPopupMenu);

    // ---- settings file ---------------------------------------------------------
    static CString GetProgramFolder();
    void LoadSettingsFile();
    void SaveSettingsFile();
    // Where the settings template is read from and written to.
    void SetSettingsFile(const CSettingsFile& settings) { m_settings = settings; }

    // The application object's start-up project: opened at initialisation,
    // then emptied.
    void SetStartupProject(CString* project) { m_pStartupProject = project; }
    // Where the projects opened or saved last are kept; without one the
    // list lives for this run alone.
    void SetRecentProjectsFile(const CString& file);
    const CRecentProjects& GetRecentProjects() const { return m_recentProjects; }
    // The desktop's recently-used list that each project opened or saved is
    // added to as well; empty: none.
    void SetDesktopRecentList(const CString& list) { m_strDesktopRecentList = list; }

    // The files named after --open: opened at initialisation after the
    // project, then emptied.
    void SetStartupFiles(std::vector<CString>* files) { m_pStartupFiles = files; }

    CImageTable* GetImageTable() const { return m_pImageTable.get(); }
    int GetShownImages() const { return m_nShownImages; }
    CComboBox& GetImageSelector() { return m_cbImages; }

private:
    // ---- members, in the order of the panel's table ------------------------------
    std::unique_ptr<CImageTable> m_pImageTable;
    CStatusBar m_statusBar;
    int m_nShownImages = 0;
    CString m_strCurrentImage;
    CImageRecord m_template;
    HWND m_hToolBarWnd = nullptr;
    bool m_bMeasureMode = false;
    CPanelButton m_btnLoadImage;
    CPanelButton m_btnOpenProject;
    CPanelButton m_btnSave;
    CPanelButton m_btnComment;
    CPanelButton m_btnOptions;
    CPanelToggleButton m_btnMeasure;
    CComboBox m_cbImages;
    HICON m_hIcon = nullptr;

    // Makes the table's windows, owned by the panel.
    CImageWndFactory m_windowFactory{this};
    CString* m_pStartupProject = nullptr;
    std::vector<CString>* m_pStartupFiles = nullptr;
    // Files a second instance sent, opened once its send has returned.
    std::vector<CString> m_queuedFiles;
    CRecentProjects m_recentProjects;
    CString m_strDesktopRecentList;
    CSettingsFile m_settings;
    CString m_strToolBarProgram;

    // Initialisation.
    void MapCommands();
    void MapViewCommands();
    // Calibration, the measurement list and undo, on the current image.
    void MapMeasureCommands();
    void MapToolBarCommands();
    void MapExportCommands();
    // Dropped files, on the panel or forwarded by an image window; the
    // files a second instance sends.
    void AcceptDroppedFiles();
    void AcceptSentFiles();
    LRESULT OnOpenFilesData(LPARAM lParam);
    // The recent projects' submenus and their commands.
    void MapRecentProjectCommands();
    void RememberProject(const CString& path);
    void RebuildRecentMenus();
    // A project that is gone is offered for removal instead.
    void OnRecentProject(size_t index);
    void AddAboutItem();
    void SetUpTrayIcon();
    void CreateStatusBar();
    void SetButtonBitmaps();
    void OpenStartupProject();
    void ShowClock();

    // Keys: the menu's key labels, from the panel and the image windows.
    bool TranslateMenuKey(const MSG& msg);
    // The panel itself or a window inside it.
    bool IsPanelWindow(HWND hwnd) const;
    bool IsImageWindow(HWND hwnd) const;

    // The tool-bar window looked up again and kept in m_hToolBarWnd.
    HWND FindToolBar();
    void SendToolBarCommand(UINT command, LPARAM value);
    // The tool-bar commands whose value is the panel's own window.
    void SendToolBarPanelCommand(UINT command);
    // Starts the program, connects it and tells it the images and states.
    void StartToolBar();
    void LaunchToolBarProgram();
    void SendImageList();
    // The ツールバー items of the panel's menu and of the tray menu.
    void CheckToolBarItem(bool checked);
    void CheckTrayToolBarItem(bool checked);
    void OnToggleToolBar();
    // A second instance was started: the tool-bar comes back if it is gone.
    void OnActivateRequest();
    // The user closed the tool-bar program.
    void OnToolBarClosed();

    // Where the image of a project read from projectPath is, or the stored
    // path; note is what the status bar is to say about it.
    CString FindProjectImage(const CString& projectPath, const CString& storedPath,
                             const CString& relativePath, CString& note);
    // A text in the status bar's first pane until the count of images changes.
    void ShowStatusNote(const CString& text);
    // The project flow once the file is read.
    bool OpenReadProject(const CString& projectPath, const CString& imagePath,
                         const CMeasurementSet& set, const CString& comment,
                         const std::vector<RulerEntry>& rulers);
    void ApplyReadExtensions(const CString& imagePath, const ProjectExtensions& extensions,
                             const CString& note);
    // A save of key's project succeeded.
    void MarkSaved(const CString& key);
    void EnableSaveButton();
    // Selects the selector's item at key's position in the table.
    void SelectItemOf(const CString& key);

    // The view toggles and dialogs, on the current image.
    void OnToggleGrid();
    void OnToggleRulers();
    void OnToggleUnitLabels();
    void OnToggleComments();
    void OnFitImage();
    void OnMoveGrid();
    void OnAddRuler();
    void OnMeasureMode();
    // The button has inverted its own look already.
    void OnMeasureButton();
    // The user picked an item of the image selector.
    void OnImageSelected();
    void OnWriteComment();
    void OnMeasureSettings();
    void OnGridSettings();
    void OnRulerSettings();

    // The exit confirmation: once for the program, then for each modified
    // image. OnExit makes the panel active first, OnTrayExit does not.
    void OnExit();
    void OnTrayExit();
    void ConfirmExit();
    // Asks about each image with unsaved changes, in key order, with buttons
    // MB_YESNO or MB_YESNOCANCEL: Yes saves it, No lets its changes go.
    // False, with every image as it was, when the user cancels or a save
    // fails or is cancelled.
    bool AskToSaveModifiedImages(UINT buttons);
    void ShowAboutBox();
};
