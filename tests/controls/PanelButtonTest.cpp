// The panel's picture buttons: the picture centred on the face and cropped
// equally when larger, the pressed offset and the sunken edge, greying, the
// 3-D colours, the focus rectangle, the toggle button's own look and text,
// and the button's text as its tip.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/PanelButton.h"
#include "controls/PanelToggleButton.h"
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/DDX.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/ToolTipCtrl.h"
#include "platform/WindowStyles.h"
#include "tests/support/Harness.h"

namespace {

constexpr UINT kTemplate = 9100;
constexpr int kPlainId = 2001;
constexpr int kToggleId = 2002;
constexpr UINT kSmall = 9101;  // 6 x 4: red corner, light grey inside
constexpr UINT kLarge = 9102;  // 80 x 60: red left half, blue right half
constexpr UINT kOther = 9103;  // 6 x 4, all blue

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// XPM is C: the pictures are plain arrays.
const char* const kSmallXpm[] = {"6 4 3 1", "r c #FF0000", "b c #0000FF", "g c #C0C0C0",
                                 "rbbbbb",  "bggggb",      "bggggb",      "bbbbbb"};
const char* const kOtherXpm[] = {"6 4 1 1", "b c #0000FF", "bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"};

const char* const* LargeXpm() {
    static std::vector<std::string> rows;
    static std::vector<const char*> lines;
    if (lines.empty()) {
        rows.push_back("80 60 2 1");
        rows.push_back("r c #FF0000");
        rows.push_back("b c #0000FF");
        for (int y = 0; y < 60; ++y)
            rows.push_back(std::string(40, 'r') + std::string(40, 'b'));
        for (const std::string& row : rows)
            lines.push_back(row.c_str());
    }
    return lines.data();
}

void RegisterTestResources() {
    static DialogTemplate dialog = [] {
        DialogTemplate t;
        t.id = kTemplate;
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        t.cx = 120;
        t.cy = 60;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
        t.items = {{kPlainId, ControlKind::Button, "画像ロード", 7, 7, 43, 31, button},
                   {kToggleId, ControlKind::Button, "計測", 56, 7, 43, 31, button}};
        return t;
    }();
    ResourceTables tables;
    tables.dialogTemplates = {&dialog};
    tables.pictures = {{kSmall, {kSmallXpm}}, {kLarge, {LargeXpm()}}, {kOther, {kOtherXpm}}};
    RegisterResources(tables);
}

class CButtonDialog : public CDialog {
public:
    CButtonDialog() : CDialog(kTemplate) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kPlainId, m_plain);
        DDX_Control(pDX, kToggleId, m_toggle);
    }
    CPanelButton m_plain;
    CPanelToggleButton m_toggle;
};

// A button drawn into a frame of its own: 50 x 40 pixels, face 46 x 36.
class Drawing {
public:
    Drawing(CPanelButton& button, UINT state) {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, kW, kH);
        m_dc.SelectObject(&m_bitmap);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(button.GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = button.GetSafeHwnd();
        dis.hDC = m_dc.GetSafeHdc();
        dis.rcItem = RECT{0, 0, kW, kH};
        button.DrawItem(&dis);
    }
    COLORREF At(int x, int y) { return harness::FramePixel(m_dc, x, y); }
    static constexpr int kW = 50, kH = 40;

private:
    CDC m_dc;
    CBitmap m_bitmap;
};

int Brightness(COLORREF c) {
    return GetRValue(c) + GetGValue(c) + GetBValue(c);
}

class PanelButtonTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestResources();
        ASSERT_TRUE(m_dialog.Create(kTemplate));
        m_dialog.ShowWindow(SW_SHOW);
    }
    CButtonDialog m_dialog;
};

// The small picture's corner lands at the centre of the face: 1 + (46 - 6) / 2
// from the item's left plus one border, 1 + (36 - 4) / 2 from its top plus one.
TEST_F(PanelButtonTest, ThePictureSitsCentredAndMovesOneBorderWhilePressed) {
    m_dialog.m_plain.SetBitmaps(kSmall, 0, 0);
    Drawing normal(m_dialog.m_plain, 0);
    EXPECT_EQ(normal.At(22, 18), kRed);
    EXPECT_EQ(normal.At(23, 18), kBlue);
    EXPECT_EQ(normal.At(23, 19), GetSysColor(COLOR_BTNFACE)) << "light grey is the button face";
    EXPECT_EQ(normal.At(21, 18), GetSysColor(COLOR_BTNFACE));
    Drawing pressed(m_dialog.m_plain, ODS_SELECTED);
    EXPECT_EQ(pressed.At(23, 19), kRed);
    EXPECT_EQ(pressed.At(22, 18), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(Brightness(normal.At(0, 0)), Brightness(pressed.At(0, 0)))
        << "raised edge, then sunken";
}

TEST_F(PanelButtonTest, EachStateShowsItsPictureAndOnlyAMissingDisabledOneIsGreyed) {
    struct Case {
        UINT pressed, disabled, state;
        COLORREF corner;  // the pixel where the picture's corner lands
        COLORREF next;    // the one right of it
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const Case cases[] = {
        {kOther, 0, ODS_SELECTED, kBlue, kBlue},  // the pressed picture
        {0, 0, ODS_SELECTED, kRed, kBlue},        // none: the normal one
        {0, kOther, ODS_DISABLED, kBlue, kBlue},  // the disabled picture
        {0, kSmall, ODS_DISABLED, kRed, kBlue},   // the panel's way: the normal one, as it is
        {0, 0, ODS_DISABLED, face, kBlue},        // none: the normal one, greyed
        {0, 0, ODS_GRAYED, face, kBlue},
    };
    for (const Case& c : cases) {
        m_dialog.m_plain.SetBitmaps(kSmall, c.pressed, c.disabled);
        Drawing drawing(m_dialog.m_plain, c.state);
        const int offset = (c.state & ODS_SELECTED) ? 1 : 0;
        EXPECT_EQ(drawing.At(22 + offset, 18 + offset), c.corner) << c.pressed << "/" << c.disabled;
        EXPECT_EQ(drawing.At(23 + offset, 18 + offset), c.next) << c.pressed << "/" << c.disabled;
    }
}

// (80 - 46) / 2 = 17 columns go on the left, as many on the right; the
// picture never covers the edge or the face's last border.
TEST_F(PanelButtonTest, APictureLargerThanTheFaceIsCroppedEquallyAndKeepsOffTheEdge) {
    m_dialog.m_plain.SetBitmaps(kLarge, 0, 0);
    Drawing drawing(m_dialog.m_plain, 0);
    EXPECT_EQ(drawing.At(3, 20), kRed);
    EXPECT_EQ(drawing.At(25, 20), kRed) << "the picture's column 39";
    EXPECT_EQ(drawing.At(26, 20), kBlue) << "the picture's column 40";
    EXPECT_EQ(drawing.At(45, 20), kBlue);
    EXPECT_EQ(drawing.At(46, 20), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(drawing.At(49, 20), kBlue);
    EXPECT_NE(drawing.At(20, 39), kRed);
    EXPECT_NE(drawing.At(2, 2), kRed);
}

TEST_F(PanelButtonTest, TheFocusRectangleFramesThePicture) {
    m_dialog.m_plain.SetBitmaps(kSmall, 0, 0);
    Drawing plain(m_dialog.m_plain, 0);
    Drawing focused(m_dialog.m_plain, ODS_FOCUS);
    int changed = 0;
    for (int x = 21; x < 29; ++x)  // the rectangle's top row, from (a, b)
        changed += plain.At(x, 17) != focused.At(x, 17) ? 1 : 0;
    EXPECT_GT(changed, 0);
    EXPECT_EQ(plain.At(10, 10), focused.At(10, 10));
}

TEST_F(PanelButtonTest, TheToggleShowsItsOwnLookAndItsTextGreyWhenDisabled) {
    CPanelToggleButton& toggle = m_dialog.m_toggle;
    toggle.SetBitmaps(kSmall, kSmall, kSmall);
    Drawing released(toggle, ODS_SELECTED);  // the mouse does not sink it
    EXPECT_EQ(released.At(22, 18), kRed);
    toggle.SetPushed(true);
    Drawing pushed(toggle, 0);
    EXPECT_EQ(pushed.At(23, 19), kRed);
    EXPECT_GT(Brightness(released.At(0, 0)), Brightness(pushed.At(0, 0)));

    // The text shows around the small picture, black, or grey when disabled.
    auto darkest = [](Drawing& d) {
        const CRect picture(21, 17, 29, 23);
        int dark = 3 * 255;
        for (int y = 3; y < Drawing::kH - 3; ++y)
            for (int x = 3; x < Drawing::kW - 3; ++x)
                if (!picture.PtInRect(CPoint(x, y)))
                    dark = std::min(dark, Brightness(d.At(x, y)));
        return dark;
    };
    toggle.SetPushed(false);
    Drawing enabled(toggle, 0);
    Drawing disabled(toggle, ODS_DISABLED);
    EXPECT_LT(darkest(enabled), 3 * 60);
    EXPECT_GE(darkest(disabled), 3 * 100);
    EXPECT_LT(darkest(disabled), Brightness(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(PanelButtonTest, AClickOnTheToggleInvertsItsLookBeforeTheClickIsReported) {
    bool lookAtClick = false;
    int clicks = 0;
    m_dialog.MapCommand(kToggleId, [&] {
        lookAtClick = m_dialog.m_toggle.IsPushed();
        ++clicks;
    });
    CRect rect;
    m_dialog.m_toggle.GetClientRect(rect);
    harness::Click(m_dialog.m_toggle.GetSafeHwnd(), CPoint(rect.Width() / 2, rect.Height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(lookAtClick);
    harness::Click(m_dialog.m_toggle.GetSafeHwnd(), CPoint(rect.Width() / 2, rect.Height() / 2));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(m_dialog.m_toggle.IsPushed());
}

TEST_F(PanelButtonTest, EachButtonsTextIsItsTip) {
    CString plain, toggle;
    CToolTipCtrl().GetText(plain, &m_dialog.m_plain);
    CToolTipCtrl().GetText(toggle, &m_dialog.m_toggle);
    EXPECT_EQ(plain, "画像ロード");
    EXPECT_EQ(toggle, "計測");
}

}  // namespace
