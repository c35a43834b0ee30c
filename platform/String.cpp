/*
 * Edits two strings side by side: the UTF-8 text and, when present, the CP932 bytes it was read
 * with. A method that changes the text either makes the matching change in the bytes or drops
 * them, since stale bytes would stand for a different text. Appending checks the length first,
 * then joins the bytes, then the text. The ASCII and trail-byte tests decide when a byte-level
 * edit means the same in both encodings. Pieces cut out by Left, Mid and Right start without file
 * bytes.
 */
#include "platform/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/ClassicLocale.h"

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(const char* s) {
    return IsAscii(std::string(s ? s : ""));
}

// Bytes below 0x40 are never the second byte of a CP932 character, so cutting
// them from the end of the file bytes cuts the same characters as from the
// text.
bool NeverTrailBytes(const char* chars) {
    for (const char* p = chars; *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x40)
            return false;
    }
    return true;
}

}  // namespace

void CString::CheckLength(size_t length) {
    if (length > kMaxLength)
        throw std::length_error("CString longer than INT_MAX bytes");
}

// The CP932 form of a joined text is the joined CP932 forms (ASCII is its
// own), unless the first ends in a byte that may start a two-byte code and
// the second begins with one that may end it: joined, they could read as one
// other character.
void CString::AppendFileBytes(const std::string& text, const std::string* fileBytes) {
    if (!m_fileBytes && !fileBytes)
        return;
    // A text without bytes can still take part when it is ASCII, or empty: its UTF-8 bytes are its
    // CP932 bytes. Otherwise its CP932 form is unknown here and the result goes without.
    if (!m_fileBytes) {
        if (!IsAscii(m_s))
            return;
        m_fileBytes = m_s;
    }
    const std::string* tail = fileBytes ? fileBytes : IsAscii(text) ? &text : nullptr;
    // Example: bytes ending in 0x83 followed by "A" (0x41) would read as the one character 83 41,
    // so the bytes are dropped; followed by "0" (0x30), which is below 0x40, they are kept and
    // joined.
    const bool mayPair = !m_fileBytes->empty() && tail && !tail->empty() &&
                         static_cast<unsigned char>(m_fileBytes->back()) >= 0x80 &&
                         static_cast<unsigned char>(tail->front()) >= 0x40;
    if (tail && !mayPair)
        *m_fileBytes += *tail;
    else
        m_fileBytes.reset();
}

CString& CString::operator+=(const CString& o) {
    CheckLength(m_s.size() + o.m_s.size());
    // Runs before m_s grows, because it tests and may copy the old text.
    AppendFileBytes(o.m_s, o.GetFileBytes());
    m_s += o.m_s;
    return *this;
}

CString& CString::operator+=(const char* o) {
    const std::string text = o ? o : "";
    CheckLength(m_s.size() + text.size());
    AppendFileBytes(text, nullptr);
    m_s += text;
    return *this;
}

CString& CString::operator+=(char c) {
    const std::string text(1, c);
    CheckLength(m_s.size() + 1);
    AppendFileBytes(text, nullptr);
    m_s += text;
    return *this;
}

int CString::CompareNoCase(const char* o) const {
    std::string a = m_s, b = o ? o : "";
    std::transform(a.begin(), a.end(), a.begin(), AsciiLower);
    std::transform(b.begin(), b.end(), b.begin(), AsciiLower);
    return a.compare(b);
}

int CString::Find(const char* sub, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(sub ? sub : "", static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(char c, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // Limiting count by what remains keeps first + count within the text: Mid(3, 10) of "abcde"
    // becomes first 3, count 2, giving "de".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

int CString::Replace(const char* from, const char* to) {
    const std::string f = from ? from : "", t = to ? to : "";
    // An empty pattern matches at every position without moving pos forward, so the loop below
    // would never end.
    if (f.empty())
        return 0;
    int n = 0;
    std::string out;
    size_t pos = 0;
    // The search goes on behind each hit in the old text, so inserted text is not searched again:
    // "aaa" with "aa" to "b" gives "ba" and 1.
    for (size_t hit; (hit = m_s.find(f, pos)) != std::string::npos; pos = hit + f.size()) {
        out.append(m_s, pos, hit - pos);
        out += t;
        ++n;
    }
    out.append(m_s, pos, std::string::npos);
    CheckLength(out.size());
    m_s = std::move(out);
    if (n > 0)
        m_fileBytes.reset();
    return n;
}

namespace {

void EraseLeading(std::string& s, const char* chars) {
    size_t p = s.find_first_not_of(chars);
    s.erase(0, p == std::string::npos ? s.size() : p);
}

void EraseTrailing(std::string& s, const char* chars) {
    size_t p = s.find_last_not_of(chars);
    s.erase(p == std::string::npos ? 0 : p + 1);
}

}  // namespace

// A leading ASCII byte of the file bytes is always a character of its own.
CString& CString::TrimLeft(const char* chars) {
    EraseLeading(m_s, chars);
    if (m_fileBytes && IsAscii(chars))
        EraseLeading(*m_fileBytes, chars);
    else
        m_fileBytes.reset();
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    EraseTrailing(m_s, chars);
    // A backslash (0x5C) in chars may be the second byte of a character such as 95 5C, so trimming
    // it bytewise could cut that character in half; the bytes are dropped instead.
    if (m_fileBytes && NeverTrailBytes(chars))
        EraseTrailing(*m_fileBytes, chars);
    else
        m_fileBytes.reset();
    return *this;
}

bool CString::RemoveSuffix(const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (m_s.size() < n || m_s.compare(m_s.size() - n, n, suffix) != 0)
        return false;
    m_s.erase(m_s.size() - n);
    // The text has already been shortened, so the bytes must lose the same suffix or go. A suffix
    // with letters, such as ".txt", fails NeverTrailBytes and drops them.
    if (m_fileBytes && NeverTrailBytes(suffix) && m_fileBytes->size() >= n &&
        m_fileBytes->compare(m_fileBytes->size() - n, n, suffix) == 0)
        m_fileBytes->erase(m_fileBytes->size() - n);
    else
        m_fileBytes.reset();
    return true;
}

CString& CString::MakeLower() {
    std::transform(m_s.begin(), m_s.end(), m_s.begin(), AsciiLower);
    m_fileBytes.reset();
    return *this;
}

CString& CString::MakeUpper() {
    std::transform(m_s.begin(), m_s.end(), m_s.begin(), AsciiUpper);
    m_fileBytes.reset();
    return *this;
}

void CString::FormatV(const char* fmt, va_list args) {
    // Labels and files always carry a decimal point, whatever the user's locale.
    CClassicLocale classic;
    va_list copy;
    // The first pass uses up the argument list it is given, so it measures with a copy and args
    // stays fresh for the second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        Empty();
        return;
    }
    // One byte more for the NUL that vsnprintf writes: "%d" with 42 gives n = 2, a buffer of 3,
    // then a text of 2. Building in out lets an argument point into this very text.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    m_s = std::move(out);
    m_fileBytes.reset();
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    CString tail;
    va_list args;
    va_start(args, fmt);
    tail.FormatV(fmt, args);
    va_end(args);
    *this += tail;
}

CString CString::Formatted(const char* fmt, ...) {
    CString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}
