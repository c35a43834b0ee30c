#pragma once
// CCalibrateDlg: calibration from a line of known length. The modal dialog
// shows the selected line's length, takes its true length and a unit (the
// image's unit first; chosen unless it is pixel), and on OK calibrates the image through its
// window. A refusal is said in a message box: a length or unit that cannot be used keeps the dialog
// open, any other refusal ends it.

#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "res/Resource.h"

class CImageWnd;

class CCalibrateDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = res::IDD_CALIBRATE;

    explicit CCalibrateDlg(CImageWnd* pImageWnd);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    // The unit indices in the order the list shows them: current first,
    // then the others in unit order.
    static std::vector<int> UnitOrder(int currentUnit);

private:
    void FillUnits();
    CString CurrentLengthText() const;

    CImageWnd* m_pImageWnd;
    CEdit m_editLength;
    CComboBox m_cbUnit;
};
