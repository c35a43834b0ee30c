#pragma once
// CRulerSettingsDlg: the ruler that an image window places next: its length
// and tick spacing (any numbers), their unit, and its direction, 縦 or 横.
// Rulers already on the image stay as they are. The first opening resets the
// window's next ruler to 100, 10, pixel, 横.

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "res/Resource.h"
#include "view/SettingsDlg.h"

class CRulerSettingsDlg : public CSettingsDlg {
public:
    static constexpr UINT kTemplateId = res::IDD_RULER_SETTINGS;

    explicit CRulerSettingsDlg(CImageWnd* pImageWnd);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Fills the controls from the window's next-ruler settings.
    void LoadFromWindow();
    bool ApplySettings() override;
    // Each direction button has a group of its own: the dialog keeps one selected.
    void OnHorizontal();
    void OnVertical();

private:
    void SelectDirection(bool vertical);

    CEdit m_editTick;
    CButton m_btnHorizontal;
    CButton m_btnVertical;
    CEdit m_editLength;
    CComboBox m_cbUnit;
    double m_dLengthInput = 0.0;
    CString m_strUnit;
    double m_dTickInput = 0.0;
};
