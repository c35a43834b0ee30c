/*
 * Edits one image's comment in a text box and gives it back to the image window on OK. Text going
 * into the box has its line breaks normalised first; text coming out is stored as the box holds
 * it.
 */
#include "view/CommentDlg.h"

#include "platform/DDX.h"
#include "view/ImageWnd.h"
#include "view/ImageWndHost.h"

namespace {

constexpr const char* kCaptionPrefix = "コメント---";

}  // namespace

CCommentDlg::CCommentDlg(CImageWnd* pImageWnd) : CImageWndDialog(kTemplateId, pImageWnd) {}

CString CCommentDlg::NormaliseLineBreaks(const CString& text) {
    CString normalised = text;
    // Replacing the LFs of a text that has pairs would turn each CR LF into CR CR LF.
    if (normalised.Find("\r\n") >= 0)
        return normalised;
    if (normalised.Find('\n') >= 0)
        normalised.Replace("\n", "\r\n");
    else
        normalised.Replace("\r", "\r\n");
    return normalised;
}

void CCommentDlg::Load(const CString& title, const CString& comment) {
    SetWindowText(kCaptionPrefix + title);
    SetDlgItemText(res::IDC_COMMENT_TEXT, NormaliseLineBreaks(comment));
}

void CCommentDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_COMMENT_TEXT, m_editComment);
}

// Without the panel or the image window nothing is stored and the dialog stays.
void CCommentDlg::OnOK() {
    IImageWndHost* host = GetImageWndHost();
    if (!host)
        return;
    GetDlgItemText(res::IDC_COMMENT_TEXT, m_strText);
    CImageWnd* wnd = GetImageWnd();
    CImageRecord* record = wnd ? wnd->GetRecord() : nullptr;
    if (!record)
        return;
    wnd->SetComment(m_strText);
    // The host is told after the comment is set, and the base class ends the dialog last.
    host->OnCurrentImageChanged(record->GetImagePath(), record->GetTitle());
    CDialog::OnOK();
}
