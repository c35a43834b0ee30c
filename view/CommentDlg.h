#pragma once
// CCommentDlg: the comment of one image, read and written in a multi-line
// box where Enter breaks the line. OK stores the text in the image's record
// as an undoable step, which marks the record as changed; Cancel and Esc hide the dialog and keep
// the record's comment.

#include "platform/Edit.h"
#include "res/Resource.h"
#include "view/ImageWndDialog.h"

class CCommentDlg : public CImageWndDialog {
public:
    static constexpr UINT kTemplateId = res::IDD_COMMENT;

    explicit CCommentDlg(CImageWnd* pImageWnd);

    // The box's line breaks are CR LF: a text without a CR LF pair gets its
    // LFs, or else its CRs, as CR LF; one with a pair stays as it is.
    static CString NormaliseLineBreaks(const CString& text);
    // Titles the dialog after the image and fills the box with the comment.
    void Load(const CString& title, const CString& comment);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CEdit m_editComment;
    CString m_strText;
};
