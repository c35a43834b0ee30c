#pragma once
// How the fake tool-bars of the tests write down what the panel sends them,
// one line a message, so that a test compares whole sequences:
//   "40005 panel"              a command and its value, "panel" for the
//                              panel's window, else the number
//   "text panel 11 1/x/a.tif"  an image text: its sender, cbData, the bytes

#include <string>

#include "platform/CopyData.h"
#include "platform/Handles.h"
#include "platform/Types.h"

namespace toolbartest {

// The environment variable that names the fake program's log file.
constexpr const char kLogVariable[] = "MENSORA_FAKE_TOOLBAR_LOG";

inline std::string ValueRecord(LPARAM value, HWND panel) {
    if (panel && value == reinterpret_cast<LPARAM>(panel))
        return "panel";
    return std::to_string(value);
}

// A notification code other than 0 follows the command after a "/".
inline std::string CommandRecord(WPARAM wParam, LPARAM lParam, HWND panel) {
    std::string record = std::to_string(LOWORD(wParam));
    if (HIWORD(wParam) != 0)
        record += "/" + std::to_string(HIWORD(wParam));
    return record + " " + ValueRecord(lParam, panel);
}

inline std::string TextRecord(WPARAM sender, const COPYDATASTRUCT& data, HWND panel) {
    const std::string bytes(static_cast<const char*>(data.lpData), data.cbData);
    return "text " + ValueRecord(static_cast<LPARAM>(sender), panel) + " " +
           std::to_string(data.cbData) + " " + bytes;
}

}  // namespace toolbartest
