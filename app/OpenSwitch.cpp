/*
 * Splits the arguments in one pass at the first "--open", which itself lands in neither list; a
 * later one counts as a file name.
 */
#include "app/OpenSwitch.h"

namespace {

constexpr const char kOpen[] = "--open";

// "a.tif" in "/home/me" gives "/home/me/a.tif", in "/" just "/a.tif"; an unknown folder leaves it
// relative.
CString Absolute(const CString& path, const CString& workingFolder) {
    if (path.IsEmpty() || path.GetAt(0) == '/' || workingFolder.IsEmpty())
        return path;
    const bool endsWithSlash = workingFolder.GetAt(workingFolder.GetLength() - 1) == '/';
    return workingFolder + (endsWithSlash ? "" : "/") + path;
}

}  // namespace

OpenSwitch SplitOpenSwitch(const std::vector<CString>& args, const CString& workingFolder) {
    OpenSwitch split;
    for (const CString& arg : args) {
        if (split.m_bOpen) {
            if (!arg.IsEmpty())
                split.m_files.push_back(Absolute(arg, workingFolder));
        } else if (arg == kOpen) {
            split.m_bOpen = true;
        } else {
            split.m_args.push_back(arg);
        }
    }
    return split;
}
