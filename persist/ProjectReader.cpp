#include "persist/ProjectReader.h"

#include <cstdio>

#include "model/CalibrationResult.h"
#include "persist/Messages.h"
#include "persist/ProjectKeywords.h"
#include "platform/ClassicLocale.h"
#include "platform/MessageBox.h"

namespace {

// The end of the file where a line is still expected.
constexpr const char kEndOfFile[] = "the file ends before /END";

bool ParseRuler(const CString& line, RulerEntry& ruler) {
    int unit = 0, direction = 0, reserved = 0;
    double length = 0, tick = 0, x = 0, y = 0;
    if (std::sscanf(line, "%lf,%lf,%d,%d,%lf,%lf,%d", &length, &tick, &unit, &direction, &x, &y,
                    &reserved) < 7)
        return false;
    ruler = RulerEntry{};
    ruler.m_dLength = length;
    ruler.m_dTick = tick;
    ruler.m_nUnit = unit;
    ruler.m_bVertical = direction == 1;  // any other value is horizontal
    ruler.m_dX = x;
    ruler.m_dY = y;
    return true;
}

// Removes trailing CRs, then LFs, then CRs again, as the format's readers
// always have.
void TrimCommentLine(CString& line) {
    line.TrimRight("\r");
    line.TrimRight("\n");
    line.TrimRight("\r");
}

bool IsBlank(const CString& line) {
    CString rest = line;
    return rest.Trim().IsEmpty();
}

bool StartsBlock(const CString& line) {
    return line.GetLength() > 1 && line.GetAt(0) == '/' && line != project::kEnd;
}

const char* KindOfBlock(const ProjectBlock& block) {
    return block.m_strKeyword == project::kCalibration ? persist::kDamagedCalibration
                                                       : persist::kDamagedProjectBlock;
}

// One line of two resolutions that the record would take.
bool ParseCalibration(const ProjectBlock& block, C2DVector& dpi) {
    if (block.m_lines.size() != 1)
        return false;
    double x = 0, y = 0;
    if (std::sscanf(block.m_lines[0], "%lf,%lf", &x, &y) != 2)
        return false;
    if (!IsCalibratedDpi(x) || !IsCalibratedDpi(y))
        return false;
    dpi = C2DVector(x, y);
    return true;
}

}  // namespace

bool CProjectReader::Read(const CString& fileName, CString& imagePath, CMeasurementSet& set,
                          CString& comment, std::vector<RulerEntry>& rulers) {
    const bool ok = ReadLayout(fileName, imagePath, set, comment, rulers);
    m_file.Close();
    return ok;
}

bool CProjectReader::Read(const CString& fileName, CString& imagePath, CMeasurementSet& set,
                          CString& comment, std::vector<RulerEntry>& rulers,
                          ProjectExtensions& extensions) {
    extensions = ProjectExtensions();
    m_strNote.Empty();
    m_nNoteLine = 0;
    m_strNoteReason.Empty();
    const bool ok = ReadLayout(fileName, imagePath, set, comment, rulers);
    if (ok)
        ReadExtensions(extensions);
    m_file.Close();
    return ok;
}

// Up to the first "/END", as every reader of the format reads; the file
// stays open after a success, for what follows.
bool CProjectReader::ReadLayout(const CString& fileName, CString& imagePath, CMeasurementSet& set,
                                CString& comment, std::vector<RulerEntry>& rulers) {
    m_nErrorLine = 0;
    m_strErrorReason.Empty();
    if (!m_file.Open(fileName, CStdioFile::modeRead)) {
        const CStdioFile::Error error = m_file.GetError();
        m_strErrorReason = CStdioFile::ErrorReason(error);
        // A file too large for a project is a malformed one, not one that is
        // missing or that we may not read.
        AfxMessageBox(error == CStdioFile::Error::TooLarge ? persist::kBadProjectFormat
                                                           : persist::kCannotOpenFile,
                      MB_OK);
        return false;
    }
    CClassicLocale classic;
    set.Reset();
    m_work = CDistanceLine();
    CString line;
    bool ok = NextLine(line);
    while (ok && line != project::kEnd)
        ok = ReadPass(line, imagePath, set, comment, rulers);
    if (!ok)
        AfxMessageBox(persist::kBadProjectFormat, MB_OK);
    return ok;
}

// Blank lines between blocks are let pass; anything else that is no block
// is noted and skipped, and so is a block without its end.
void CProjectReader::ReadExtensions(ProjectExtensions& extensions) {
    CClassicLocale classic;
    CString line;
    while (m_file.ReadString(line)) {
        if (IsBlank(line))
            continue;
        const int lineNumber = m_file.GetLineNumber();
        if (!StartsBlock(line)) {
            Note(lineNumber, persist::kDamagedProjectBlock, "a line after /END starts no block");
            continue;
        }
        ProjectBlock block{line, {}};
        if (!ReadBlockBody(block)) {
            Note(lineNumber, KindOfBlock(block), "the block " + line + " has no /END");
            return;
        }
        TakeBlock(block, lineNumber, extensions);
    }
    if (m_file.GetError() != CStdioFile::Error::None)
        Note(m_file.GetLineNumber() + 1, persist::kDamagedProjectBlock,
             CStdioFile::ErrorReason(m_file.GetError()));
}

// False when the file ends before the block's "/END".
bool CProjectReader::ReadBlockBody(ProjectBlock& block) {
    CString line;
    while (m_file.ReadString(line)) {
        if (line == project::kEnd)
            return true;
        block.m_lines.push_back(line);
    }
    return false;
}

void CProjectReader::TakeBlock(const ProjectBlock& block, int lineNumber,
                               ProjectExtensions& extensions) {
    if (block.m_strKeyword == project::kRelativeImage) {
        TakeRelativeImage(block, lineNumber, extensions);
        return;
    }
    if (block.m_strKeyword != project::kCalibration) {
        extensions.m_keptBlocks.push_back(block);
        return;
    }
    C2DVector dpi;
    if (extensions.m_bCalibrated)
        Note(lineNumber, persist::kDamagedCalibration, "a second /CALIBRATION block");
    else if (!ParseCalibration(block, dpi))
        Note(lineNumber, persist::kDamagedCalibration,
             "the /CALIBRATION block holds no single line of two resolutions in range");
    else
        extensions.m_bCalibrated = true, extensions.m_calibration = dpi;
}

// Its one line only, without a CR that no saved path holds: a damaged block
// must not send the search for the image somewhere else.
void CProjectReader::TakeRelativeImage(const ProjectBlock& block, int lineNumber,
                                       ProjectExtensions& extensions) {
    if (!extensions.m_strRelativeImagePath.IsEmpty())
        Note(lineNumber, persist::kDamagedProjectBlock, "a second /RELATIVEIMAGE block");
    else if (block.m_lines.size() != 1 || block.m_lines[0].IsEmpty() ||
             block.m_lines[0].Find('\r') >= 0)
        Note(lineNumber, persist::kDamagedProjectBlock,
             "the /RELATIVEIMAGE block holds no single path");
    else
        extensions.m_strRelativeImagePath = block.m_lines[0];
}

// The first fault is the one reported.
void CProjectReader::Note(int lineNumber, const char* text, const CString& reason) {
    if (!m_strNote.IsEmpty())
        return;
    m_strNote = text;
    m_nNoteLine = lineNumber;
    m_strNoteReason = reason;
}

// One pass of the main loop: an optional path, then the sections in their
// order, each optional. A pass that ends on a line other than "/END" makes the
// next pass skip that line.
bool CProjectReader::ReadPass(CString& line, CString& imagePath, CMeasurementSet& set,
                              CString& comment, std::vector<RulerEntry>& rulers) {
    if (line == project::kImagePath) {
        if (!NextLine(line))
            return false;
        imagePath = line;
    }
    CLineColorList colors;
    if (!NextLine(line))
        return false;
    if (line == project::kRulerList && !ReadRulers(line, rulers))
        return false;
    if (line == project::kComment && !ReadComment(line, comment))
        return false;
    if (line == project::kDistanceData && !ReadDistanceData(line, set, colors))
        return false;
    return true;
}

bool CProjectReader::ReadRulers(CString& line, std::vector<RulerEntry>& rulers) {
    if (!NextLine(line))
        return false;
    while (line != project::kComment && line != project::kEnd) {
        RulerEntry ruler;
        if (!ParseRuler(line, ruler))
            return Fail(m_file.GetLineNumber(), "a ruler line has fewer than 7 values");
        rulers.push_back(ruler);
        if (!NextLine(line))
            return false;
    }
    return true;
}

bool CProjectReader::ReadComment(CString& line, CString& comment) {
    if (!NextLine(line))
        return false;
    while (line != project::kDistanceData && line != project::kEnd) {
        TrimCommentLine(line);
        comment += line;
        comment += "\r\n";
        if (!NextLine(line))
            return false;
    }
    return true;
}

bool CProjectReader::ReadDistanceData(CString& line, CMeasurementSet& set, CLineColorList& colors) {
    if (!NextLine(line))
        return false;
    while (line == project::kData) {
        if (!ReadDataRecord(line, set, colors))
            return false;
    }
    return true;
}

// "/DATA" has been read; leaves line on the first line after the record.
bool CProjectReader::ReadDataRecord(CString& line, CMeasurementSet& set, CLineColorList& colors) {
    if (!NextLine(line))
        return false;
    int id = 0;
    double length = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line, "%d,%lf,%lf,%lf,%lf,%lf", &id, &length, &x1, &y1, &x2, &y2) < 6)
        return Fail(m_file.GetLineNumber(), "a data line has fewer than 6 values");
    // Each is ignored when it refuses its value: an id below 1 is not stored,
    // and a negative length keeps the previous record's points and length.
    m_work.SetId(id);
    m_work.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)), length);
    if (!NextLine(line))
        return false;
    if (line == project::kOption && !ReadColors(line, colors))
        return false;
    m_work.SetColors(colors);
    set.AddLine(id, m_work);
    return true;
}

// Colour entries the block does not list keep the previous record's values.
bool CProjectReader::ReadColors(CString& line, CLineColorList& colors) {
    if (!NextLine(line))
        return false;
    int index = 0, red = 0, green = 0, blue = 0;
    while (std::sscanf(line, "%d,%d,%d,%d", &index, &red, &green, &blue) == 4) {
        colors.SetAt(index, RGB(red, green, blue));  // an index outside the list is ignored
        if (!NextLine(line))
            return false;
    }
    return true;
}

bool CProjectReader::NextLine(CString& line) {
    if (m_file.ReadString(line))
        return true;
    if (m_file.GetError() != CStdioFile::Error::None)
        return Fail(m_file.GetLineNumber() + 1, CStdioFile::ErrorReason(m_file.GetError()));
    return Fail(m_file.GetLineNumber() + 1, kEndOfFile);
}

bool CProjectReader::Fail(int lineNumber, const CString& reason) {
    m_nErrorLine = lineNumber;
    m_strErrorReason = reason;
    return false;
}
