/*
 * Joins the tool-bar's controls to the model and the panel. Messages from the panel go to the
 * model first, and CarryOut() turns the Effect it returns into a move, a refresh of buttons or
 * list, or the end of the program. Clicks and picks take the other way: the model makes a command
 * of them and SendToPanel() delivers it. OnInitDialog() must have filled m_buttons before states
 * are shown, since ShowStates() reaches the buttons by index.
 */
#include "dockpad/DockPadWnd.h"

#include "panel/ToolBarLink.h"
#include "platform/CopyData.h"
#include "platform/Keys.h"
#include "platform/WinApp.h"
#include "res/Resource.h"

CDockPadWnd::CDockPadWnd() : CDialog(res::IDD_DOCKPAD) {
    MapMessage(WM_COPYDATA, [this](WPARAM, LPARAM lParam) { return OnCopyData(lParam); });
    // This notification comes from a choice the user makes, not from SetCurSel(), so refreshing
    // the list sends nothing back to the panel.
    MapNotify(static_cast<UINT>(res::IDC_DOCKPAD_IMAGES), CBN_SELENDOK, [this] { OnImagePicked(); });
}

CDockPadWnd::~CDockPadWnd() = default;

BOOL CDockPadWnd::Create() {
    if (!CDialog::Create(res::IDD_DOCKPAD))
        return FALSE;
    // Shows the window without activating it, so the user's current window keeps the focus.
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CDockPadWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(toolbar::kCaption);
    for (const CDockPadModel::Button& button : CDockPadModel::Buttons()) {
        // Held by pointer, so a button keeps its address when m_buttons grows after it was
        // subclassed and given to the tool tips.
        auto control = std::make_unique<CDockPadButton>();
        control->SubclassDlgItem(static_cast<UINT>(button.controlId), this);
        control->SetPicture(button.pictureId);
        m_toolTips.AddTool(control.get(), button.toolTip);
        m_buttons.push_back(std::move(control));
    }
    m_cbImages.SubclassDlgItem(static_cast<UINT>(res::IDC_DOCKPAD_IMAGES), this);
    return TRUE;
}

// The panel's commands come first; a click of one of ours goes to the panel.
BOOL CDockPadWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const CDockPadModel::Effect effect = m_model.OnCommand(wParam, lParam);
    if (effect != CDockPadModel::Effect::None) {
        CarryOut(effect);
        return TRUE;
    }
    CDockPadModel::Command command;
    // BN_CLICKED is 0, so other commands with an empty high word get this far too; the model's
    // search by control id sorts them out.
    if (HIWORD(wParam) == BN_CLICKED && m_model.Clicked(LOWORD(wParam), command)) {
        SendToPanel(command);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Enter and Esc neither press a button nor close the tool-bar.
BOOL CDockPadWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDockPadWnd::OnCancel() {
    // SendMessage() returns once the panel has handled the command, so the panel hears of the
    // closing before the window is destroyed.
    SendToPanel(m_model.Closed());
    End();
}

LRESULT CDockPadWnd::OnCopyData(LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || (data->cbData > 0 && !data->lpData))
        return FALSE;
    // Copied by its count, since the data need not end in a null character.
    const std::string bytes(static_cast<const char*>(data->lpData), data->cbData);
    const CDockPadModel::Effect effect = m_model.OnImageText(bytes);
    CarryOut(effect);
    return effect == CDockPadModel::Effect::None ? FALSE : TRUE;
}

void CDockPadWnd::CarryOut(CDockPadModel::Effect effect) {
    switch (effect) {
        case CDockPadModel::Effect::Connected:
        case CDockPadModel::Effect::PanelMoved:
            FollowPanel();
            break;
        case CDockPadModel::Effect::StateChanged:
            ShowStates();
            break;
        case CDockPadModel::Effect::ImagesChanged:
            ShowImages();
            break;
        case CDockPadModel::Effect::End:
            // The panel asked for this end, so unlike in OnCancel() no closing command goes back
            // to it.
            End();
            break;
        case CDockPadModel::Effect::None:
            break;
    }
}

void CDockPadWnd::SendToPanel(const CDockPadModel::Command& command) {
    // Without a panel window, as before the connect, the command is dropped.
    if (CWnd* panel = CWnd::FromHandle(m_model.Panel()))
        panel->SendMessage(WM_COMMAND, command.wParam, command.lParam);
}

void CDockPadWnd::ShowStates() {
    const auto& buttons = CDockPadModel::Buttons();
    // Index i means the same button in both lists because OnInitDialog() added one control per
    // row, in order.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].hasState)
            m_buttons[i]->SetPushed(m_model.IsOn(buttons[i].state));
    }
}

// The list shows the images' file names, in the panel's order.
void CDockPadWnd::ShowImages() {
    m_cbImages.ResetContent();
    // Rows must stay in the order added, as a pick is sent by its position. "/a/b.png" shows as
    // "b.png"; without a slash ReverseFind() gives -1, so Mid(0) keeps the whole text.
    for (const CString& path : m_model.Images())
        m_cbImages.AddString(path.Mid(path.ReverseFind('/') + 1));
    // With no current image this is -1, which clears the selection.
    m_cbImages.SetCurSel(m_model.CurrentPosition());
}

// Beside the panel's right edge, where the window manager lets a window go.
void CDockPadWnd::FollowPanel() {
    CWnd* panel = CWnd::FromHandle(m_model.Panel());
    if (!panel)
        return;
    RECT rect;
    panel->GetWindowRect(rect);
    // A panel rectangle without width is ignored. One from x 100 to 900 with its top at 50 puts
    // this window's corner at (900, 50); the zero sizes are unused because of SWP_NOSIZE.
    if (rect.right > rect.left)
        SetWindowPos(nullptr, rect.right, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDockPadWnd::OnImagePicked() {
    CDockPadModel::Command command;
    if (m_model.Picked(m_cbImages.GetCurSel(), command))
        SendToPanel(command);
}

void CDockPadWnd::End() {
    // Only the window goes here; this object lives on until CDockPadApp::ExitInstance(), after the
    // quit message has ended the message loop.
    DestroyWindow();
    PostQuitMessage(0);
}
