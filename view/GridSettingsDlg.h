#pragma once
// CGridSettingsDlg: the grid of one image window, its line style, its
// spacing (0 to 1e16) and the unit of the spacing. Applying stores them in
// the window, which draws its grid with them when the grid is shown.

#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "res/Resource.h"
#include "view/SettingsDlg.h"

class CGridSettingsDlg : public CSettingsDlg {
public:
    static constexpr UINT kTemplateId = res::IDD_GRID_SETTINGS;

    explicit CGridSettingsDlg(CImageWnd* pImageWnd);

    // The style's name in the style list: 0 "実線", 1 "破線", 2 "点線".
    static CString StyleName(int style);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Fills the controls from the window's grid settings.
    void LoadFromWindow();
    bool ApplySettings() override;

private:
    CEdit m_editSpacing;
    CComboBox m_cbStyle;
    CComboBox m_cbUnit;
    CString m_strUnit;
    CString m_strStyle;
    double m_dSpacing = 0.0;
};
