/*
 * Turns the panel's messages into stored state plus an Effect that tells the window what to
 * refresh, and turns clicks and picks into commands for the panel. Reports flow in through
 * OnCommand() and OnImageText(), which alone change the model; Clicked(), Picked() and Closed()
 * only build what is to be sent. A toggle therefore takes its new look when the panel reports the
 * state, not when the button is clicked. Positions in the image list count along the sorted set,
 * and both directions rely on that order.
 */
#include "dockpad/DockPadModel.h"

#include <algorithm>
#include <iterator>

#include "panel/ToolBarLink.h"
#include "platform/Messages.h"
#include "res/Resource.h"

namespace {

using State = CDockPadModel::State;

}  // namespace

const std::vector<CDockPadModel::Button>& CDockPadModel::Buttons() {
    // The window creates its controls in this order and pairs them with these rows by index. Where
    // hasState is false the last field is only a filler, so State::MeasureMode in the row for
    // saving, for instance, means nothing.
    static const std::vector<Button> buttons = {
        {res::IDC_DOCKPAD_OPEN_PROJECT, res::IDB_DOCKPAD_OPEN_PROJECT, toolbar::kOpenProject,
         "プロジェクトを開く", false, State::MeasureMode},
        {res::IDC_DOCKPAD_OPEN_IMAGE, res::IDB_DOCKPAD_OPEN_IMAGE, toolbar::kOpenImage, "画像を開く",
         false, State::MeasureMode},
        {res::IDC_DOCKPAD_WRITE_COMMENT, res::IDB_DOCKPAD_WRITE_COMMENT, toolbar::kWriteComment,
         "コメントを書く", false, State::MeasureMode},
        {res::IDC_DOCKPAD_SAVE, res::IDB_DOCKPAD_SAVE, toolbar::kSave, "上書き保存", false,
         State::MeasureMode},
        {res::IDC_DOCKPAD_SAVE_AS, res::IDB_DOCKPAD_SAVE_AS, toolbar::kSaveAs, "名前を付けて保存", false,
         State::MeasureMode},
        {res::IDC_DOCKPAD_MEASURE, res::IDB_DOCKPAD_MEASURE, toolbar::kToggleMeasureMode, "距離計測", true,
         State::MeasureMode},
        {res::IDC_DOCKPAD_GRID, res::IDB_DOCKPAD_GRID, toolbar::kToggleGrid, "グリッド表示", true,
         State::Grid},
        {res::IDC_DOCKPAD_RULERS, res::IDB_DOCKPAD_RULERS, toolbar::kToggleRulers, "定規表示", true,
         State::Rulers},
        {res::IDC_DOCKPAD_UNIT_LABELS, res::IDB_DOCKPAD_UNIT_LABELS, toolbar::kToggleUnitLabels,
         "単位表示", true, State::UnitLabels},
        {res::IDC_DOCKPAD_EXIT, res::IDB_DOCKPAD_EXIT, toolbar::kExit, "アプリケーションの終了", false,
         State::MeasureMode},
    };
    return buttons;
}

const CDockPadModel::Button* CDockPadModel::ButtonOf(int controlId) {
    for (const Button& button : Buttons()) {
        if (button.controlId == controlId)
            return &button;
    }
    return nullptr;
}

// ---- from the panel -------------------------------------------------------------------

CDockPadModel::Effect CDockPadModel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Clicks of the tool-bar's own controls pass through here first, with the control id in the
    // low word. A control id must therefore differ from these codes, or its click would be taken
    // for a message from the panel.
    switch (LOWORD(wParam)) {
        case toolbar::kConnect:
            // A later connect replaces the window stored by an earlier one.
            m_hPanel = reinterpret_cast<HWND>(lParam);
            return Effect::Connected;
        case toolbar::kClose:
            return Effect::End;
        case toolbar::kPanelMoved:
            // Before a connect there is no window to follow, so the message counts as not handled.
            return m_hPanel ? Effect::PanelMoved : Effect::None;
        case toolbar::kMeasureMode:
            return SetState(State::MeasureMode, lParam);
        case toolbar::kGridShown:
            return SetState(State::Grid, lParam);
        case toolbar::kRulersShown:
            return SetState(State::Rulers, lParam);
        case toolbar::kUnitLabels:
            return SetState(State::UnitLabels, lParam);
        default:
            return Effect::None;
    }
}

CDockPadModel::Effect CDockPadModel::SetState(State state, LPARAM lParam) {
    // Anything but 0 switches the state on. The state's number is the index, so m_bStates needs
    // one entry per enumerator: UnitLabels uses index 3, the last of four.
    m_bStates[static_cast<int>(state)] = lParam != 0;
    return Effect::StateChanged;
}

// A current image is open too, so one that was never reported open joins
// the list rather than standing outside it.
CDockPadModel::Effect CDockPadModel::OnImageText(const std::string& bytes) {
    toolbar::ImageText text;
    if (!toolbar::DecodeText(bytes, text))
        return Effect::None;
    switch (text.kind) {
        case toolbar::ImageText::Kind::NoImage:
            m_images.clear();
            m_strCurrent.Empty();
            break;
        case toolbar::ImageText::Kind::Opened:
            // A path already in the set is not added twice, and the current image stays as it was.
            m_images.insert(text.path);
            break;
        case toolbar::ImageText::Kind::Current:
            m_images.insert(text.path);
            m_strCurrent = text.path;
            break;
        case toolbar::ImageText::Kind::Closed:
            m_images.erase(text.path);
            // Closing another image keeps the current one; closing the current one leaves none
            // until the panel names the next.
            if (m_strCurrent == text.path)
                m_strCurrent.Empty();
            break;
    }
    return Effect::ImagesChanged;
}

// ---- to the panel ---------------------------------------------------------------------

bool CDockPadModel::Clicked(int controlId, Command& command) const {
    const Button* button = ButtonOf(controlId);
    if (!button)
        return false;
    command = Command{button->command, 0};
    return true;
}

bool CDockPadModel::Picked(int position, Command& command) const {
    // With three images, 0 to 2 pass; 3 is refused, and so is the -1 a list gives when nothing is
    // selected.
    if (position < 0 || position >= static_cast<int>(m_images.size()))
        return false;
    // Only the position travels, not the path, so the panel must count its images in the same
    // order.
    command = Command{toolbar::SelectImageWParam(), position};
    return true;
}

CDockPadModel::Command CDockPadModel::Closed() const {
    return Command{toolbar::kClosed, 0};
}

// ---- what the window shows --------------------------------------------------------------

bool CDockPadModel::IsOn(State state) const {
    return m_bStates[static_cast<int>(state)];
}

std::vector<CString> CDockPadModel::Images() const {
    // Copied in set order, so an index here is the position that Picked() and CurrentPosition()
    // use.
    return std::vector<CString>(m_images.begin(), m_images.end());
}

int CDockPadModel::CurrentPosition() const {
    const auto it = m_images.find(m_strCurrent);
    // Counts the entries before the current image: the third of five gives 2.
    return it == m_images.end() ? -1 : static_cast<int>(std::distance(m_images.begin(), it));
}
