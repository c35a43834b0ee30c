#pragma once
// CAboutDlg: the product's name and version, with an OK button, opened from
// the control panel. It cannot be minimised, so its tray base never shows
// an icon.

#include "panel/TrayDialog.h"
#include "res/Resource.h"

class CAboutDlg : public CTrayDialog {
public:
    static constexpr UINT kTemplateId = res::IDD_ABOUTBOX;

    CAboutDlg() : CTrayDialog(kTemplateId) {}
};
