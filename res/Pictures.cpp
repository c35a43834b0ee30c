#include "res/Pictures.h"

#include <map>

namespace {
// XPM is C: each file defines one array of strings.
#include "res/AppIcon16.xpm"
#include "res/AppIcon32.xpm"
}  // namespace

namespace res {

const std::multimap<UINT, const char* const*>& PictureTable() {
    static const std::multimap<UINT, const char* const*> table = {
        {IDR_MAINFRAME, app_icon_32_xpm},
        {IDR_MAINFRAME, app_icon_16_xpm},
    };
    return table;
}

std::vector<const char* const*> FindPictures(UINT id) {
    const auto& table = PictureTable();
    std::vector<const char* const*> found;
    auto range = table.equal_range(id);
    for (auto it = range.first; it != range.second; ++it) {
        found.push_back(it->second);
    }
    return found;
}

}  // namespace res
