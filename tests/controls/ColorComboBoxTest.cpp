// The colour combo box on the measurement settings template: its sixteen
// colours, selection by colour, and the swatches it draws.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controls/ColorComboBox.h"
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/DDX.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/qt/WindowGlue.h"
#include "res/Resource.h"
#include "tests/support/Harness.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOlive = RGB(128, 128, 0);

// The measurement settings template with its line-colour list bound.
class CColorsDlg : public CDialog {
public:
    CColorsDlg() : CDialog(res::IDD_MEASURE_SETTINGS) {}
    // The tests rely on this binding to fill the list: after Create they find its colours there
    // without having called FillColors.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, res::IDC_LINE_COLOR, m_cbColors);
    }
    CColorComboBox m_cbColors;
};

class ColorComboBoxTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a combo box that
    // was never bound.
    void SetUp() override { ASSERT_TRUE(m_dialog.Create(res::IDD_MEASURE_SETTINGS)); }
    CColorComboBox& Combo() { return m_dialog.m_cbColors; }
    CColorsDlg m_dialog;
};

TEST_F(ColorComboBoxTest, FillsTheSixteenColoursOnceInTableOrderAndSelectsBlack) {
    const COLORREF expected[kColorTableSize] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
        RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    ASSERT_EQ(Combo().GetCount(), kColorTableSize);
    for (int i = 0; i < kColorTableSize; ++i) {
        EXPECT_EQ(static_cast<COLORREF>(Combo().GetItemData(i)), expected[i]) << i;
        // Starts as a non-empty text, so that a call which leaves it untouched is noticed.
        CString text = "x";
        Combo().GetLBText(i, text);
        EXPECT_TRUE(text.IsEmpty()) << i;
    }
    EXPECT_EQ(Combo().GetCurSel(), 0);

    Combo().SetCurSel(5);
    // Both calls meet a list that is already full; a second filling by either would double the
    // count.
    Combo().FillColors();
    Combo().PreSubclassWindow();
    EXPECT_EQ(Combo().GetCount(), kColorTableSize) << "attached again, filled once";
}

TEST_F(ColorComboBoxTest, SelectColorKeepsTheSelectionForAColourNotInTheTable) {
    EXPECT_EQ(Combo().SelectColor(kBlue), kColorTableSize);
    EXPECT_EQ(Combo().GetCurSel(), 12);
    // The return value is the same as for blue, which is in the table, so it does not tell whether
    // a colour was found. Only the selection does: it stays at 12, blue's index.
    EXPECT_EQ(Combo().SelectColor(RGB(1, 2, 3)), kColorTableSize);
    EXPECT_EQ(Combo().GetCurSel(), 12);
    EXPECT_EQ(Combo().GetSelectedColor(), kBlue);
}

TEST_F(ColorComboBoxTest, SelectColorEndsOnTheLastItemOfThatColour) {
    // Red now stands at index 9 and at this new item. The search must run on past the first match
    // for the later one to be selected.
    const int extra = Combo().AddString("");
    Combo().SetItemData(extra, kRed);
    Combo().SelectColor(kRed);
    EXPECT_EQ(Combo().GetCurSel(), extra);
}

TEST_F(ColorComboBoxTest, NoSelectionReadsAsBlack) {
    // Red is selected first, so that the 0 read below cannot be left over from the initial
    // selection of black.
    Combo().SelectColor(kRed);
    ASSERT_EQ(Combo().GetSelectedColor(), kRed);
    Combo().SetCurSel(-1);
    EXPECT_EQ(Combo().GetSelectedColor(), 0u);
}

// The pixel of a memory frame.
COLORREF PixelAt(CDC& dc, int x, int y) {
    return harness::FramePixel(dc, x, y);
}

// Draws one item into a fresh memory bitmap for each case and probes single pixels. The item
// starts at (10, 10) rather than at the origin, which shows the offsets and any painting outside
// it.
TEST_F(ColorComboBoxTest, DrawItemFillsTheBackgroundAndFramesTheSwatch) {
    struct Case {
        const char* what;
        UINT itemId;
        UINT state;
        COLORREF background;
        COLORREF swatch;  // at the swatch's middle; the background when there is none
    } cases[] = {
        {"plain", 3, 0, GetSysColor(COLOR_WINDOW), kOlive},
        {"selected", 3, ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT), kOlive},
        {"disabled", 3, ODS_DISABLED, GetSysColor(COLOR_WINDOW),
         GetSysColor(COLOR_INACTIVECAPTIONTEXT)},
        {"no item", static_cast<UINT>(-1), 0, GetSysColor(COLOR_WINDOW),
         GetSysColor(COLOR_WINDOW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDC dc;
        CBitmap bitmap;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 80, 40));
        CBitmap* previous = dc.SelectObject(&bitmap);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_COMBOBOX;
        item.itemID = c.itemId;
        item.itemState = c.state;
        item.hDC = dc.GetSafeHdc();
        item.rcItem = RECT{10, 10, 60, 30};
        // Item 3 is olive in the table as well, so index and data agree. The case without an item
        // carries this colour too, yet must show only background.
        item.itemData = kOlive;
        Combo().DrawItem(&item);
        // The swatch spans (12, 12) to (50, 28): the item's width on the right.
        EXPECT_EQ(PixelAt(dc, 11, 20), c.background);
        EXPECT_EQ(PixelAt(dc, 30, 20), c.swatch);
        // The width, 60 - 10 = 50, serves as the swatch's right edge. That edge is exclusive, so x
        // = 50 is background again and the frame's last column is 49.
        EXPECT_EQ(PixelAt(dc, 50, 20), c.background);
        // Relies on a new bitmap reading as black: the pixel must still have its initial value.
        EXPECT_EQ(PixelAt(dc, 5, 5), RGB(0, 0, 0)) << "nothing outside the item";
        // The four points are the middles of the frame's sides, at 12 and 49 across and 12 and 27
        // down. The frame is black in the disabled state too.
        if (c.itemId != static_cast<UINT>(-1)) {
            for (POINT edge : {POINT{12, 20}, POINT{49, 20}, POINT{30, 12}, POINT{30, 27}})
                EXPECT_EQ(PixelAt(dc, edge.x, edge.y), RGB(0, 0, 0)) << edge.x << "," << edge.y;
        }
        // The bitmap is destroyed before the device context, being declared after it, so it must
        // be deselected first.
        dc.SelectObject(previous);
    }
}

TEST_F(ColorComboBoxTest, TheClosedBoxShowsTheSelectedSwatch) {
    m_dialog.ShowWindow(SW_SHOWNORMAL);
    Combo().SelectColor(kBlue);
    // Grabs the combo box's own widget, so the colours come from the closed box and not from its
    // drop-down list.
    const QImage face = platform_qt::WidgetOf(Combo().GetSafeHwnd())->grab().toImage();
    int blue = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            blue += face.pixel(x, y) == qRgb(0, 0, 255);
    // A lower bound instead of an exact count, as the size of the box can vary with font and
    // style.
    EXPECT_GT(blue, 50) << "a blue swatch of some size";
}

}  // namespace
