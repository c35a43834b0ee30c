/*
 * Keeps the viewer's compiled-in pictures in two tables, each built on its first use: XPM images,
 * where several sizes may share an id, and PNG files as raw bytes with a length. FindPictures
 * searches the XPM table alone, so the splash picture's id gives an empty list there.
 */
#include "res/Pictures.h"

#include <map>

namespace {
// XPM is C: each file defines one array of strings.
#include "res/AppIcon16.xpm"
#include "res/AppIcon32.xpm"
#include "res/PanelComment.xpm"
#include "res/PanelLoadImage.xpm"
#include "res/PanelMeasure.xpm"
#include "res/PanelOpenProject.xpm"
#include "res/PanelOptions.xpm"
#include "res/PanelSave.xpm"
}  // namespace

namespace res {

const std::multimap<UINT, const char* const*>& PictureTable() {
    // A multimap keeps equal keys in the order of insertion, so the promise of largest first rests
    // on the 32-pixel icon standing before the 16-pixel one.
    static const std::multimap<UINT, const char* const*> table = {
        {IDR_MAINFRAME, app_icon_32_xpm},
        {IDR_MAINFRAME, app_icon_16_xpm},
        // The panel's buttons: 16 colours on light grey (192, 192, 192).
        {IDB_MEASURE, panel_measure_xpm},
        {IDB_OPEN_PROJECT, panel_open_project_xpm},
        {IDB_SAVE, panel_save_xpm},
        {IDB_LOAD_IMAGE, panel_load_image_xpm},
        {IDB_COMMENT, panel_comment_xpm},
        {IDB_OPTIONS, panel_options_xpm},
    };
    return table;
}

// Generated from the PNG files (res/CMakeLists.txt).
extern const unsigned char kSplashPng[];
// The array is declared without a bound, so sizeof cannot give its length here.
extern const std::size_t kSplashPngSize;

const std::vector<EncodedPicture>& EncodedPictureTable() {
    static const std::vector<EncodedPicture> table = {
        {IDB_SPLASH, kSplashPng, kSplashPngSize},  // 502 x 327, 24 bits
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
