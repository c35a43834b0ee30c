#pragma once
// Reads a project file (.cld) back into a measurement set, a comment and a
// ruler list. Any file that follows the format reads the same here, whoever
// wrote it, including the format's known oddities (a comment that ends in
// CR LF grows by an empty line on each save and read).

#include <vector>

#include "model/DistanceLine.h"
#include "model/LineColorList.h"
#include "model/MeasurementSet.h"
#include "model/RulerEntry.h"
#include "persist/ProjectExtensions.h"
#include "platform/StdioFile.h"
#include "platform/String.h"

class CProjectReader {
public:
    // Resets the set, then appends to comment and rulers. False, after showing
    // "ファイルをオープンできません", when the file cannot be opened (missing, not
    // permitted, or not a regular file: a FIFO or device is refused at once);
    // false, after showing "プロジェクトファイルの形式が正しくありません。", when
    // the file is larger than CStdioFile::kMaxBytes, cannot be read to the
    // end, ends before "/END" or holds a malformed ruler or data record. What
    // was read before the fault stays in the outputs. The path and the
    // comment keep the bytes they were read with, for the writer.
    bool Read(const CString& fileName, CString& imagePath, CMeasurementSet& set, CString& comment,
              std::vector<RulerEntry>& rulers);
    // The same, and then the blocks after "/END" into extensions (reset
    // first). A damaged block never fails the read: it is left out, and
    // GetNote says so.
    bool Read(const CString& fileName, CString& imagePath, CMeasurementSet& set, CString& comment,
              std::vector<RulerEntry>& rulers, ProjectExtensions& extensions);

    // Where and why the last Read failed: the 1-based line (0 when the file
    // could not be opened) and a short reason in English.
    int GetErrorLine() const { return m_nErrorLine; }
    const CString& GetErrorReason() const { return m_strErrorReason; }

    // After a read with extensions: the text for the status bar when a block
    // after "/END" was ignored as damaged (kDamagedCalibration or
    // kDamagedProjectBlock), else empty; and the 1-based line and a short
    // English reason of the first such fault.
    const CString& GetNote() const { return m_strNote; }
    int GetNoteLine() const { return m_nNoteLine; }
    const CString& GetNoteReason() const { return m_strNoteReason; }

private:
    bool ReadLayout(const CString& fileName, CString& imagePath, CMeasurementSet& set,
                    CString& comment, std::vector<RulerEntry>& rulers);
    void ReadExtensions(ProjectExtensions& extensions);
    bool ReadBlockBody(ProjectBlock& block);
    void TakeBlock(const ProjectBlock& block, int lineNumber, ProjectExtensions& extensions);
    void TakeRelativeImage(const ProjectBlock& block, int lineNumber,
                           ProjectExtensions& extensions);
    void Note(int lineNumber, const char* text, const CString& reason);
    bool NextLine(CString& line);
    bool Fail(int lineNumber, const CString& reason);
    bool ReadPass(CString& line, CString& imagePath, CMeasurementSet& set, CString& comment,
                  std::vector<RulerEntry>& rulers);
    bool ReadRulers(CString& line, std::vector<RulerEntry>& rulers);
    bool ReadComment(CString& line, CString& comment);
    bool ReadDistanceData(CString& line, CMeasurementSet& set, CLineColorList& colors);
    bool ReadDataRecord(CString& line, CMeasurementSet& set, CLineColorList& colors);
    bool ReadColors(CString& line, CLineColorList& colors);

    CStdioFile m_file;
    // One working line serves every data record of the file, so a record
    // that gives no usable length or id keeps what the previous one gave.
    CDistanceLine m_work;
    int m_nErrorLine = 0;
    CString m_strErrorReason;
    CString m_strNote;
    int m_nNoteLine = 0;
    CString m_strNoteReason;
};
