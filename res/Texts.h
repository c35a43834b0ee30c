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

// Calibration, the measurement list and undo: the same items in the image
// windows' context menu and in the panel's menu.
constexpr const char kCalibrateItem[] = "長さで校正...";
constexpr const char kRemoveCalibrationItem[] = "校正を解除";
constexpr const char kMeasurementListItem[] = "計測一覧\tCtrl+L";
constexpr const char kUndoItem[] = "元に戻す\tCtrl+Z";
constexpr const char kRedoItem[] = "やり直し\tCtrl+Y";

}  // namespace res
