#pragma once
// Text files of the two file formats, read line by line and written whole.
//
// Lines are split at LF only: a CR before the LF stays in the line. Reading
// reports the end of the file, so that a reader stops instead of taking empty
// lines forever. A file that starts with the UTF-8 byte-order mark is read as
// UTF-8, any other as CP932. Only regular files are read, and only up to a
// bound: a FIFO, a device or a socket is refused before any byte is waited
// for, and a file that is (or grows) larger than the bound stops the reading.
//
// Writing never damages the file it replaces: the text is collected, then
// written to a temporary file in the same folder, flushed to disk and renamed
// over the target. Where a rename would split a hard link or change the
// file's owner, group or extended attributes, the old content is first
// copied aside and the new one written into the file itself, and put back
// if that fails. It is written as CP932 when CP932 holds all of it, texts
// read from a file with the bytes they were read with, and otherwise as
// UTF-8 behind a byte-order mark.

#include <sys/types.h>

#include <string>

#include "platform/String.h"

class CStdioFile {
public:
    enum OpenFlags { modeRead, modeCreate };

    // Why the last Open, ReadString or Close failed.
    enum class Error {
        None,
        CannotOpen,      // missing, not permitted, a loop of links, no folder
        NotRegularFile,  // a folder, FIFO, device or socket
        TooLarge,        // more than the bound
        ReadFailed,
        WriteFailed,  // the disk refused the new file; the old one is intact
    };
    // A short English reason for the error, for logs and cldtool.
    static CString ErrorReason(Error error);

    // The largest text file read: the two formats stay far below it.
    static constexpr off_t kMaxBytes = off_t{256} << 20;

    // maxBytes bounds what one file may hold when read.
    explicit CStdioFile(off_t maxBytes = kMaxBytes) : m_nMaxBytes(maxBytes) {}
    ~CStdioFile();  // an unfinished write is abandoned, the target untouched
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // modeRead opens an existing regular file within the bound. modeCreate
    // checks that the target (followed through symbolic links) may be
    // written and makes the temporary file beside it; false when either
    // fails.
    bool Open(const CString& path, OpenFlags mode);

    // The next line without its LF, as UTF-8. False at the end of the file
    // and on an error (then GetError says which), with line unchanged.
    bool ReadString(CString& line);
    // Number of lines read so far, so that a reader can name a bad line.
    int GetLineNumber() const { return m_nLine; }
    // True when the file read was UTF-8 behind a byte-order mark.
    bool IsUtf8() const { return m_bUtf8; }

    // Collects text for the file; nothing reaches the disk before Close.
    void WriteString(const CString& text);

    // Reading: closes. Writing: writes, flushes and renames over the target
    // (or writes in place); false on any failure, and then the old target is
    // intact and the temporary file is gone.
    bool Close();

    Error GetError() const { return m_error; }

private:
    bool Fail(Error error);
    bool OpenForReading(const std::string& path);
    bool FillBuffer();
    bool OpenForWriting(const std::string& path);
    bool OpenTarget(const std::string& target);
    bool CanWriteInPlace() const;
    bool MakeTemporary();
    bool CopyIdentity();
    void EncodePiece(const CString& text);
    bool Commit();
    bool CommitByRename();
    bool CommitInPlace();
    void Discard();

    off_t m_nMaxBytes;
    Error m_error = Error::None;

    int m_fdRead = -1;
    std::string m_buffer;
    size_t m_nBufferPos = 0;
    off_t m_nBytesRead = 0;
    bool m_bAtEnd = false;
    bool m_bUtf8 = false;
    int m_nLine = 0;

    bool m_bWriting = false;
    bool m_bInPlace = false;
    int m_fdTarget = -1;  // the existing target, opened for writing (and reading)
    int m_fdTemp = -1;
    std::string m_strTarget;
    std::string m_strTemp;
    std::string m_out;  // CP932 bytes, or UTF-8 once CP932 cannot hold a piece
    bool m_bOutUtf8 = false;
    int m_nPendingLead = 0;  // an escaped first byte at the end of m_out
};
