#pragma once
// The image texts of the tool-bar link: one character and an image's table
// key (its full path), no terminator. The open-image table, the image
// windows and the link itself all build them here.

#include "platform/String.h"

namespace toolbar_text {

// The image is open.
inline CString Opened(const CString& path) {
    return "1" + path;
}
// The image is current.
inline CString Current(const CString& path) {
    return "2" + path;
}
// The image was closed while others remain.
inline CString Closed(const CString& path) {
    return "0" + path;
}
// The last image was closed.
inline CString NoImage() {
    return "00";
}

}  // namespace toolbar_text
