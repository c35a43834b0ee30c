// Feeds arbitrary bytes to the project reader as a .cld file.

#include <cstdint>

#include "fuzz/FuzzFile.h"
#include "persist/ProjectReader.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzFile file("input.cld");
    static bool quiet = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)quiet;
    if (!file.Write(data, size))
        return 0;
    CString imagePath, comment;
    CMeasurementSet set;
    std::vector<RulerEntry> rulers;
    CProjectReader reader;
    reader.Read(file.Path().c_str(), imagePath, set, comment, rulers);
    // The result must be usable: walk it as the viewer and cldtool do.
    for (const auto& [id, line] : set.GetLines()) {
        if (id != line.GetId() || id < 1)
            __builtin_trap();
    }
    if (!set.GetLines().empty() && set.GetNextId() <= set.GetLines().rbegin()->first)
        __builtin_trap();
    return 0;
}
