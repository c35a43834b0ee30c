#include <cstdio>

#include "tools/Commands.h"
#include "tools/LoadedProject.h"

namespace {

void PrintRuler(const RulerEntry& r) {
    std::printf("ruler: %f,%f,%d,%d,%f,%f\n", r.m_dLength, r.m_dTick, r.m_nUnit,
                r.m_bVertical ? 1 : 0, r.m_dX, r.m_dY);
}

// Every piece of the comment that a CR LF ends; the reader ends each one so.
void PrintComment(const CString& comment) {
    for (int start = 0, end; (end = comment.Find("\r\n", start)) >= 0; start = end + 2)
        std::printf("comment: %s\n", comment.Mid(start, end - start).GetString());
}

void PrintLine(int id, const CDistanceLine& line) {
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    C2DCoordinate a, b;
    segment.GetEndPoints(a, b);
    CLineColorList colors = line.GetColors();
    COLORREF c0 = colors.GetAt(0), c1 = colors.GetAt(1);
    std::printf("line: %d,%f,%f,%f,%f,%f,%d,%d,%d,%d,%d,%d\n", id, length, a.x, a.y, b.x, b.y,
                GetRValue(c0), GetGValue(c0), GetBValue(c0), GetRValue(c1), GetGValue(c1),
                GetBValue(c1));
}

// After the lines, as the file holds them after its lines: the calibration,
// the image's relative position, then each kept block by its keyword and number of lines.
void PrintExtensions(const ProjectExtensions& extensions) {
    if (extensions.m_bCalibrated)
        std::printf("calibration: %f,%f\n", extensions.m_calibration.x, extensions.m_calibration.y);
    if (!extensions.m_strRelativeImagePath.IsEmpty())
        std::printf("relative image: %s\n", extensions.m_strRelativeImagePath.GetString());
    for (const ProjectBlock& block : extensions.m_keptBlocks)
        std::printf("block: %s %zu\n", block.m_strKeyword.GetString(), block.m_lines.size());
}

}  // namespace

int RunDump(const CommandArgs& args) {
    if (args.size() != 1)
        return ReportError("usage: cldtool dump FILE.cld");
    LoadedProject project;
    if (!project.Load(args[0]))
        return 1;
    std::printf("image: %s\n", project.imagePath.GetString());
    for (const RulerEntry& ruler : project.rulers)
        PrintRuler(ruler);
    PrintComment(project.comment);
    for (const auto& [id, line] : project.set.GetLines())
        PrintLine(id, line);
    PrintExtensions(project.extensions);
    return 0;
}
