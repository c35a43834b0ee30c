#include "platform/Codec932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// One converter per direction and thread; opening one loads a gconv module,
// which is far too slow to repeat for every line of a file.
class CConverter {
public:
    CConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~CConverter() {
        if (Usable())
            iconv_close(m_cd);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    bool Usable() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + left) as it can, appending to out.
    // Returns 0 when all was converted, otherwise the errno that stopped it
    // (in and left then point at the offending bytes).
    int Convert(char*& in, size_t& left, std::string& out) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            size_t rc = iconv(m_cd, &in, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG)
                return errno;
        }
        return 0;
    }

private:
    iconv_t m_cd;
};

CConverter& ToCp932() {
    thread_local CConverter converter("CP932", "UTF-8");
    return converter;
}

CConverter& FromCp932() {
    thread_local CConverter converter("UTF-8", "CP932");
    return converter;
}

// Most lines of both files are ASCII, which CP932 holds as it is.
bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The escapes are U+F780 to U+F7FF: EF 9E 80 to EF 9F BF in UTF-8.
constexpr size_t kEscapeLength = 3;

std::string EscapeUtf8(unsigned char byte) {
    const unsigned code = cp932::kEscapeBase + byte;
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// The byte that the escape at utf8[i] stands for, or -1 when there is none.
int EscapedByteAt(const std::string& utf8, size_t i) {
    if (i + kEscapeLength > utf8.size() || static_cast<unsigned char>(utf8[i]) != 0xEF)
        return -1;
    const unsigned char second = static_cast<unsigned char>(utf8[i + 1]);
    const unsigned char third = static_cast<unsigned char>(utf8[i + 2]);
    if ((second != 0x9E && second != 0x9F) || third < 0x80 || third > 0xBF)
        return -1;
    const unsigned code = 0xF000 | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
    return static_cast<int>(code - cp932::kEscapeBase);
}

std::string DecodeText(const std::string& bytes) {
    CConverter& converter = FromCp932();
    if (IsAscii(bytes) || !converter.Usable())
        return bytes;
    std::string in = bytes;
    char* p = in.data();
    size_t left = in.size();
    std::string out;
    while (converter.Convert(p, left, out) != 0) {
        // EILSEQ or a sequence cut short at the end (EINVAL): the first byte
        // becomes its escape and the rest is decoded.
        const unsigned char byte = static_cast<unsigned char>(*p);
        out += byte < 0x80 ? std::string(1, static_cast<char>(byte)) : EscapeUtf8(byte);
        ++p;
        --left;
    }
    return out;
}

// Converts utf8[first, last) with iconv, appending to out.
bool ConvertRun(std::string& utf8, size_t first, size_t last, std::string& out) {
    char* p = utf8.data() + first;
    size_t left = last - first;
    return ToCp932().Convert(p, left, out) == 0;
}

// Each character's code, escapes as their bytes.
bool EncodeCodes(const std::string& utf8, std::string& bytes) {
    if (IsAscii(utf8)) {
        bytes = utf8;
        return true;
    }
    if (!ToCp932().Usable())
        return false;
    std::string in = utf8;
    std::string out;
    size_t run = 0;
    for (size_t i = 0; i < in.size();) {
        const int escaped = EscapedByteAt(in, i);
        if (escaped < 0) {
            ++i;
            continue;
        }
        if (!ConvertRun(in, run, i, out))
            return false;
        out += static_cast<char>(escaped);
        i += kEscapeLength;
        run = i;
    }
    if (!ConvertRun(in, run, in.size(), out))
        return false;
    // Some characters map onto the form of another one (iconv may, for
    // instance, give a character the bytes of its look-alike), and an escaped
    // first byte may pair with the next character's; only a text that comes
    // back unchanged is held by CP932.
    if (DecodeText(out) != utf8)
        return false;
    bytes = std::move(out);
    return true;
}

}  // namespace

namespace cp932 {

CString EscapeOf(unsigned char byte) {
    return CString(EscapeUtf8(byte));
}

int OpenLeadByte(const CString& text) {
    const std::string& s = text.str();
    if (s.size() < kEscapeLength)
        return 0;
    const int byte = EscapedByteAt(s, s.size() - kEscapeLength);
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? byte : 0;
}

bool Pairs(int lead, char next) {
    const std::string pair{static_cast<char>(lead), next};
    return DecodeText(pair).compare(0, kEscapeLength,
                                    EscapeUtf8(static_cast<unsigned char>(lead))) != 0;
}

CString Decode(std::string bytes) {
    if (IsAscii(bytes))
        return CString(std::move(bytes));
    CString text(DecodeText(bytes));
    text.SetFileBytes(std::move(bytes));
    return text;
}

bool Encode(const CString& utf8, std::string& bytes) {
    if (const std::string* fileBytes = utf8.GetFileBytes()) {
        bytes = *fileBytes;
        return true;
    }
    return EncodeCodes(utf8.str(), bytes);
}

bool CanHold(const CString& utf8) {
    std::string ignored;
    return Encode(utf8, ignored);
}

std::string SortKey(const CString& utf8) {
    std::string bytes;
    return EncodeCodes(utf8.str(), bytes) ? bytes : utf8.str();
}

}  // namespace cp932
