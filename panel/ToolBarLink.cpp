#include "panel/ToolBarLink.h"

#include "platform/Codec932.h"

namespace toolbar {

bool EncodeText(const CString& text, std::string& bytes) {
    return cp932::Encode(text, bytes);
}

}  // namespace toolbar
