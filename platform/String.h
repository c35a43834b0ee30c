#pragma once
// CString: the text type of the whole program. It holds UTF-8; conversion to
// the CP932 bytes of the file formats happens at the file boundary only.
//
// A text decoded from CP932 also keeps the bytes it was read with (its file
// bytes), so that a path or comment read and not edited is written back
// byte for byte, even where CP932 has two codes for one character. They
// survive copies, joins with other such texts or with ASCII, and trimming of
// line ends; any other change drops them. Comparisons ignore them.
//
// A text is at most INT_MAX bytes long, so that every length and position
// fits the int of the interface: growing beyond throws std::length_error, as
// std::string does beyond its max_size(). The file readers bound what they
// read far below that.

#include <climits>
#include <cstdarg>
#include <optional>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") { CheckLength(m_s.size()); }    // NOLINT: implicit
    CString(std::string s) : m_s(std::move(s)) { CheckLength(m_s.size()); }  // NOLINT
    CString(const char* s, int length) : m_s(s, static_cast<size_t>(length)) {}
    CString(char c, int repeat) : m_s(static_cast<size_t>(repeat), c) {}

    static constexpr size_t kMaxLength = INT_MAX;

    // Length in bytes.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() {
        m_s.clear();
        m_fileBytes.reset();
    }
    const char* GetString() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }  // NOLINT
    const std::string& str() const { return m_s; }
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }

    CString& operator+=(const CString& o);
    CString& operator+=(const char* o);
    CString& operator+=(char c);
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, char c) { return a += c; }

    // Byte-wise comparisons, as the file formats and the image table need them.
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    int Compare(const char* o) const { return m_s.compare(o ? o : ""); }
    // ASCII letters only, like the prefix search of the combo box.
    int CompareNoCase(const char* o) const;

    // Byte positions; -1 when not found.
    int Find(const char* sub, int start = 0) const;
    int Find(char c, int start = 0) const;
    int ReverseFind(char c) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Replaces every occurrence; returns how many were replaced.
    int Replace(const char* from, const char* to);
    CString& TrimLeft(const char* chars = " \t\r\n");
    CString& TrimRight(const char* chars = " \t\r\n");
    // Removes suffix once from the end; false, unchanged, when the text does
    // not end with it. The bytes a text was read with keep up when the
    // suffix cannot be part of a multibyte character.
    bool RemoveSuffix(const char* suffix);
    CString& Trim(const char* chars = " \t\r\n") { return TrimLeft(chars).TrimRight(chars); }
    CString& MakeLower();
    CString& MakeUpper();

    // printf-style formatting with the C locale's point as decimal separator.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    static CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // The CP932 bytes the text was decoded from; nullptr when it has none.
    const std::string* GetFileBytes() const { return m_fileBytes ? &*m_fileBytes : nullptr; }
    // Set by the CP932 decoder only: bytes must decode to this very text.
    void SetFileBytes(std::string bytes) { m_fileBytes = std::move(bytes); }

private:
    static void CheckLength(size_t length);
    void AppendFileBytes(const std::string& text, const std::string* fileBytes);

    std::string m_s;
    std::optional<std::string> m_fileBytes;
};
