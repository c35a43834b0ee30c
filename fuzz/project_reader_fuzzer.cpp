// Feeds arbitrary bytes to the project reader as a .cld file, then saves
// what it read and reads that again, as a user who opens and saves would,
// the blocks after "/END" included.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFile.h"
#include "platform/MessageBox.h"
#include "tests/persist/ProjectFiles.h"

namespace {

// The result must be usable: walk it as the viewer and cldtool do.
void CheckUsable(const CMeasurementSet& set) {
    for (const auto& [id, line] : set.GetLines()) {
        if (id != line.GetId() || id < 1)
            __builtin_trap();
    }
    if (!set.GetLines().empty() && set.GetNextId() <= set.GetLines().rbegin()->first)
        __builtin_trap();
}

bool StartsWithMark(const std::string& bytes) {
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

// The calibration to the six decimals the file holds.
bool SameExtensions(const ProjectExtensions& a, const ProjectExtensions& b) {
    auto near = [](double x, double y) { return std::fabs(x - y) <= 5e-7; };
    if (a.m_bCalibrated != b.m_bCalibrated || a.m_keptBlocks != b.m_keptBlocks ||
        a.m_strRelativeImagePath != b.m_strRelativeImagePath)
        return false;
    return !a.m_bCalibrated || (near(a.m_calibration.x, b.m_calibration.x) &&
                                near(a.m_calibration.y, b.m_calibration.y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzFile file("input.cld");
    static const std::string saved = file.Folder() + "saved.cld";
    static bool quiet = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)quiet;
    if (!file.Write(data, size))
        return 0;
    Project read = ReadProject(file.Path());
    CheckUsable(read.set);
    if (!read.ok)
        return 0;
    // Everything read can be saved; a CP932 file stays CP932, and the save
    // reads back with the same path, rulers and lines.
    if (!WriteProject(saved, read))
        __builtin_trap();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!StartsWithMark(input) && StartsWithMark(ReadAll(saved)))
        __builtin_trap();
    Project again = ReadProject(saved);
    if (!again.ok || again.imagePath != read.imagePath ||
        again.rulers.size() != read.rulers.size() ||
        again.set.GetLines().size() != read.set.GetLines().size())
        __builtin_trap();
    // What the blocks after "/END" gave is written so that it reads back
    // whole and undamaged.
    if (!again.note.IsEmpty() || !SameExtensions(again.extensions, read.extensions))
        __builtin_trap();
    std::remove(saved.c_str());
    return 0;
}
