#include "platform/Codec932.h"

#include <iconv.h>

#include <cerrno>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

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

bool EncodeExact(const std::string& utf8, std::string& bytes) {
    CConverter& converter = ToCp932();
    if (!converter.Usable())
        return false;
    std::string in = utf8;
    char* p = in.data();
    size_t left = in.size();
    std::string out;
    if (converter.Convert(p, left, out) != 0)
        return false;
    bytes = std::move(out);
    return true;
}

}  // namespace

namespace cp932 {

CString Decode(const std::string& bytes) {
    CConverter& converter = FromCp932();
    if (!converter.Usable())
        return CString(bytes);
    std::string in = bytes;
    char* p = in.data();
    size_t left = in.size();
    std::string out;
    while (converter.Convert(p, left, out) != 0) {
        // EILSEQ or a sequence cut short at the end (EINVAL): one byte
        // becomes one replacement character and the rest is decoded.
        out += kReplacement;
        ++p;
        --left;
    }
    return CString(std::move(out));
}

bool Encode(const CString& utf8, std::string& bytes) {
    std::string encoded;
    if (!EncodeExact(utf8.str(), encoded))
        return false;
    // Some characters map onto the form of another one (iconv may, for
    // instance, give a character the bytes of its look-alike); only a text that
    // comes back unchanged is held by CP932.
    if (Decode(encoded) != utf8)
        return false;
    bytes = std::move(encoded);
    return true;
}

bool CanHold(const CString& utf8) {
    std::string ignored;
    return Encode(utf8, ignored);
}

std::string SortKey(const CString& utf8) {
    std::string bytes;
    return Encode(utf8, bytes) ? bytes : utf8.str();
}

}  // namespace cp932
