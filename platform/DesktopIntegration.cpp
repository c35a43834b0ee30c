/*
 * Installs or removes a program's desktop files below the data folder and keeps mimeapps.list in
 * step. Both directions go through UpdateDefaults, which edits the list as text, and end in
 * RefreshCaches, whose tools' results are ignored. Install returns early when a check or a file
 * write fails, leaving the defaults and caches untouched, while Remove carries on past failures
 * and reports the first.
 */
#include "platform/DesktopIntegration.h"

#include <utility>

#include "platform/ExternalCommand.h"
#include "platform/FileSystem.h"
#include "platform/MimeAppsList.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    // The lead byte gives the sequence length; 0 marks bytes that cannot start one, such as a
    // stray continuation byte.
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                                                          : lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size())
            return false;
        // Keeps the lead byte's payload bits: for three bytes the mask is 0xFF >> 4 = 0x0F. E3 81
        // 82 starts as 3, becomes 0xC1 and ends as 0x3042.
        unsigned int code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code each length may carry, indexed by length. E0 80 80 decodes to 0, below
        // 0x800, and is rejected as overlong.
        const unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

bool IsDesktopEntry(const CString& path) {
    return path.GetLength() > 8 && path.Right(8) == ".desktop";
}

}  // namespace

CDesktopIntegration::CDesktopIntegration(CString dataHome, CString configHome)
    : m_strDataHome(std::move(dataHome)), m_strConfigHome(std::move(configHome)) {}

COutcome CDesktopIntegration::Install(const DesktopIntegrationFiles& files) const {
    // Every entry is checked before the first write, so that invalid text leaves nothing half
    // installed.
    for (const DesktopDataFile& file : files.files)
        if (IsDesktopEntry(file.path) && !IsValidUtf8(file.bytes))
            return COutcome::Failure(file.path +
                                     " would not be valid UTF-8, as a desktop entry must be");
    for (const DesktopDataFile& file : files.files)
        if (COutcome written = WriteFileAtomically(DataPath(file.path), file.bytes); !written)
            return written;
    COutcome defaults = UpdateDefaults(files, true);
    RefreshCaches();
    return defaults;
}

COutcome CDesktopIntegration::Remove(const DesktopIntegrationFiles& files) const {
    // The defaults go first, so that the list stops naming the desktop entry before its file is
    // removed. A failure here does not keep the files from being removed.
    COutcome result = UpdateDefaults(files, false);
    for (const DesktopDataFile& file : files.files) {
        COutcome removed = RemoveFileIfPresent(DataPath(file.path));
        if (result && !removed)
            result = removed;
    }
    RefreshCaches();
    return result;
}

COutcome CDesktopIntegration::UpdateDefaults(const DesktopIntegrationFiles& files, bool bAdd) const {
    std::string text;
    // A list that cannot be read ends the update here; going on with empty text would overwrite
    // the user's other defaults.
    if (COutcome read = ReadFileIfPresent(MimeAppsListPath(), text); !read)
        return read;
    CMimeAppsList list(text);
    for (const CString& type : files.defaultForTypes)
        bAdd ? list.AddDefault(type, files.desktopId) : list.RemoveDefault(type, files.desktopId);
    // An unchanged list is not written, so a repeated install or removal leaves the file alone.
    if (list.Text() == text)
        return COutcome::Success();
    return WriteFileAtomically(MimeAppsListPath(), list.Text());
}

void CDesktopIntegration::RefreshCaches() const {
    RunInstalledCommand({"update-mime-database", DataPath("mime")});
    RunInstalledCommand({"update-desktop-database", "-q", DataPath("applications")});
    // Only a cache that exists is renewed: a new cache that later installs do
    // not renew would hide their icons.
    const CString theme = DataPath("icons/hicolor");
    if (IsRegularFile(theme + "/icon-theme.cache"))
        RunInstalledCommand({"gtk-update-icon-cache", "-q", "-t", "-f", theme});
}

// Works in two passes whose order matters. The argument a$b becomes "a\$b" in the first and
// "a\\$b" in the second; a single backslash ends up as four.
CString QuoteDesktopExecArgument(const CString& argument) {
    CString quoted = "\"";
    for (char c : argument.str()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The string-value escapes apply before the quoting rules, so each
    // backslash of the quoted form is written twice.
    CString value;
    for (char c : quoted.str()) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}
