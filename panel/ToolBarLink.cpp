#include "panel/ToolBarLink.h"

#include <utility>

#include "platform/Codec932.h"

namespace toolbar {

bool EncodeText(const CString& text, std::string& bytes) {
    return cp932::Encode(text, bytes);
}

// Each kind is recognised by rebuilding its text from the path, so that the
// texts' letters stand in one place.
bool DecodeText(const std::string& bytes, ImageText& text) {
    const CString decoded = cp932::Decode(bytes);
    if (decoded == toolbar_text::NoImage()) {
        text = ImageText();
        return true;
    }
    const CString path = decoded.Mid(1);
    const std::pair<CString, ImageText::Kind> kinds[] = {
        {toolbar_text::Opened(path), ImageText::Kind::Opened},
        {toolbar_text::Current(path), ImageText::Kind::Current},
        {toolbar_text::Closed(path), ImageText::Kind::Closed},
    };
    for (const auto& kind : kinds) {
        if (!path.IsEmpty() && decoded == kind.first) {
            text.kind = kind.second;
            text.path = path;
            return true;
        }
    }
    return false;
}

}  // namespace toolbar
