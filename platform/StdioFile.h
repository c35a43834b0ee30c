#pragma once
// Text files of the two file formats, read line by line and written whole.
//
// Lines are split at LF only: a CR before the LF stays in the line. Reading
// reports the end of the file, so that a reader stops instead of taking empty
// lines forever. A file that starts with the UTF-8 byte-order mark is read as
// UTF-8, any other as CP932.
//
// Writing never damages the file it replaces: the text is collected, then
// written to a temporary file in the same folder, flushed to disk and renamed
// over the target. It is written as CP932 when CP932 holds all of it, and
// otherwise as UTF-8 behind a byte-order mark.

#include <cstdio>
#include <string>

#include "platform/String.h"

class CStdioFile {
public:
    enum OpenFlags { modeRead, modeCreate };

    CStdioFile() = default;
    ~CStdioFile();  // an unfinished write is abandoned, the target untouched
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // modeRead opens an existing regular file. modeCreate makes the temporary
    // file beside the target; false when it cannot be made.
    bool Open(const CString& path, OpenFlags mode);

    // The next line without its LF, as UTF-8. False at the end of the file
    // (or on a read error), with line unchanged.
    bool ReadString(CString& line);
    // Number of lines read so far, so that a reader can name a bad line.
    int GetLineNumber() const { return m_nLine; }
    // True when the file read was UTF-8 behind a byte-order mark.
    bool IsUtf8() const { return m_bUtf8; }

    // Collects text for the file; nothing reaches the disk before Close.
    void WriteString(const CString& text);

    // Reading: closes. Writing: writes, flushes and renames over the target;
    // false on any failure, and then the old target is intact and the
    // temporary file is gone.
    bool Close();

private:
    bool OpenForReading(const CString& path);
    bool OpenForWriting(const CString& path);
    bool Commit();
    void Discard();

    std::FILE* m_pRead = nullptr;
    bool m_bUtf8 = false;
    int m_nLine = 0;

    int m_fdWrite = -1;
    std::string m_strTarget;
    std::string m_strTemp;
    std::string m_text;
};
