// The number rules of the dialogs' data exchange, apart from any window.

#include <charconv>
#include <cmath>
#include <string>

#include "platform/DDX.h"

namespace {

// The text without blanks around it; false when that leaves nothing.
bool Trimmed(const CString& text, std::string& out) {
    CString t = text;
    t.Trim(" \t\r\n");
    out = t.str();
    return !out.empty();
}

}  // namespace

bool ParseDialogInt(const CString& text, int& value) {
    std::string s;
    if (!Trimmed(text, s)) {
        return false;
    }
    // One sign at most: "+-5" is not a number.
    const char* first = s.c_str() + (s[0] == '+' && s.size() > 1 && s[1] != '-' ? 1 : 0);
    const char* last = s.c_str() + s.size();
    int parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || end != last || first == last) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseDialogDouble(const CString& text, double& value) {
    std::string s;
    if (!Trimmed(text, s)) {
        return false;
    }
    // One sign at most: "+-5" is not a number.
    const char* first = s.c_str() + (s[0] == '+' && s.size() > 1 && s[1] != '-' ? 1 : 0);
    const char* last = s.c_str() + s.size();
    double parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    // "inf" and "nan" parse, but no range check could refuse them.
    if (ec != std::errc() || end != last || first == last || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}
