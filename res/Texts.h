#pragma once
// The fixed texts that more than one part of the program shows.

namespace res {

// The save question follows the image's title directly; it begins with an
// ideographic space.
constexpr const char kSaveQuestion[] = "　距離データへの変更を保存しますか？";

// The about box's item: string 101 in the system menu, and the same item in
// the panel's menu for desktops whose window manager has a system menu of its
// own.
constexpr const char kAboutItem[] = "Mensora Viewer のﾊﾞｰｼﾞｮﾝ情報(&A)...";

// The submenu of the projects opened or saved last, in the panel's file menu
// and the notification area's menu; its item while the list is empty; the
// question when a chosen project is gone (%s: its path).
constexpr const char kRecentProjectsMenu[] = "最近使ったプロジェクト";
constexpr const char kNoRecentProjects[] = "（なし）";
constexpr const char kRemoveMissingRecentProject[] =
    "プロジェクトファイルが見つかりません。\n%s\n最近使ったプロジェクトの一覧から削除しますか？";

// Files dropped on a window or named to open that are neither a project
// nor an image of a kind the program reads; their names follow, a line each.
constexpr const char kUnsupportedFiles[] =
    "次のファイルは開けない種類のため、開きませんでした。\n"
    "開けるのはプロジェクトファイル（.cld）と画像ファイル（.tif .tiff .bmp .jpg .jpeg）です。";

// Calibration, the measurement list and undo: the same items in the image
// windows' context menu and in the panel's menu.
constexpr const char kCalibrateItem[] = "長さで校正...";
constexpr const char kRemoveCalibrationItem[] = "校正を解除";
constexpr const char kMeasurementListItem[] = "計測一覧\tCtrl+L";
constexpr const char kUndoItem[] = "元に戻す\tCtrl+Z";
constexpr const char kRedoItem[] = "やり直し\tCtrl+Y";

}  // namespace res
