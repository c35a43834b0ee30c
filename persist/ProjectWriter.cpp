#include "persist/ProjectWriter.h"

#include "persist/Messages.h"
#include "persist/ProjectKeywords.h"
#include "platform/ClassicLocale.h"
#include "platform/MessageBox.h"

namespace {

CString Keyword(const char* keyword) {
    return CString(keyword) + "\n";
}

CString RulerLine(const RulerEntry& ruler) {
    return CString::Formatted("%f,%f,%d,%d,%f,%f,0\n", ruler.m_dLength, ruler.m_dTick,
                              ruler.m_nUnit, ruler.m_bVertical ? 1 : 0, ruler.m_dX, ruler.m_dY);
}

// Id, length in millimetres, first and second end point in image pixels.
CString DataLine(int id, const CDistanceLine& line) {
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    C2DCoordinate a, b;
    segment.GetEndPoints(a, b);
    return CString::Formatted("%d,%f,%f,%f,%f,%f\n", id, length, a.x, a.y, b.x, b.y);
}

CString ColorLine(int index, COLORREF color) {
    return CString::Formatted("%d,%d,%d,%d\n", index, GetRValue(color), GetGValue(color),
                              GetBValue(color));
}

// A comment line that reads as the keyword after the comment would end it
// there, and the lines after it would be lost.
bool EndsComment(const CString& line) {
    return line == project::kDistanceData || line == project::kEnd;
}

// Such a line gets one trailing blank, the nearest text the format can hold.
// Any other comment is written as it is, with the bytes it was read with.
CString MendedComment(const CString& comment) {
    CString mended;
    bool changed = false;
    for (int start = 0, end; start <= comment.GetLength(); start = end + 1) {
        end = comment.Find('\n', start);
        if (end < 0)
            end = comment.GetLength();
        CString line = comment.Mid(start, end - start);
        if (EndsComment(line)) {
            line += " ";
            changed = true;
        }
        mended += line;
        if (end < comment.GetLength())
            mended += "\n";
    }
    return changed ? mended : comment;
}

// The reader ends every comment line with CR LF, the last one included: the
// comment's own closing CR LF is left out here, or each save and read would
// add an empty line to it. Mended after that: without its CR the last line
// could read as a keyword.
CString CommentBody(const CString& comment) {
    CString body = comment;
    body.RemoveSuffix("\r\n");
    return MendedComment(body);
}

// A block is read back as it was written only when its keyword starts a
// block and none of its lines ends it or splits into two.
bool IsWritableBlock(const ProjectBlock& block) {
    const CString& keyword = block.m_strKeyword;
    if (keyword.GetLength() < 2 || keyword.GetAt(0) != '/' || keyword == project::kEnd ||
        keyword == project::kCalibration || keyword == project::kRelativeImage ||
        keyword.Find('\n') >= 0)
        return false;
    for (const CString& line : block.m_lines) {
        if (line == project::kEnd || line.Find('\n') >= 0)
            return false;
    }
    return true;
}

}  // namespace

bool CProjectWriter::Write(const CString& fileName, const CString& imagePath,
                           const CMeasurementSet& set, const CString& comment,
                           const std::vector<RulerEntry>& rulers) {
    return Write(fileName, imagePath, set, comment, rulers, ProjectExtensions());
}

bool CProjectWriter::Write(const CString& fileName, const CString& imagePath,
                           const CMeasurementSet& set, const CString& comment,
                           const std::vector<RulerEntry>& rulers,
                           const ProjectExtensions& extensions) {
    // A line break would end the path's line and make the rest of it read
    // as keywords.
    if (imagePath.Find('\n') >= 0 || !m_file.Open(fileName, CStdioFile::modeCreate)) {
        AfxMessageBox(persist::kCannotOpenFile, MB_OK);
        return false;
    }
    CClassicLocale classic;
    m_file.WriteString(Keyword(project::kImagePath));
    m_file.WriteString(imagePath + "\n");
    WriteRulers(rulers);
    m_file.WriteString(Keyword(project::kComment));
    m_file.WriteString(CommentBody(comment) + "\n");
    WriteLines(set);
    m_file.WriteString(Keyword(project::kEnd));
    WriteExtensions(extensions);
    return m_file.Close();
}

void CProjectWriter::WriteExtensions(const ProjectExtensions& extensions) {
    if (extensions.m_bCalibrated) {
        const C2DVector& dpi = extensions.m_calibration;
        WriteBlock(project::kCalibration, {CString::Formatted("%f,%f", dpi.x, dpi.y)});
    }
    // A line break would split the path into a second line and a keyword.
    const CString& relative = extensions.m_strRelativeImagePath;
    if (!relative.IsEmpty() && relative.Find('\n') < 0 && relative.Find('\r') < 0)
        WriteBlock(project::kRelativeImage, {relative});
    for (const ProjectBlock& block : extensions.m_keptBlocks) {
        if (IsWritableBlock(block))
            WriteBlock(block.m_strKeyword, block.m_lines);
    }
}

void CProjectWriter::WriteBlock(const CString& keyword, const std::vector<CString>& lines) {
    m_file.WriteString(keyword + "\n");
    for (const CString& line : lines)
        m_file.WriteString(line + "\n");
    m_file.WriteString(Keyword(project::kEnd));
}

void CProjectWriter::WriteRulers(const std::vector<RulerEntry>& rulers) {
    m_file.WriteString(Keyword(project::kRulerList));
    for (const RulerEntry& ruler : rulers)
        m_file.WriteString(RulerLine(ruler));
}

void CProjectWriter::WriteLines(const CMeasurementSet& set) {
    m_file.WriteString(Keyword(project::kDistanceData));
    for (const auto& [id, line] : set.GetLines()) {
        m_file.WriteString(Keyword(project::kData));
        m_file.WriteString(DataLine(id, line));
        m_file.WriteString(Keyword(project::kOption));
        CLineColorList colors = line.GetColors();
        for (int i = 0; i < colors.GetCount(); ++i)
            m_file.WriteString(ColorLine(i, colors.GetAt(i)));
    }
}
