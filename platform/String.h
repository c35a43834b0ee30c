#pragma once
// CString: the text type of the whole program. It holds UTF-8; conversion to
// the CP932 bytes of the file formats happens at the file boundary only.

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}    // NOLINT: implicit, as the class library's
    CString(std::string s) : m_s(std::move(s)) {}  // NOLINT
    CString(const char* s, int length) : m_s(s, static_cast<size_t>(length)) {}
    CString(char c, int repeat) : m_s(static_cast<size_t>(repeat), c) {}

    // Length in bytes.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const char* GetString() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }  // NOLINT
    const std::string& str() const { return m_s; }
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }

    CString& operator+=(const CString& o) {
        m_s += o.m_s;
        return *this;
    }
    CString& operator+=(const char* o) {
        m_s += o ? o : "";
        return *this;
    }
    CString& operator+=(char c) {
        m_s += c;
        return *this;
    }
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
    CString& Trim(const char* chars = " \t\r\n") { return TrimLeft(chars).TrimRight(chars); }
    CString& MakeLower();
    CString& MakeUpper();

    // printf-style formatting with the C locale's point as decimal separator.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    static CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

private:
    std::string m_s;
};
