// The system colours: one fixed light 3-D scheme, so that pictures and tests
// look the same on every desktop theme.

#include <map>

#include "platform/Brush.h"
#include "platform/System.h"
#include "platform/qt/PlatformState.h"

namespace {

const std::map<int, COLORREF>& SysColorTable() {
    // Built on the first call, so a colour can be asked for even while other static objects are
    // being constructed.
    static const std::map<int, COLORREF> table = {
        {COLOR_WINDOW, RGB(255, 255, 255)},           {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 120, 215)},          {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_BTNFACE, RGB(240, 240, 240)},          {COLOR_BTNSHADOW, RGB(160, 160, 160)},
        {COLOR_GRAYTEXT, RGB(109, 109, 109)},         {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_INACTIVECAPTIONTEXT, RGB(67, 78, 84)}, {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(105, 105, 105)},       {COLOR_3DLIGHT, RGB(227, 227, 227)},
    };
    return table;
}

}  // namespace

COLORREF GetSysColor(int nIndex) {
    auto it = SysColorTable().find(nIndex);
    return it == SysColorTable().end() ? RGB(0, 0, 0) : it->second;
}

CBrush* GetSysColorBrush(int nIndex) {
    // The brushes live in the shared platform state and callers get a pointer into it, so they
    // must not delete it.
    auto& brushes = platform_qt::State().sysColorBrushes;
    auto it = brushes.find(nIndex);
    if (it == brushes.end()) {
        // Made once per index and reused later. An unknown index gets a black brush, stored under
        // that index too.
        it = brushes.emplace(nIndex, CBrush(GetSysColor(nIndex))).first;
    }
    return &it->second;
}
