// The projects opened or saved last: remembered after each open and save,
// offered in the submenu "最近使ったプロジェクト" of the panel's file menu
// and of the notification area's menu, and opened from there.

#include <unistd.h>

#include <climits>

#include <ctime>

#include "MensoraConfig.h"
#include "panel/ControlPanelDlg.h"
#include "platform/FileSystem.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/RecentlyUsed.h"
#include "res/Resource.h"
#include "res/Texts.h"

namespace {

// A project named relative to the working folder, as on a command line, is
// remembered by its absolute path.
CString AbsolutePath(const CString& path) {
    if (path.IsEmpty() || path.GetAt(0) == '/')
        return path;
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? CString(folder) + "/" + path : path;
}

// "&1 plan.cld (/home/u/projects)": the number to choose it by, the name, and
// the folder that tells two projects of one name apart. An "&" of the path
// is shown as itself.
CString EntryText(size_t index, const CString& path) {
    CString shown = path;
    shown.Replace("&", "&&");
    const int slash = shown.ReverseFind('/');
    const CString name = shown.Mid(slash + 1);
    const CString folder = slash <= 0 ? CString("/") : shown.Left(slash);
    const CString number = index < 9 ? CString::Formatted("&%zu", index + 1) : CString("1&0");
    return number + " " + name + " (" + folder + ")";
}

// The submenu in one of the popups of menu, found by its caption, so that
// items others add to those popups do not move it out of reach.
CMenu* FindRecentPopup(CMenu* menu) {
    if (!menu)
        return nullptr;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CMenu* popup = menu->GetSubMenu(i);
        if (!popup)
            continue;
        for (int j = 0; j < popup->GetMenuItemCount(); ++j) {
            CString text;
            CMenu* inner = popup->GetSubMenu(j);
            if (inner && popup->GetMenuString(j, text, MF_BYPOSITION) > 0 &&
                text == res::kRecentProjectsMenu)
                return inner;
        }
    }
    return nullptr;
}

void FillRecentPopup(CMenu* popup, const std::vector<CString>& entries) {
    if (!popup)
        return;
    while (popup->GetMenuItemCount() > 0)
        popup->DeleteMenu(0, MF_BYPOSITION);
    if (entries.empty()) {
        popup->AppendMenu(MF_STRING | MF_GRAYED, res::ID_RECENT_PROJECT_NONE,
                          res::kNoRecentProjects);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        popup->AppendMenu(MF_STRING, res::ID_RECENT_PROJECT_FIRST + i, EntryText(i, entries[i]));
}

}  // namespace

void CControlPanelDlg::SetRecentProjectsFile(const CString& file) {
    m_recentProjects = CRecentProjects(file);
    m_recentProjects.Load();
    if (GetSafeHwnd())
        RebuildRecentMenus();
}

void CControlPanelDlg::MapRecentProjectCommands() {
    MapCommandRange(res::ID_RECENT_PROJECT_FIRST, res::ID_RECENT_PROJECT_LAST,
                    [this](UINT id) { OnRecentProject(id - res::ID_RECENT_PROJECT_FIRST); });
}

// Both lists are a convenience: a file that cannot be written costs the
// user nothing but the list of the next run, and a desktop list that cannot
// be merged is left as it is.
void CControlPanelDlg::RememberProject(const CString& path) {
    const CString absolute = AbsolutePath(path);
    if (!m_recentProjects.Add(absolute))
        return;
    m_recentProjects.Save();
    RebuildRecentMenus();
    if (!m_strDesktopRecentList.IsEmpty())
        AddToRecentlyUsed(m_strDesktopRecentList, {absolute, MENSORA_PROJECT_MIME_TYPE},
                          {MENSORA_APP_ID, "'" MENSORA_APP_ID " --open %f'"}, std::time(nullptr));
}

void CControlPanelDlg::RebuildRecentMenus() {
    FillRecentPopup(FindRecentPopup(GetMenu()), m_recentProjects.GetEntries());
    FillRecentPopup(FindRecentPopup(&GetTrayMenu()), m_recentProjects.GetEntries());
    DrawMenuBar();
}

void CControlPanelDlg::OnRecentProject(size_t index) {
    if (index >= m_recentProjects.GetEntries().size())
        return;
    const CString path = m_recentProjects.GetEntries()[index];
    if (IsRegularFile(path)) {
        OpenProjectFile(path);
        return;
    }
    if (AfxMessageBox(CString::Formatted(res::kRemoveMissingRecentProject, path.GetString()),
                      MB_YESNO) != IDYES)
        return;
    m_recentProjects.Remove(path);
    m_recentProjects.Save();
    RebuildRecentMenus();
}
