// The submenu "最近使ったプロジェクト" of the panel's file menu and of the
// notification area's menu: filled from the projects opened and saved last,
// kept in a file, and the question when a chosen project is gone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel/TrayDialog.h"
#include "persist/ProjectWriter.h"
#include "platform/Menu.h"
#include "res/Texts.h"
#include "tests/panel/PanelFixture.h"

namespace fs = std::filesystem;

namespace {

// The submenu is read back item by item into plain values of id, text and greyed state, so that a
// whole menu can be compared with an expected list in one step. The fixture points the panel at a
// list file in the test's folder and writes small projects for it to open. Opening, saving under a
// new name, choosing an entry and agreeing to a removal each change the list, and the tests then
// compare the panel's menu, the tray's menu or the bytes of the file. The newest project stands
// first, and an entry's command id follows from its place, so the same id can mean another project
// after each change.
struct ShownItem {
    UINT id;
    CString text;
    bool grayed;
    bool operator==(const ShownItem& o) const {
        return id == o.id && text == o.text && grayed == o.grayed;
    }
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of ShownItem.
void PrintTo(const ShownItem& item, std::ostream* os) {
    *os << item.id << " " << item.text.str() << (item.grayed ? " (grayed)" : "");
}

class RecentProjectsMenuTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        // The base makes m_panel, so it runs before the list file is set.
        PanelTest::SetUp();
        m_panel->SetRecentProjectsFile(RecentFile().c_str());
    }

    // The folders above the file are not made here. A test that writes the file itself has to
    // create them first; otherwise the panel does so when it writes the list.
    std::string RecentFile() const { return m_folder / "state/Mensora Viewer/recent-projects"; }

    // A project of a picture of its own name, in folder.
    std::string MakeProject(const std::string& folder, const std::string& name) {
        fs::create_directories(m_folder.Path() / folder);
        const std::string image = Picture(folder + "/" + name + ".tif", 30, 20);
        const std::string project = m_folder / (folder + "/" + name + ".cld");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a string. The set and the comment stay empty, as the menu needs only a project that
        // opens.
        EXPECT_TRUE(CProjectWriter().Write(project.c_str(), image.c_str(), CMeasurementSet(), "",
                                           {}));
        return project;
    }

    // The items of the submenu that popup position `pos` of menu holds.
    static std::vector<ShownItem> Items(CMenu* menu, int popupPos, int itemPos) {
        std::vector<ShownItem> items;
        CMenu* popup = menu ? menu->GetSubMenu(popupPos) : nullptr;
        CMenu* recent = popup ? popup->GetSubMenu(itemPos) : nullptr;
        // A missing submenu gives no items at all, which differs from an empty list with its one
        // greyed item, so the two cannot be confused in a comparison.
        if (!recent)
            return items;
        for (int i = 0; i < recent->GetMenuItemCount(); ++i) {
            ShownItem item;
            item.id = recent->GetMenuItemID(i);
            // Without MF_BYPOSITION the index would be taken for a command id.
            recent->GetMenuString(i, item.text, MF_BYPOSITION);
            item.grayed = (recent->GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) != 0;
            items.push_back(item);
        }
        return items;
    }
    // ファイル(&F) ends with a separator and the submenu, after its own five
    // items and the exports' group.
    static constexpr int kPanelRecentPos = 9;
    std::vector<ShownItem> PanelItems() { return Items(m_panel->GetMenu(), 0, kPanelRecentPos); }
    // The tray menu: its four items, a separator and the submenu.
    std::vector<ShownItem> TrayItems() { return Items(&m_panel->GetTrayMenu(), 0, 5); }

    // n counts from 1, while the ids count from ID_RECENT_PROJECT_FIRST, hence n - 1. Entry(1,
    // "/x/jobs/a.cld") has the first id and the text "&1 a.cld (/x/jobs)". An ampersand in the
    // name is not doubled here, so such a project needs its text written out.
    static ShownItem Entry(int n, const std::string& project) {
        const fs::path p(project);
        // The ampersand marks the access key. Ten has two digits, so its key is the 0: "1&0".
        const std::string number = n < 10 ? "&" + std::to_string(n) : "1&0";
        return {res::ID_RECENT_PROJECT_FIRST + n - 1,
                (number + " " + p.filename().string() + " (" + p.parent_path().string() + ")")
                    .c_str(),
                false};
    }
};

TEST_F(RecentProjectsMenuTest, TheMenusOwnItemsKeepTheirPlacesAndTheSubmenuFollows) {
    CMenu* file = m_panel->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    const std::vector<UINT> ids = {res::ID_OPEN_PROJECT, res::ID_OPEN_IMAGE, res::ID_SAVE,
                                   res::ID_SAVE_AS, res::ID_EXIT};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(file->GetMenuItemID(static_cast<int>(i)), ids[i]) << i;
    EXPECT_EQ(file->GetMenuItemID(kPanelRecentPos - 1), 0u) << "a separator";
    CString caption;
    file->GetMenuString(kPanelRecentPos, caption, MF_BYPOSITION);
    EXPECT_EQ(caption, "最近使ったプロジェクト");
    CMenu* tray = m_panel->GetTrayMenu().GetSubMenu(0);
    // Positions 0 and 3 are the first and last of the tray menu's own four items; the submenu's
    // caption is read at 5, behind the separator.
    EXPECT_EQ(tray->GetMenuItemID(0), res::ID_OPEN_PROJECT);
    EXPECT_EQ(tray->GetMenuItemID(3), res::ID_TRAY_EXIT);
    tray->GetMenuString(5, caption, MF_BYPOSITION);
    EXPECT_EQ(caption, "最近使ったプロジェクト");
}

TEST_F(RecentProjectsMenuTest, AnEmptyListShowsOneGreyedItem) {
    const std::vector<ShownItem> none = {{res::ID_RECENT_PROJECT_NONE, "（なし）", true}};
    EXPECT_EQ(PanelItems(), none);
    EXPECT_EQ(TrayItems(), none);
}

TEST_F(RecentProjectsMenuTest, OpenedAndSavedProjectsComeFirstInBothMenusAndTheFile) {
    const std::string a = MakeProject("jobs", "a");
    const std::string b = MakeProject("jobs/old", "b");
    ASSERT_TRUE(m_panel->OpenProjectFile(a.c_str()));
    ASSERT_TRUE(m_panel->OpenProjectFile(b.c_str()));
    EXPECT_EQ(PanelItems(), (std::vector<ShownItem>{Entry(1, b), Entry(2, a)}));
    EXPECT_EQ(TrayItems(), PanelItems());

    // Saved under a new name, the project of the current image (b's) comes first.
    const std::string saved = m_folder / "jobs/b & c.cld";
    harness::Script script;
    script.ExpectFileDialog(false, saved.c_str());
    m_panel->SendMessage(WM_COMMAND, res::ID_SAVE_AS, 0);
    EXPECT_TRUE(script.Done());
    // A single ampersand in a menu text would mark an access key, so the one in the file name "b &
    // c.cld" appears doubled. The division binds tighter than the additions, so the folder's path
    // is joined before the brackets are put round it.
    EXPECT_EQ(PanelItems()[0].text, ("&1 b && c.cld (" + m_folder / "jobs" + ")").c_str());
    // The file holds the bare paths, one to a line and newest first, without the menu's doubled
    // ampersand. The project b keeps its own entry, since the save made a new file.
    EXPECT_EQ(ReadBytes(RecentFile()), saved + "\n" + b + "\n" + a + "\n");
}

TEST_F(RecentProjectsMenuTest, TenAtMostNumberedOneToTen) {
    std::vector<std::string> projects;
    // Eleven projects, p0 to p10, for ten places: p10 ends up first, p1 tenth, and p0 drops out.
    for (int i = 0; i < 11; ++i) {
        projects.push_back(MakeProject("p", "p" + std::to_string(i)));
        ASSERT_TRUE(m_panel->OpenProjectFile(projects.back().c_str()));
    }
    const std::vector<ShownItem> items = PanelItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), Entry(1, projects[10]));
    EXPECT_EQ(items.back(), Entry(10, projects[1]));
}

TEST_F(RecentProjectsMenuTest, ChoosingAnEntryOpensItFromEitherMenu) {
    const std::string a = MakeProject("jobs", "a");
    const std::string b = MakeProject("jobs", "b");
    ASSERT_TRUE(m_panel->OpenProjectFile(a.c_str()));
    ASSERT_TRUE(m_panel->OpenProjectFile(b.c_str()));
    // Closed first, so that finding its record again proves that the command opened it.
    ASSERT_TRUE(Table().CloseImage((m_folder / "jobs/a.tif").c_str()));
    // b was opened last, so the list is b, a and the second id means a. Opening a moves it to the
    // front, which makes the same id mean b in the tray's menu below.
    m_panel->SendMessage(WM_COMMAND, res::ID_RECENT_PROJECT_FIRST + 1, 0);  // a, from the panel
    EXPECT_NE(Table().GetRecord((m_folder / "jobs/a.tif").c_str()), nullptr);
    EXPECT_EQ(PanelItems()[0], Entry(1, a));

    ASSERT_TRUE(Table().CloseImage((m_folder / "jobs/b.tif").c_str()));
    harness::Script script;
    script.ExpectPopupMenu(res::ID_RECENT_PROJECT_FIRST + 1);  // b, from the tray
    m_panel->SendMessage(CTrayDialog::kTrayCallback, 1, WM_RBUTTONDOWN);
    EXPECT_TRUE(script.Done());
    // The record is waited for, as the tray's choice need not have been carried out when
    // SendMessage returns.
    EXPECT_TRUE(harness::WaitUntil(
        [&] { return Table().GetRecord((m_folder / "jobs/b.tif").c_str()) != nullptr; }));
}

TEST_F(RecentProjectsMenuTest, AProjectThatIsGoneIsOfferedForRemoval) {
    const std::string a = MakeProject("jobs", "a");
    const std::string b = MakeProject("jobs", "b");
    ASSERT_TRUE(m_panel->OpenProjectFile(a.c_str()));
    ASSERT_TRUE(m_panel->OpenProjectFile(b.c_str()));
    // Only the project file goes; its image stays on disk and open in the table.
    fs::remove(a);
    const CString question = CString("プロジェクトファイルが見つかりません。\n") + a.c_str() +
                             "\n最近使ったプロジェクトの一覧から削除しますか？";
    harness::Script script;
    script.ExpectMessageBox(question, IDNO);
    m_panel->SendMessage(WM_COMMAND, res::ID_RECENT_PROJECT_FIRST + 1, 0);
    EXPECT_EQ(PanelItems().size(), 2u) << "No keeps it";
    script.ExpectMessageBox(question, IDYES);
    // The answer No left the order b, a untouched, so the same id asks about the same project
    // again.
    m_panel->SendMessage(WM_COMMAND, res::ID_RECENT_PROJECT_FIRST + 1, 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(PanelItems(), (std::vector<ShownItem>{Entry(1, b)}));
    EXPECT_EQ(TrayItems(), PanelItems());
    EXPECT_EQ(ReadBytes(RecentFile()), b + "\n");
    // The two are the images of a and b, opened at the start.
    EXPECT_EQ(Table().GetCount(), 2) << "nothing else opened or closed";
}

// The desktop's own list learns of it too, where the program was told of one.
TEST_F(RecentProjectsMenuTest, TheDesktopsListGetsTheProject) {
    const std::string list = m_folder / "data/recently-used.xbel";
    const std::string a = MakeProject("jobs", "a");
    ASSERT_TRUE(m_panel->OpenProjectFile(a.c_str()));
    EXPECT_FALSE(fs::exists(list)) << "no list without being told of one";
    m_panel->SetDesktopRecentList(list.c_str());
    const std::string b = MakeProject("jobs", "b");
    ASSERT_TRUE(m_panel->OpenProjectFile(b.c_str()));
    const std::string bytes = ReadBytes(list);
    EXPECT_NE(bytes.find("href=\"file://" + b + "\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("type=\"application/x-mensora-project\""), std::string::npos) << bytes;
    // a was opened before the list was set, and setting it does not add earlier projects.
    EXPECT_EQ(bytes.find("/a.cld"), std::string::npos) << bytes;
}

// The list of an earlier run is offered at once.
TEST_F(RecentProjectsMenuTest, TheListOfTheFileIsShownWhenTheFileIsSet) {
    const std::string a = MakeProject("jobs", "a");
    fs::create_directories(fs::path(RecentFile()).parent_path());
    WriteBytes(RecentFile(), a + "\n");
    // SetUp has already set this same path, but before the file existed. Setting it again reads
    // the file, and the entry shows without a project having been opened.
    m_panel->SetRecentProjectsFile(RecentFile().c_str());
    EXPECT_EQ(PanelItems(), (std::vector<ShownItem>{Entry(1, a)}));
}

}  // namespace
