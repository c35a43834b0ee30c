// The control panel: initialisation, status bar, image selector, the
// notifications from the image windows and the table, measurement mode, the
// view toggles, the tool-bar notifications and the commands of the context menu.

#include "panel/ControlPanelDlg.h"

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "model/ImageTable.h"
#include "panel/ToolBarLink.h"
#include "persist/SettingsFile.h"
#include "platform/Codec932.h"
#include "platform/CopyData.h"
#include "platform/DDX.h"
#include "platform/Icon.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/WinApp.h"
#include "platform/WindowStyles.h"
#include "res/Colors.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "res/Texts.h"
#include "view/ImageWnd.h"

namespace {

constexpr UINT kTimerClock = 100;
constexpr UINT kClockPeriodMs = 1000;

constexpr const char* kShownImagesFormat = "現在表示されている画像数：　%d";
constexpr const char* kCurrentImageTip = "現在使っている画像は%s。";
constexpr const char* kExitQuestion = "を終了しますか？";

}  // namespace

CControlPanelDlg::CControlPanelDlg(CWnd* pParent)
    : CDialog(kTemplateId, pParent), m_hIcon(LoadIcon(res::IDR_MAINFRAME)) {
    m_pImageTable = std::make_unique<CImageTable>(*this, m_windowFactory);
    MapCommands();
}

// The table goes first: its windows are owned by the panel's window.
CControlPanelDlg::~CControlPanelDlg() {
    m_pImageTable.reset();
}

void CControlPanelDlg::MapCommands() {
    MapCommand(res::IDC_LOAD_IMAGE, [this] { OnOpenImage(); });
    MapCommand(res::ID_OPEN_IMAGE, [this] { OnOpenImage(); });
    MapCommand(res::IDC_OPEN, [this] { OnOpenProject(); });
    MapCommand(res::ID_OPEN_PROJECT, [this] { OnOpenProject(); });
    MapCommand(res::IDC_SAVE, [this] { OnSave(); });
    MapCommand(res::ID_SAVE, [this] { OnSave(); });
    MapCommand(res::ID_SAVE_AS, [this] { OnSaveAs(); });
    MapCommand(res::ID_TOGGLE_GRID, [this] { OnToggleGrid(); });
    MapCommand(res::ID_TOGGLE_RULERS, [this] { OnToggleRulers(); });
    MapCommand(res::ID_TOGGLE_UNIT_LABELS, [this] { OnToggleUnitLabels(); });
    MapCommand(res::ID_TOGGLE_COMMENTS, [this] { OnToggleComments(); });
    MapCommand(res::ID_FIT_IMAGE, [this] { OnFitImage(); });
    MapCommand(res::ID_MOVE_GRID, [this] { OnMoveGrid(); });
    MapCommand(res::ID_ADD_RULER, [this] { OnAddRuler(); });
    MapCommand(res::ID_MEASURE_MODE, [this] { OnMeasureMode(); });
    MapCommand(toolbar::kToggleMeasureMode, [this] { ToggleMeasureMode(); });
    MapCommand(res::ID_WRITE_COMMENT, [this] { OnWriteComment(); });
    MapCommand(res::IDC_COMMENT, [this] { OnWriteComment(); });
    MapCommand(toolbar::kWriteComment, [this] { OnWriteComment(); });
    MapCommand(res::ID_MEASURE_SETTINGS, [this] { OnMeasureSettings(); });
    MapCommand(res::IDC_OPTIONS, [this] { OnMeasureSettings(); });
    MapCommand(res::ID_GRID_SETTINGS, [this] { OnGridSettings(); });
    MapCommand(res::ID_RULER_SETTINGS, [this] { OnRulerSettings(); });
    MapNotify(res::IDC_IMAGES, CBN_SELENDOK, [this] { OnImageSelected(); });
    MapCommand(res::ID_EXIT, [this] { OnExit(); });
    MapCommand(toolbar::kExit, [this] { OnExit(); });
    MapMessage(WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
        if (id == kTimerClock)
            ShowClock();
        return Default();
    });
}

// ---- dialog ---------------------------------------------------------------------

void CControlPanelDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_IMAGES, m_cbImages);
}

// Enter and Esc neither press a button nor end the panel.
BOOL CControlPanelDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        pMsg->wParam = 0;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CControlPanelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(res::LoadString(res::IDS_PRODUCT_NAME));
    m_strTrayTip = res::LoadString(res::IDS_PRODUCT_NAME);
    CreateStatusBar();
    SetTimer(kTimerClock, kClockPeriodMs);
    m_nShownImages = 0;
    AddShownImages(0);
    m_bMeasureMode = false;
    LoadSettingsFile();
    NotifyUnitLabels();
    // The panel stays in view: it hides behind the notification-area icon
    // only once that icon exists, since a minimised owner would take its
    // image windows with it.
    if (m_pStartupProject && !m_pStartupProject->IsEmpty()) {
        const CString project = *m_pStartupProject;
        OpenProjectFile(project);
        m_pStartupProject->Empty();
    }
    return TRUE;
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

// The images go before the panel's own window: destroyed as owned windows
// they would otherwise ask their save questions while the panel goes away.
BOOL CControlPanelDlg::DestroyWindow() {
    if (m_pImageTable)
        m_pImageTable->DestroyAll();
    return CDialog::DestroyWindow();
}

void CControlPanelDlg::OnDestroy() {
    CDialog::OnDestroy();
    KillTimer(kTimerClock);
    if (m_pImageTable) {
        m_pImageTable->DestroyAll();
        m_pImageTable.reset();
    }
    SaveSettingsFile();
    SendToolBarCommand(toolbar::kClose, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

BOOL CControlPanelDlg::OnHelpInfo(HELPINFO*) {
    return TRUE;
}

// ---- notifications ---------------------------------------------------------------

void CControlPanelDlg::AddShownImages(int delta) {
    m_nShownImages += delta;
    if (m_statusBar.GetSafeHwnd())
        m_statusBar.SetPaneText(0, CString::Formatted(kShownImagesFormat, m_nShownImages));
}

void CControlPanelDlg::OnCurrentImageChanged(const CString& key, const CString& title) {
    if (key.IsEmpty() && title.IsEmpty()) {
        SetCurrentImage(CString());
        EnableImageControls(false);
        return;
    }
    if (!m_pImageTable || !m_pImageTable->GetRecord(key))
        return;
    EnableImageControls(true);
    SetCurrentImage(key);
    SetTrayTip(CString::Formatted(kCurrentImageTip, title.GetString()));
}

void CControlPanelDlg::SetCurrentImage(const CString& key) {
    m_strCurrentImage = key;
}

bool CControlPanelDlg::IsMainWindow() const {
    return AfxGetMainWnd() == this;
}

// Item i of the selector stands for key i of the table, so items are found
// by position: titles may repeat, or be prefixes of one another.
void CControlPanelDlg::SyncImageSelector(int action, const CString& key) {
    if (!m_cbImages.GetSafeHwnd() || !m_pImageTable)
        return;
    if (action == 1) {
        m_cbImages.ResetContent();
        for (const auto& entry : *m_pImageTable)
            m_cbImages.AddString(entry.second->GetTitle());
        SelectItemOf(key);
        CString found;
        m_pImageTable->GetPathAt(m_cbImages.GetCurSel(), found);
        m_pImageTable->ActivateImage(found);
        SetCurrentImage(found);
    } else if (action == -1) {
        const int item = m_pImageTable->IndexOf(key);
        if (item < m_cbImages.GetCount())
            m_cbImages.DeleteString(static_cast<UINT>(item));
    } else if (action == 0) {
        SelectItemOf(key);
        SetCurrentImage(m_pImageTable->FindImageWindow(key) ? key : CString());
    }
}

void CControlPanelDlg::SelectItemOf(const CString& key) {
    const bool open = m_pImageTable && m_pImageTable->FindImageWindow(key);
    m_cbImages.SetCurSel(open ? m_pImageTable->IndexOf(key) : -1);
}

void CControlPanelDlg::RestoreCurrentImage(const CString& key) {
    SetCurrentImage(key);
    if (m_cbImages.GetSafeHwnd())
        SelectItemOf(key);
}

bool CControlPanelDlg::CloseImage(const CString& key) {
    return m_pImageTable && m_pImageTable->CloseImage(key);
}

// The activated window then reports itself as the current image.
void CControlPanelDlg::OnImageSelected() {
    CString key;
    m_pImageTable->GetPathAt(m_cbImages.GetCurSel(), key);
    m_pImageTable->ActivateImage(key);
    SetCurrentImage(key);
}

void CControlPanelDlg::EnableImageControls(bool enable) {
    for (int id : {res::IDC_COMMENT, res::IDC_IMAGES, res::IDC_OPTIONS, res::IDC_MEASURE}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    }
    if (!enable)
        m_bMeasurePushed = false;
}

void CControlPanelDlg::SetTrayTip(const CString& tip) {
    m_strTrayTip = tip;
}

// ---- measurement mode and the toggles ------------------------------------------------

void CControlPanelDlg::ToggleMeasureMode() {
    const bool mode = !m_bMeasureMode;
    m_bMeasurePushed = mode;
    m_bMeasureMode = mode;
}

void CControlPanelDlg::ToggleUnitLabels() {
    CImageRecord* current = m_pImageTable ? m_pImageTable->GetRecord(m_strCurrentImage) : nullptr;
    if (!current)
        return;
    const bool wasShown = current->GetShowUnit();
    // Each record is inverted by itself: images that differ keep differing.
    for (const auto& entry : *m_pImageTable) {
        if (auto* wnd = dynamic_cast<CImageWnd*>(entry.second))
            wnd->ToggleUnitLabel();
    }
    m_template.SetShowUnit(!wasShown);
    NotifyUnitLabels();
}

CImageWnd* CControlPanelDlg::GetCurrentImageWnd() {
    if (!m_pImageTable)
        return nullptr;
    return dynamic_cast<CImageWnd*>(m_pImageTable->FindImageWindow(m_strCurrentImage));
}

void CControlPanelDlg::OnToggleGrid() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleGrid();
}

void CControlPanelDlg::OnToggleRulers() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleRulers();
}

void CControlPanelDlg::OnToggleUnitLabels() {
    ToggleUnitLabels();
}

void CControlPanelDlg::OnToggleComments() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleComment();
}

void CControlPanelDlg::OnFitImage() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->FitToWindow();
}

void CControlPanelDlg::OnMoveGrid() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleGridMoving();
}

void CControlPanelDlg::OnAddRuler() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ToggleAddingRuler();
}

void CControlPanelDlg::OnWriteComment() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowComment();
}

void CControlPanelDlg::OnMeasureSettings() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowMeasureSettings();
}

void CControlPanelDlg::OnGridSettings() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowGridSettings();
}

void CControlPanelDlg::OnRulerSettings() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        wnd->ShowRulerSettings();
}

void CControlPanelDlg::OnMeasureMode() {
    ToggleMeasureMode();
    NotifyMeasureMode();
}

// ---- exit -------------------------------------------------------------------------------

// A save that fails or is cancelled does not stop the exit.
void CControlPanelDlg::OnExit() {
    SetActiveWindow();
    std::vector<CString> keys;
    if (m_pImageTable)
        for (const auto& entry : *m_pImageTable)
            keys.push_back(entry.first);
    const CString question = res::LoadString(res::IDS_PRODUCT_NAME) + kExitQuestion;
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    for (const CString& key : keys) {
        // The save questions run message loops: look each image up again.
        CImageRecord* record = m_pImageTable ? m_pImageTable->GetRecord(key) : nullptr;
        if (!record || !record->IsDataModified())
            continue;
        if (AfxMessageBox(record->GetTitle() + res::kSaveQuestion, MB_YESNO) == IDYES)
            SaveImage(key, false);
        else
            record->SetDataModified(false);
    }
    CDialog::OnOK();
}

// ---- tool-bar link ---------------------------------------------------------------------

HWND CControlPanelDlg::FindToolBar() {
    m_hToolBarWnd = FindWindow(nullptr, toolbar::kCaption);
    return m_hToolBarWnd;
}

bool CControlPanelDlg::IsToolBarShown() {
    return FindWindow(nullptr, toolbar::kCaption) != nullptr;
}

void CControlPanelDlg::SendToolBarCommand(UINT command, LPARAM value) {
    if (CWnd* toolBar = CWnd::FromHandle(FindToolBar()))
        toolBar->SendMessage(WM_COMMAND, command, value);
}

// The window is looked up without keeping it.
void CControlPanelDlg::SendToolBarText(const CString& text) {
    CWnd* toolBar = CWnd::FromHandle(FindWindow(nullptr, toolbar::kCaption));
    std::string bytes;
    if (!toolBar || !toolbar::EncodeText(text, bytes))
        return;
    COPYDATASTRUCT data;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    toolBar->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                         reinterpret_cast<LPARAM>(&data));
}

void CControlPanelDlg::NotifyMeasureMode() {
    SendToolBarCommand(toolbar::kMeasureMode, m_bMeasureMode ? 1 : 0);
}

void CControlPanelDlg::NotifyGridShown() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        SendToolBarCommand(toolbar::kGridShown, wnd->IsGridShown() ? 1 : 0);
}

void CControlPanelDlg::NotifyRulersShown() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        SendToolBarCommand(toolbar::kRulersShown, wnd->IsRulersShown() ? 1 : 0);
}

void CControlPanelDlg::NotifyUnitLabels() {
    SendToolBarCommand(toolbar::kUnitLabels, m_template.GetShowUnit() ? 1 : 0);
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
