// The control panel: construction, its message map, initialisation in its
// order, the status bar and clock, painting, the system menu's about box,
// the menu's key labels and destruction.

#include "panel/ControlPanelDlg.h"

#include <ctime>
#include <utility>

#include "app/AboutDlg.h"
#include "app/SplashWnd.h"
#include "model/ImageTable.h"
#include "panel/ToolBarLink.h"
#include "platform/DDX.h"
#include "platform/Icon.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/PaintDC.h"
#include "platform/System.h"
#include "platform/WinApp.h"
#include "platform/WindowStyles.h"
#include "res/Colors.h"
#include "res/StringTable.h"
#include "view/ImageWnd.h"

namespace {

constexpr UINT kTimerClock = 100;
constexpr UINT kClockPeriodMs = 1000;

constexpr const char* kShownImagesFormat = "現在表示されている画像数：　%d";

// The menu's key labels and their commands.
struct MenuKey {
    UINT vk;
    UINT command;
};
constexpr MenuKey kMenuKeys[] = {
    {'N', res::ID_OPEN_PROJECT},
    {'O', res::ID_OPEN_IMAGE},
    {'S', res::ID_SAVE},
    {'A', res::ID_SAVE_AS},
    {'L', res::ID_MEASUREMENT_LIST},
};

bool IsDown(int vk) {
    return GetKeyState(vk) < 0;
}

}  // namespace

CControlPanelDlg::CControlPanelDlg(CWnd* pParent)
    : CTrayDialog(kTemplateId, pParent),
      m_hIcon(LoadIcon(res::IDR_MAINFRAME)),
      m_strToolBarProgram(GetProgramFolder() + toolbar::kProgramName) {
    m_pImageTable = std::make_unique<CImageTable>(*this, m_windowFactory);
    MapCommands();
    MapViewCommands();
    MapMeasureCommands();
    MapToolBarCommands();
    MapExportCommands();
}

// The table goes first: its windows are owned by the panel's window.
CControlPanelDlg::~CControlPanelDlg() {
    m_pImageTable.reset();
}

void CControlPanelDlg::MapCommands() {
    MapCommand(res::IDC_LOAD_IMAGE, [this] { OnOpenImage(); });
    MapCommand(res::ID_OPEN_IMAGE, [this] { OnOpenImage(); });
    MapCommand(toolbar::kOpenImage, [this] { OnOpenImage(); });
    MapCommand(res::IDC_OPEN, [this] { OnOpenProject(); });
    MapCommand(res::ID_OPEN_PROJECT, [this] { OnOpenProject(); });
    MapCommand(toolbar::kOpenProject, [this] { OnOpenProject(); });
    MapCommand(res::IDC_SAVE, [this] { OnSave(); });
    MapCommand(res::ID_SAVE, [this] { OnSave(); });
    MapCommand(toolbar::kSave, [this] { OnSave(); });
    MapCommand(res::ID_SAVE_AS, [this] { OnSaveAs(); });
    MapCommand(toolbar::kSaveAs, [this] { OnSaveAs(); });
    MapCommand(res::ID_EXIT, [this] { OnExit(); });
    MapCommand(toolbar::kExit, [this] { OnExit(); });
    MapCommand(res::ID_TRAY_EXIT, [this] { OnTrayExit(); });
    // The panel's menu carries the about item too: a window manager's own
    // system menu cannot be extended.
    MapCommand(res::IDM_ABOUTBOX, [this] { ShowAboutBox(); });
    MapNotify(res::IDC_IMAGES, CBN_SELCHANGE, [] {});
    MapNotify(res::IDC_IMAGES, CBN_SELENDOK, [this] { OnImageSelected(); });
    MapMessage(WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
        if (id == kTimerClock)
            ShowClock();
        return Default();
    });
}

void CControlPanelDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_SAVE, m_btnSave);
    DDX_Control(pDX, res::IDC_OPEN, m_btnOpenProject);
    DDX_Control(pDX, res::IDC_COMMENT, m_btnComment);
    DDX_Control(pDX, res::IDC_OPTIONS, m_btnOptions);
    DDX_Control(pDX, res::IDC_LOAD_IMAGE, m_btnLoadImage);
    DDX_Control(pDX, res::IDC_MEASURE, m_btnMeasure);
    DDX_Control(pDX, res::IDC_IMAGES, m_cbImages);
}

// ---- keys -------------------------------------------------------------------------

BOOL CControlPanelDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && TranslateMenuKey(*pMsg))
        return TRUE;
    // Neither key presses a button or ends the panel. Only the panel's own:
    // the windows it owns keep their Enter and Esc.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
        IsPanelWindow(pMsg->hwnd))
        pMsg->wParam = 0;
    return CTrayDialog::PreTranslateMessage(pMsg);
}

// The image windows give these keys no meaning of their own; the dialogs
// they own do (Ctrl+A selects all in an edit box), so theirs pass.
bool CControlPanelDlg::TranslateMenuKey(const MSG& msg) {
    if (!IsDown(VK_CONTROL) || IsDown(VK_SHIFT) || IsDown(VK_MENU))
        return false;
    if (!IsPanelWindow(msg.hwnd) && !IsImageWindow(msg.hwnd))
        return false;
    for (const MenuKey& key : kMenuKeys) {
        if (msg.wParam == key.vk) {
            SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(key.command), 0), 0);
            return true;
        }
    }
    return false;
}

bool CControlPanelDlg::IsPanelWindow(HWND hwnd) const {
    const CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd && wnd->GetTopLevelParent() == this;
}

bool CControlPanelDlg::IsImageWindow(HWND hwnd) const {
    const CWnd* wnd = CWnd::FromHandle(hwnd);
    const CWnd* top = wnd ? wnd->GetTopLevelParent() : nullptr;
    if (!top || !m_pImageTable)
        return false;
    for (const auto& entry : *m_pImageTable) {
        if (dynamic_cast<const CWnd*>(entry.second) == top)
            return true;
    }
    return false;
}

// ---- initialisation ---------------------------------------------------------------

BOOL CControlPanelDlg::OnInitDialog() {
    CTrayDialog::OnInitDialog();
    AddAboutItem();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(res::LoadString(res::IDS_PRODUCT_NAME));
    CSplashWnd::ShowSplashScreen(this);
    SetUpTrayIcon();
    CreateStatusBar();
    SetTimer(kTimerClock, kClockPeriodMs);
    m_nShownImages = 0;
    AddShownImages(0);
    SetButtonBitmaps();
    AcceptDroppedFiles();
    AcceptSentFiles();
    MapRecentProjectCommands();
    RebuildRecentMenus();
    m_bMeasureMode = false;
    LoadSettingsFile();
    // Starts and connects the tool-bar, or closes one left from an earlier run.
    ToggleToolBar(false);
    NotifyUnitLabels();
    // Handled once the initialisation is over: the tray base hides the panel
    // behind its icon, or keeps it on screen where the desktop has no
    // notification area.
    PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    OpenStartupProject();
    if (m_pStartupFiles) {
        const std::vector<CString> files = std::move(*m_pStartupFiles);
        m_pStartupFiles->clear();
        OpenFiles(files);
    }
    return TRUE;
}

void CControlPanelDlg::AddAboutItem() {
    CMenu* systemMenu = GetSystemMenu(FALSE);
    const CString item = res::LoadString(res::IDS_ABOUTBOX);
    if (!systemMenu || item.IsEmpty())
        return;
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, res::IDM_ABOUTBOX, item);
}

void CControlPanelDlg::SetUpTrayIcon() {
    SetTrayIcon(res::IDR_MAINFRAME);
    SetTrayTip(res::LoadString(res::IDS_PRODUCT_NAME));
    SetTrayMenu(res::IDR_TRAY_MENU);
}

void CControlPanelDlg::CreateStatusBar() {
    static const UINT indicators[] = {res::ID_INDICATOR_IMAGES, res::ID_INDICATOR_CLOCK};
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return;
    m_statusBar.SetIndicators(indicators, 2);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    m_statusBar.GetPaneInfo(0, id, style, width);
    m_statusBar.SetPaneInfo(0, id, SBPS_STRETCH, width);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    m_statusBar.SetBkColor(res::kStatusBarColor);
}

// Each button shows one picture in every state.
void CControlPanelDlg::SetButtonBitmaps() {
    const std::pair<CPanelButton*, UINT> pictures[] = {
        {&m_btnLoadImage, res::IDB_LOAD_IMAGE},
        {&m_btnOpenProject, res::IDB_OPEN_PROJECT},
        {&m_btnSave, res::IDB_SAVE},
        {&m_btnComment, res::IDB_COMMENT},
        {&m_btnOptions, res::IDB_OPTIONS},
        {&m_btnMeasure, res::IDB_MEASURE},
    };
    for (const auto& [button, id] : pictures) {
        button->SetBitmaps(id, id, id);
        button->Invalidate();
    }
}

void CControlPanelDlg::OpenStartupProject() {
    if (!m_pStartupProject || m_pStartupProject->IsEmpty())
        return;
    const CString project = *m_pStartupProject;
    OpenProjectFile(project);
    m_pStartupProject->Empty();
}

void CControlPanelDlg::ShowClock() {
    if (!m_statusBar.GetSafeHwnd())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    m_statusBar.SetPaneText(1, text);
}

void CControlPanelDlg::AddShownImages(int delta) {
    m_nShownImages += delta;
    if (m_statusBar.GetSafeHwnd())
        m_statusBar.SetPaneText(0, CString::Formatted(kShownImagesFormat, m_nShownImages));
}

void CControlPanelDlg::ShowStatusNote(const CString& text) {
    if (m_statusBar.GetSafeHwnd())
        m_statusBar.SetPaneText(0, text);
}

// ---- painting, system menu, about box -----------------------------------------------

void CControlPanelDlg::OnPaint() {
    if (!IsIconic()) {
        CTrayDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(client);
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CControlPanelDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CControlPanelDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == res::IDM_ABOUTBOX) {
        ShowAboutBox();
        return;
    }
    CTrayDialog::OnSysCommand(nID, lParam);
}

void CControlPanelDlg::ShowAboutBox() {
    CAboutDlg about;
    about.DoModal();
}

BOOL CControlPanelDlg::OnHelpInfo(HELPINFO*) {
    return TRUE;
}

void CControlPanelDlg::OnTrayRestore(CPoint) {
    if (!RemoveTrayIcon())
        return;
    ShowWindow(SW_SHOW);
    if (m_pImageTable)
        m_pImageTable->ShowAll();
}

// ---- destruction -----------------------------------------------------------------

// The images go before the panel's own window: destroyed as owned windows
// they would otherwise ask their save questions while the panel goes away.
BOOL CControlPanelDlg::DestroyWindow() {
    if (m_pImageTable)
        m_pImageTable->DestroyAll();
    return CTrayDialog::DestroyWindow();
}

void CControlPanelDlg::OnDestroy() {
    CTrayDialog::OnDestroy();
    KillTimer(kTimerClock);
    if (m_pImageTable) {
        m_pImageTable->DestroyAll();
        m_pImageTable.reset();
    }
    SaveSettingsFile();
    SendToolBarPanelCommand(toolbar::kClose);
}

// ---- settings file ------------------------------------------------------------------------

CString CControlPanelDlg::GetProgramFolder() {
    return ::GetProgramFolder();
}

void CControlPanelDlg::LoadSettingsFile() {
    m_settings.Load(m_template);
}

void CControlPanelDlg::SaveSettingsFile() {
    m_settings.Save(m_template);
}
