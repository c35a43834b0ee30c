// The tool-bar program's model without a window: the image list in the
// panel's key order with positions, what each message from the panel does,
// and what the buttons and the list send.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dockpad/DockPadModel.h"
#include "panel/ToolBarLink.h"
#include "platform/Codec932.h"

namespace {

using Effect = CDockPadModel::Effect;
using State = CDockPadModel::State;

// The bytes the panel sends for a text.
std::string Bytes(const CString& text) {
    // ASSERT_TRUE can only stand in a function returning void, so a text that cannot be encoded is
    // recorded as a failure here while the test goes on with whatever bytes holds.
    std::string bytes;
    EXPECT_TRUE(toolbar::EncodeText(text, bytes)) << text.str();
    return bytes;
}

// Feeds the texts to one model in the order given and expects ImagesChanged for each. Bytes the
// model must ignore therefore go to OnImageText directly, not through here.
void Tell(CDockPadModel& model, const std::vector<CString>& texts) {
    for (const CString& text : texts)
        EXPECT_EQ(model.OnImageText(Bytes(text)), Effect::ImagesChanged) << text.str();
}

// The image b is opened and made current while it is alone at position 0. Opening a, which sorts
// first, pushes b to position 1, so the current position has to follow the image and not keep its
// old number.
TEST(DockPadModel, KeepsTheImagesInThePanelsKeyOrder) {
    CDockPadModel model;
    Tell(model, {"1/x/b.tif", "2/x/b.tif", "1/x/a.tif"});
    EXPECT_EQ(model.Images(), (std::vector<CString>{"/x/a.tif", "/x/b.tif"}));
    EXPECT_EQ(model.CurrentPosition(), 1);
}

// Half-width katakana is one byte in CP932 (0xB1) and sorts after a kanji
// of the second level (0xE5...); in UTF-8 it is the other way round.
TEST(DockPadModel, OrdersByTheCp932BytesOfThePaths) {
    CDockPadModel model;
    // The texts arrive in the reverse of the expected order, so a list kept in order of arrival
    // fails too. The deciding bytes are 0x61 for the letter a, 0xB1 for the katakana and 0xE5 for
    // the kanji.
    Tell(model, {"1/乕.tif", "1/ｱ.tif", "1/a.tif"});
    EXPECT_EQ(model.Images(), (std::vector<CString>{"/a.tif", "/ｱ.tif", "/乕.tif"}));
}

TEST(DockPadModel, FollowsOpenCurrentCloseAndNone) {
    // Each step gives a text and the whole state expected after it. Making the open c current must
    // not list it twice. Closing a, which stands before the current b, moves b from 1 to 0;
    // closing b itself leaves -1 although c is still open.
    struct Step {
        CString text;
        std::vector<CString> images;
        int current;
    } steps[] = {
        {"1/x/c.tif", {"/x/c.tif"}, -1},
        {"2/x/c.tif", {"/x/c.tif"}, 0},
        {"1/x/a.tif", {"/x/a.tif", "/x/c.tif"}, 1},
        {"2/x/b.tif", {"/x/a.tif", "/x/b.tif", "/x/c.tif"}, 1},  // current counts as open
        {"0/x/a.tif", {"/x/b.tif", "/x/c.tif"}, 0},
        {"0/x/b.tif", {"/x/c.tif"}, -1},
        {"00", {}, -1},
    };
    // One model runs through all the steps, so each expectation builds on the steps before it and
    // their order matters.
    CDockPadModel model;
    for (const Step& step : steps) {
        Tell(model, {step.text});
        EXPECT_EQ(model.Images(), step.images) << step.text.str();
        EXPECT_EQ(model.CurrentPosition(), step.current) << step.text.str();
    }
}

TEST(DockPadModel, IgnoresBytesThatAreNoImageText) {
    CDockPadModel model;
    Tell(model, {"1/x/a.tif"});
    // The rejected forms are an empty text, an open and a current digit without a path, an unknown
    // digit before a good path, and a letter. The image opened beforehand lets the check after the
    // loop show that none of them touched the list.
    for (const std::string& bytes : {std::string(), std::string("1"), std::string("2"), std::string("3/x/a.tif"),
                                     std::string("x")}) {
        EXPECT_EQ(model.OnImageText(bytes), Effect::None) << bytes;
    }
    EXPECT_EQ(model.Images(), std::vector<CString>{"/x/a.tif"});
}

TEST(DockPadModel, ASelectionNamesThePositionInKeyOrder) {
    CDockPadModel model;
    Tell(model, {"1/x/b.tif", "1/x/a.tif"});
    CDockPadModel::Command command;
    // The images came as b, a but are kept as a, b, so position 1 stands for /x/b.tif. The command
    // is packed like a control's notification, with the id in the low word and the code in the
    // high word of wParam; the position travels in lParam.
    ASSERT_TRUE(model.Picked(1, command));
    EXPECT_EQ(LOWORD(command.wParam), toolbar::kSelectImage);
    EXPECT_EQ(HIWORD(command.wParam), toolbar::kSelectImageCode);
    EXPECT_EQ(command.lParam, 1);
    // Two images make 0 and 1 the valid positions, so 2 is the first one past the end. A combo box
    // reports -1 when nothing is selected.
    EXPECT_FALSE(model.Picked(2, command));
    EXPECT_FALSE(model.Picked(-1, command));
}

TEST(DockPadModel, TakesTheStatesThePanelReports) {
    struct Case {
        UINT command;
        State state;
    } cases[] = {{toolbar::kMeasureMode, State::MeasureMode},
                 {toolbar::kGridShown, State::Grid},
                 {toolbar::kRulersShown, State::Rulers},
                 {toolbar::kUnitLabels, State::UnitLabels}};
    for (const Case& c : cases) {
        // A new model for each case, so the loop over all the states proves that this one report
        // switched on its own state and no other.
        CDockPadModel model;
        EXPECT_EQ(model.OnCommand(c.command, 1), Effect::StateChanged);
        for (const Case& other : cases)
            EXPECT_EQ(model.IsOn(other.state), other.state == c.state) << c.command;
        EXPECT_EQ(model.OnCommand(c.command, 0), Effect::StateChanged);
        EXPECT_FALSE(model.IsOn(c.state)) << c.command;
    }
}

TEST(DockPadModel, ConnectRemembersThePanelAndCloseEnds) {
    CDockPadModel model;
    // No window stands behind this handle. The address of a local variable merely gives a non-null
    // value that can be recognised when Panel() returns it.
    int panel = 0;
    const HWND panelWnd = reinterpret_cast<HWND>(&panel);
    EXPECT_EQ(model.OnCommand(toolbar::kPanelMoved, reinterpret_cast<LPARAM>(panelWnd)), Effect::None)
        << "no panel to follow before connect";
    // The same kPanelMoved with the same handle is sent before and after this connect, so the
    // change from None to PanelMoved comes from the connect alone.
    EXPECT_EQ(model.OnCommand(toolbar::kConnect, reinterpret_cast<LPARAM>(panelWnd)), Effect::Connected);
    EXPECT_EQ(model.Panel(), panelWnd);
    EXPECT_EQ(model.OnCommand(toolbar::kPanelMoved, reinterpret_cast<LPARAM>(panelWnd)), Effect::PanelMoved);
    EXPECT_EQ(model.OnCommand(toolbar::kClose, reinterpret_cast<LPARAM>(panelWnd)), Effect::End);
    EXPECT_EQ(model.OnCommand(toolbar::kOpenProject, 0), Effect::None) << "a command it sends, not takes";
}

TEST(DockPadModel, EachButtonSendsItsOwnCommand) {
    const std::vector<UINT> expected = {toolbar::kOpenProject,  toolbar::kOpenImage,  toolbar::kWriteComment,
                                        toolbar::kSave,         toolbar::kSaveAs,     toolbar::kToggleMeasureMode,
                                        toolbar::kToggleGrid,   toolbar::kToggleRulers, toolbar::kToggleUnitLabels,
                                        toolbar::kExit};
    CDockPadModel model;
    std::vector<UINT> sent;
    // Sets drop duplicates, so a size equal to the number of commands proves that no two buttons
    // share a picture or a tooltip. The commands go into a vector instead, because their order is
    // checked as well.
    std::set<UINT> pictures;
    std::set<std::string> tips;
    for (const CDockPadModel::Button& button : CDockPadModel::Buttons()) {
        CDockPadModel::Command command;
        // An assertion that stops the test, because command is read right after it and holds a
        // result only when the click was accepted.
        ASSERT_TRUE(model.Clicked(button.controlId, command));
        EXPECT_EQ(command.lParam, 0);
        sent.push_back(static_cast<UINT>(command.wParam));
        pictures.insert(button.pictureId);
        tips.insert(button.toolTip);
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(pictures.size(), expected.size()) << "a picture each";
    EXPECT_EQ(tips.size(), expected.size()) << "a tooltip each";
    CDockPadModel::Command command;
    EXPECT_FALSE(model.Clicked(-1, command));
    EXPECT_EQ(model.Closed().wParam, toolbar::kClosed);
}

TEST(DockPadModel, TheStateButtonsAreTheToggles) {
    std::vector<UINT> toggles;
    // Collected in table order, so the test fails when a toggle lacks hasState, when a plain
    // button has it, or when the toggles change places.
    for (const CDockPadModel::Button& button : CDockPadModel::Buttons()) {
        if (button.hasState)
            toggles.push_back(button.command);
    }
    EXPECT_EQ(toggles, (std::vector<UINT>{toolbar::kToggleMeasureMode, toolbar::kToggleGrid,
                                          toolbar::kToggleRulers, toolbar::kToggleUnitLabels}));
}

// ---- the image texts both sides speak -------------------------------------------------------

TEST(ToolBarText, DecodesWhatThePanelEncodes) {
    // A slash and 299 letters make a path of 300 bytes. With the kind digit in front the encoded
    // text has 301, which the last check of this test confirms; a terminating null is not part of
    // it.
    const std::string path300 = "/" + std::string(299, 'p');
    struct Case {
        CString text;
        toolbar::ImageText::Kind kind;
        CString path;
    } cases[] = {
        {"1/x/a.tif", toolbar::ImageText::Kind::Opened, "/x/a.tif"},
        {"2/画像/b.tif", toolbar::ImageText::Kind::Current, "/画像/b.tif"},
        {"0/x/a.tif", toolbar::ImageText::Kind::Closed, "/x/a.tif"},
        {"00", toolbar::ImageText::Kind::NoImage, ""},
        {CString("1") + path300.c_str(), toolbar::ImageText::Kind::Opened, path300.c_str()},
    };
    for (const Case& c : cases) {
        // A fresh result for each case, so the empty path expected for "00" cannot be confused
        // with a path left by the case before.
        toolbar::ImageText decoded;
        ASSERT_TRUE(toolbar::DecodeText(Bytes(c.text), decoded)) << c.text.str();
        EXPECT_EQ(decoded.kind, c.kind) << c.text.str();
        EXPECT_EQ(decoded.path, c.path) << c.text.str();
    }
    EXPECT_EQ(Bytes(CString("1") + path300.c_str()).size(), 301u);
}

}  // namespace
