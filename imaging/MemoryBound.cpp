/*
 * Turns the text of an environment variable and the size of the machine's memory into one byte
 * count. OfProcess gathers the two and FromText judges them, falling back to the default when the
 * text is unusable; BytesForLoad goes through both and reports the problem, with the last message
 * shared between threads under a mutex.
 */
#include "imaging/MemoryBound.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

constexpr std::uint64_t kMegabyte = 1 << 20;

std::uint64_t DefaultBytes(std::uint64_t physicalBytes) {
    const std::uint64_t cap = CMemoryBound::kDefaultCapMegabytes * kMegabyte;
    // Memory of unknown size (0) gets the whole cap; 6 GiB gives 3 GiB, and 16 GiB gives the cap
    // of 4 GiB.
    return physicalBytes == 0 ? cap : std::min(cap, physicalBytes / 2);
}

// Digits only, no sign, blank or suffix: "64 " or "12abc" are typing slips
// that a lenient reading would turn into some other bound.
bool ParseMegabytes(const char* text, std::uint64_t& megabytes) {
    std::uint64_t value = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        // Tested after each digit, so value cannot overflow however long the text is.
        if (value > CMemoryBound::kMaxMegabytes)
            return false;
    }
    // Empty text, anything after the digits, and zero all fail, and megabytes is then left as it
    // was.
    if (p == text || *p != '\0' || value == 0)
        return false;
    megabytes = value;
    return true;
}

std::uint64_t PhysicalBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for what it cannot tell; that becomes 0, which DefaultBytes takes as
    // unknown.
    return pages > 0 && size > 0 ? std::uint64_t(pages) * std::uint64_t(size) : 0;
}

}  // namespace

CMemoryBound CMemoryBound::FromText(const char* text, std::uint64_t physicalBytes) {
    CMemoryBound bound;
    bound.m_bytes = DefaultBytes(physicalBytes);
    std::uint64_t megabytes = 0;
    if (!text)
        return bound;
    if (ParseMegabytes(text, megabytes)) {
        bound.m_bytes = megabytes * kMegabyte;
        return bound;
    }
    bound.m_problem = std::string(kVariable) + "=\"" + text +
                      "\" is not a whole number of megabytes from 1 to " +
                      std::to_string(kMaxMegabytes);
    return bound;
}

CMemoryBound CMemoryBound::OfProcess() {
    return FromText(std::getenv(kVariable), PhysicalBytes());
}

std::uint64_t CMemoryBound::BytesForLoad() {
    static std::mutex mutex;
    static std::string told;  // the text said last
    const CMemoryBound bound = OfProcess();
    std::lock_guard<std::mutex> lock(mutex);
    if (!bound.m_problem.empty() && bound.m_problem != told) {
        told = bound.m_problem;
        std::fprintf(stderr, "%s: %s; using the default of %llu MB\n",
                     program_invocation_short_name, bound.m_problem.c_str(),
                     static_cast<unsigned long long>(bound.m_bytes / kMegabyte));
    }
    return bound.m_bytes;
}
