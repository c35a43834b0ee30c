#pragma once
// The tool-bar link's protocol in plain C++: the caption by which the
// tool-bar program's window is found, the commands in both directions and the
// image texts (model/ToolBarText.h) as CP932 bytes. The panel speaks it, and
// so does the tool-bar program; the platform layer only carries the bytes.

#include <string>

#include "model/ToolBarText.h"
#include "platform/String.h"
#include "platform/Types.h"

namespace toolbar {

// The tool-bar program's window has this caption.
constexpr const char kCaption[] = "ツールバー";
// The tool-bar program's file, in the viewer's own folder.
constexpr const char kProgramName[] = "dockpad";

// From the panel to the tool-bar program (WM_COMMAND; lParam as noted).
constexpr UINT kConnect = 40005;      // lParam: the panel's window
constexpr UINT kClose = 40006;        // lParam: the panel's window
constexpr UINT kPanelMoved = 40007;   // lParam: the panel's window
constexpr UINT kMeasureMode = 40009;  // lParam: 1 on, 0 off
constexpr UINT kGridShown = 40015;    // lParam: 1 shown, 0 hidden
constexpr UINT kRulersShown = 40016;  // lParam: 1 shown, 0 hidden
constexpr UINT kUnitLabels = 40018;   // lParam: 1 shown, 0 hidden

// From the tool-bar program to the panel (WM_COMMAND, lParam 0 unless noted).
constexpr UINT kOpenProject = 40000;
constexpr UINT kOpenImage = 40001;
constexpr UINT kWriteComment = 40002;
constexpr UINT kSave = 40003;
constexpr UINT kSaveAs = 40004;
constexpr UINT kToggleMeasureMode = 40008;
constexpr UINT kSelectImage = 40010;  // lParam: the image's position in key order
constexpr UINT kSelectImageCode = 9;  // the notification code that comes with kSelectImage
constexpr UINT kToggleGrid = 40012;
constexpr UINT kToggleRulers = 40013;
constexpr UINT kToggleUnitLabels = 40014;
constexpr UINT kClosed = 40017;
constexpr UINT kExit = 40019;

// A second instance asks the running panel to come forward.
constexpr UINT kActivateRequest = 45000;

// The wParam of kSelectImage, which carries its notification code.
constexpr WPARAM SelectImageWParam() {
    return MAKEWPARAM(static_cast<WORD>(kSelectImage), static_cast<WORD>(kSelectImageCode));
}

// The bytes of an image text as they travel (CP932, no terminator); false
// when the text cannot be carried.
bool EncodeText(const CString& text, std::string& bytes);

// An image text as it arrives (model/ToolBarText.h).
struct ImageText {
    enum class Kind { Opened, Current, Closed, NoImage };
    Kind kind = Kind::NoImage;
    CString path;  // the image's table key; empty with NoImage
};
// False for bytes that are no image text: empty, an unknown first
// character, or no path after it.
bool DecodeText(const std::string& bytes, ImageText& text);

}  // namespace toolbar
