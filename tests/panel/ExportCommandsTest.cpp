// The panel's exports of the current image: where the menus carry them,
// when they are greyed, and what the commands write through the save dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "tests/panel/PanelFixture.h"
#include "tests/view/PdfReadBack.h"
#include "view/ImageExport.h"

namespace {

using ExportCommandsTest = paneltest::PanelTest;

void Command(CWnd& wnd, UINT id) {
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

std::vector<UINT> ItemIds(const CMenu& menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        ids.push_back(menu.GetMenuItemID(i));
    return ids;
}

constexpr UINT kPopup = static_cast<UINT>(-1);

// Both menus hold the exports after a separator, behind the items they had
// before; the panel's file menu then ends with the recent projects.
TEST_F(ExportCommandsTest, TheMenusHoldTheExportsAfterTheirOwnItems) {
    CMenu panel;
    ASSERT_TRUE(panel.LoadMenu(res::IDR_PANEL_MENU));
    EXPECT_EQ(
        ItemIds(*panel.GetSubMenu(0)),
        (std::vector<UINT>{res::ID_OPEN_PROJECT, res::ID_OPEN_IMAGE, res::ID_SAVE, res::ID_SAVE_AS,
                           res::ID_EXIT, 0, res::ID_EXPORT_PDF, res::ID_EXPORT_PNG, 0, kPopup}));
    CMenu image;
    ASSERT_TRUE(image.LoadMenu(res::IDR_IMAGE_MENU));
    EXPECT_EQ(ItemIds(*image.GetSubMenu(0)),
              (std::vector<UINT>{kPopup, kPopup, kPopup, kPopup, res::ID_EXIT, 0,
                                 res::ID_EXPORT_PDF, res::ID_EXPORT_PNG}));
}

// Greyed in both menus while there is no current image, enabled with one.
TEST_F(ExportCommandsTest, TheExportsAreGreyedWithoutACurrentImage) {
    auto greyed = [&](UINT menuId, UINT id) {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(menuId));
        CMenu* popup = menu.GetSubMenu(0);
        m_panel->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
        return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    for (UINT menu : {res::IDR_PANEL_MENU, res::IDR_IMAGE_MENU}) {
        EXPECT_TRUE(greyed(menu, res::ID_EXPORT_PDF)) << menu;
        EXPECT_TRUE(greyed(menu, res::ID_EXPORT_PNG)) << menu;
    }
    const std::string path = Picture("plan.tif", 200, 100);
    ASSERT_NE(Open(path), nullptr);
    m_panel->SetCurrentImage(path.c_str());
    for (UINT menu : {res::IDR_PANEL_MENU, res::IDR_IMAGE_MENU}) {
        EXPECT_FALSE(greyed(menu, res::ID_EXPORT_PDF)) << menu;
        EXPECT_FALSE(greyed(menu, res::ID_EXPORT_PNG)) << menu;
    }
}

// The save dialog offers the image's name with the export's extension.
TEST_F(ExportCommandsTest, TheCommandsWriteWhatTheSaveDialogNames) {
    const std::string path = Picture("plan.tif", 200, 100, 100);
    ASSERT_NE(Open(path), nullptr);
    m_panel->SetCurrentImage(path.c_str());
    const std::string pdf = m_folder / "plan-export.pdf";
    const std::string png = m_folder / "plan-view.png";
    {
        harness::Script script;
        script.ExpectFileDialog(false, pdf.c_str());
        script.ExpectFileDialog(false, png.c_str());
        Command(*m_panel, res::ID_EXPORT_PDF);
        Command(*m_panel, res::ID_EXPORT_PNG);
        ASSERT_EQ(script.FileDialogs().size(), 2u);
        EXPECT_EQ(script.FileDialogs()[0].fileName, "plan.pdf");
        EXPECT_EQ(script.FileDialogs()[0].defaultExt, "pdf");
        EXPECT_EQ(script.FileDialogs()[1].fileName, "plan.png");
    }
    EXPECT_EQ(pdftest::PageSize(pdf, 1), "144 x 72 pts");
    EXPECT_EQ(pdftest::PageCount(pdf), 2);
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(ExportCommandsTest, AFileThatCannotBeWrittenIsReported) {
    const std::string path = Picture("plan.tif", 200, 100);
    ASSERT_NE(Open(path), nullptr);
    m_panel->SetCurrentImage(path.c_str());
    const std::string pdf = m_folder / "missing/plan.pdf";
    const std::string png = m_folder / "missing/plan.png";
    harness::Script script;
    script.ExpectFileDialog(false, pdf.c_str());
    script.ExpectMessageBox((std::string(kPdfExportFailed) + "\n" + pdf).c_str());
    script.ExpectFileDialog(false, png.c_str());
    script.ExpectMessageBox((std::string(kPngExportFailed) + "\n" + png).c_str());
    Command(*m_panel, res::ID_EXPORT_PDF);
    Command(*m_panel, res::ID_EXPORT_PNG);
}

// Without a current image the commands ask nothing and write nothing.
TEST_F(ExportCommandsTest, WithoutACurrentImageTheCommandsDoNothing) {
    harness::Script script;  // fails on any dialog
    Command(*m_panel, res::ID_EXPORT_PDF);
    Command(*m_panel, res::ID_EXPORT_PNG);
}

}  // namespace
