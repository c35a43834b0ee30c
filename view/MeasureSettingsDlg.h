#pragma once
// CMeasureSettingsDlg: how distances are shown: the display unit, the
// decimals (0 to 6, stepped by the up-down control), the scale 1:N (N from 1
// to 100000000) and the colours of distance lines and of the selected
// object. Applying sets them on every open image, re-renders each window and
// makes them the template for images opened later.

#include "controls/ColorComboBox.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/SpinButtonCtrl.h"
#include "res/Resource.h"
#include "view/SettingsDlg.h"

class CImageRecord;

class CMeasureSettingsDlg : public CSettingsDlg {
public:
    static constexpr UINT kTemplateId = res::IDD_MEASURE_SETTINGS;

    explicit CMeasureSettingsDlg(CImageWnd* pImageWnd);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Fills the controls from the control panel's settings template.
    void LoadFromTemplate();
    bool ApplySettings() override;

private:
    // Shows a record's display settings in the controls.
    void ShowSettingsOf(const CImageRecord& record);
    // Gives a record the settings the controls hold now (validated before).
    void ApplyTo(CImageRecord& record);

    CColorComboBox m_cbSelectedColor;
    CColorComboBox m_cbLineColor;
    CEdit m_editScale;
    CEdit m_editDecimals;
    CComboBox m_cbUnit;
    int m_nDisplayDecimals = 0;
    int m_nScaleDenominator = 0;
    CString m_strUnit;

    CSpinButtonCtrl m_spinDecimals;
};
