/*
 * Tries each word-starting "-" or "/" from left to right until the text from there to the end of
 * the line matches a switch name.
 */
#include "app/RegistrationSwitch.h"

namespace {

bool StartsSwitch(const std::string& line, size_t i) {
    const bool afterBlank = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
    return afterBlank && (line[i] == '-' || line[i] == '/');
}

}  // namespace

RegistrationSwitch FindRegistrationSwitch(const CString& commandLine) {
    const std::string& line = commandLine.str();
    for (size_t i = 0; i < line.size(); ++i) {
        if (!StartsSwitch(line, i))
            continue;
        // With "/x -RegServer", "x -RegServer" fails and then "RegServer" matches; a trailing
        // blank would prevent it.
        const CString rest = line.substr(i + 1);
        if (rest.CompareNoCase("UnregServer") == 0)
            return RegistrationSwitch::Unregister;
        if (rest.CompareNoCase("RegServer") == 0)
            return RegistrationSwitch::Register;
    }
    return RegistrationSwitch::None;
}
