#pragma once
// CDockPadWnd: the tool-bar program's window, captioned "ツールバー": a row of
// picture buttons, one per command it sends to the panel, and the list of
// the open images. It shows its model (CDockPadModel) and carries out what
// the model answers: sends to the panel, follows it, ends.

#include <memory>
#include <vector>

#include "dockpad/DockPadButton.h"
#include "dockpad/DockPadModel.h"
#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/ToolTipCtrl.h"

class CDockPadWnd : public CDialog {
public:
    CDockPadWnd();
    ~CDockPadWnd() override;

    // Creates the window from its template and shows it.
    BOOL Create();

    const CDockPadModel& Model() const { return m_model; }
    CDockPadButton* ButtonAt(size_t index) { return m_buttons.at(index).get(); }
    CComboBox& ImageList() { return m_cbImages; }
    const CToolTipCtrl& ToolTips() const { return m_toolTips; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The close box: the user closes the tool-bar.
    void OnCancel() override;
    void OnOK() override {}

private:
    LRESULT OnCopyData(LPARAM lParam);
    void CarryOut(CDockPadModel::Effect effect);
    void SendToPanel(const CDockPadModel::Command& command);
    void ShowStates();
    void ShowImages();
    void FollowPanel();
    void OnImagePicked();
    void End();

    CDockPadModel m_model;
    std::vector<std::unique_ptr<CDockPadButton>> m_buttons;  // in the model's order
    CComboBox m_cbImages;
    CToolTipCtrl m_toolTips;
};
