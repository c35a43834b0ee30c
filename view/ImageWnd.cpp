// The image window's construction, loading, status bar, activation, closing
// and disposal.

#include "view/ImageWnd.h"

#include "imaging/BackgroundLoad.h"
#include "model/ProjectEditor.h"
#include "model/ToolBarText.h"
#include "platform/ClientDC.h"
#include "platform/Icon.h"
#include "platform/MessageBox.h"
#include "platform/WinApp.h"
#include "platform/WindowPlacement.h"
#include "res/Colors.h"
#include "res/Resource.h"
#include "view/CommentDlg.h"
#include "view/GridSettingsDlg.h"
#include "view/ImageWndHost.h"
#include "view/LoupeWnd.h"
#include "view/MeasureSettingsDlg.h"
#include "view/MeasurementListWnd.h"
#include "view/RulerSettingsDlg.h"

namespace {

constexpr const char* kNoMemoryDC = "メモリデバイスコンテキストが作成できません";

const UINT kIndicators[] = {res::ID_INDICATOR_COORD, res::ID_INDICATOR_SCALE,
                            res::ID_INDICATOR_SIZE, res::ID_INDICATOR_UNIT};
constexpr int kPaneCount = 4;

ResolutionSource SourceOf(CImageInfo::Source source) {
    switch (source) {
        case CImageInfo::Source::TiffTags:
            return ResolutionSource::TiffTags;
        case CImageInfo::Source::BmpPixelsPerMetre:
            return ResolutionSource::BmpPixelsPerMetre;
        case CImageInfo::Source::Jfif:
            return ResolutionSource::Jfif;
        case CImageInfo::Source::Exif:
            return ResolutionSource::Exif;
        case CImageInfo::Source::None:
            break;
    }
    return ResolutionSource::Assumed;
}

}  // namespace

CImageWnd::CImageWnd(const CString& imagePath, const CString& title, CWnd* pParent,
                     bool bNoStatusBar, const CString& projectPath)
    : CImageWnd(kTemplateId, imagePath, title, pParent, bNoStatusBar, projectPath) {}

CImageWnd::CImageWnd(UINT nIDTemplate, const CString& imagePath, const CString& title,
                     CWnd* pParent, bool bNoStatusBar, const CString& projectPath)
    : CDialog(nIDTemplate, pParent),
      m_strImagePath(imagePath),
      m_strTitle(title),
      m_strProjectPath(projectPath),
      m_bNoStatusBar(bNoStatusBar) {}

// Whatever path destroys the window, what it owns goes with it: the dialogs
// and the loupe as members. The frame bitmap must not outlive its selection
// in the memory context.
CImageWnd::~CImageWnd() {
    m_pFullLoad.reset();  // waits for a full decode still running
    m_memDC.DeleteDC();
}

void CImageWnd::DoDataExchange(CDataExchange*) {}

BOOL CImageWnd::OnInitDialog() {
    const HICON icon = LoadIcon(res::IDR_MAINFRAME);
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    // Files dropped on the image open as the panel opens them.
    DragAcceptFiles();
    MapMessage(WM_DROPFILES, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
        CWnd* main = AfxGetMainWnd();
        return main ? main->SendMessage(WM_DROPFILES, wParam, lParam) : 0;
    });
    return TRUE;
}

// A new window opens beside the panel, cascading from the one opened before.
bool CImageWnd::OpenWindow() {
    if (!Create(m_nIDTemplate, m_pParentWnd))
        return false;
    PlaceOwnedWindow(*this);
    return true;
}

void CImageWnd::ShowImageWindow(bool restored) {
    ShowWindow(restored ? SW_SHOWNORMAL : SW_SHOW);
}

void CImageWnd::ActivateImageWindow() {
    SetActiveWindow();
    SetFocus();
}

int CImageWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Copies: loading must not depend on members it might change.
    const CString path = m_strImagePath;
    const CString title = m_strTitle;
    LoadImage(path, title);
    return 0;
}

bool CImageWnd::LoadImage(const CString& path, const CString& title) {
    m_strLoadError.Empty();
    if (!m_bNoStatusBar)
        CreateStatusBar();
    m_pImage = std::make_unique<CImage>();
    const bool preview = LoadPreviewFirst(path);
    if (!preview && !m_pImage->Load(path, CLoadOption())) {
        m_strLoadError = m_pImage->GetLastErrorText();
        return false;
    }
    m_strCaption = title;
    SetWindowText(title);
    if (!CreateMemoryDC())
        return false;
    FillRecord(path, title);
    FitToWindow();
    // A preview's pane says that measuring waits; the note follows the full image.
    if (IsMeasurable())
        ShowAssumedResolutionNote();
    m_bFirstActivation = true;
    return true;
}

void CImageWnd::CreateStatusBar() {
    if (m_wndStatusBar.GetSafeHwnd())
        return;
    m_wndStatusBar.Create(this);
    m_wndStatusBar.SetIndicators(kIndicators, kPaneCount);
    CRect client;
    GetClientRect(client);
    const int w = client.Width();
    const int widths[kPaneCount] = {w / 10, w / 10, w / 6, 0};
    for (int i = 0; i < kPaneCount; ++i)
        m_wndStatusBar.SetPaneInfo(i, kIndicators[i], SBPS_STRETCH, widths[i]);
    m_wndStatusBar.SetBkColor(res::kStatusBarColor);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    CRect item;
    m_wndStatusBar.GetItemRect(0, item);
    m_nStatusBarHeight = item.Height() + 4;
}

bool CImageWnd::CreateMemoryDC() {
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return false;
    if (!m_memDC.GetSafeHdc() && !m_memDC.CreateCompatibleDC(&dc)) {
        AfxMessageBox(kNoMemoryDC, MB_OK);
        m_strLoadError = kNoMemoryDC;
        return false;
    }
    return true;
}

void CImageWnd::FillRecord(const CString& path, const CString& title) {
    auto record = std::make_unique<CImageRecord>();
    record->ResetToDefaults();
    CImageInfo info;
    m_pImage->GetInfo(info);
    record->SetResolution(C2DVector(info.m_nDpiX, info.m_nDpiY));
    record->SetFileResolutionSource(SourceOf(info.m_source));
    record->SetComment(CImageRecord::kDefaultComment);
    record->SetTitle(title);
    record->SetImagePath(path);
    record->SetProjectPath(m_strProjectPath);
    record->SetImageSize(m_pImage->m_nWidth, m_pImage->m_nHeight);
    record->SetScale(1);
    m_pRecord = std::move(record);
    m_pEditor = std::make_unique<CProjectEditor>(*m_pRecord, this);
}

IImageWndHost* CImageWnd::GetHost() {
    return GetImageWndHost();
}

void CImageWnd::OnActivate(UINT, CWnd*, BOOL) {
    IImageWndHost* host = GetHost();
    if (!host)
        return;
    host->OnCurrentImageChanged(m_strImagePath, m_strTitle);
    host->SyncImageSelector(0, m_strImagePath);
    if (m_bFirstActivation) {
        // The table has told the tool-bar program of the new image already.
        m_bFirstActivation = false;
    } else {
        host->NotifyGridShown();
        host->NotifyRulersShown();
        host->SendToolBarText(toolbar_text::Current(m_strImagePath));
    }
    host->SetCurrentImage(m_strImagePath);
    SetFocus();
}

void CImageWnd::OnClose() {
    CDialog::OnOK();  // hides the window; the table may show it again on Cancel
    CloseThroughTable();
}

void CImageWnd::OnDestroy() {
    CDialog::OnDestroy();
    // A window the table is disposing of is already being closed.
    if (!m_bDisposing)
        CloseThroughTable();
}

// Closing deletes this object: nothing of it is touched afterwards.
void CImageWnd::CloseThroughTable() {
    IImageWndHost* host = GetHost();
    if (!host)
        return;
    const CString path = m_strImagePath;
    if (host->CloseImage(path))
        host->AddShownImages(-1);
}

BOOL CImageWnd::OnHelpInfo(HELPINFO*) {
    return TRUE;
}

void CImageWnd::DeleteLoupe() {
    m_pLoupe.reset();
}

void CImageWnd::Dispose() {
    m_bDisposing = true;
    // The list and the history refer to the record: they go first.
    m_pMeasurementList.reset();
    m_pEditor.reset();
    if (m_pImage) {
        m_pImage.reset();
        m_pRecord.reset();
    }
    m_pCommentDlg.reset();
    m_pRulerDlg.reset();
    DeleteLoupe();
    m_pGridDlg.reset();
    m_pMeasureDlg.reset();
    delete this;
}
