#pragma once
// CMemoryBound: how many bytes one image may take while it loads and once
// loaded, its pyramid and the decoder's own buffers included. The environment
// variable MENSORA_MAX_IMAGE_MB sets it in megabytes (MiB); without it, the
// smaller of 4 GiB and half the machine's memory.

#include <cstdint>
#include <string>

class CMemoryBound {
public:
    static constexpr const char* kVariable = "MENSORA_MAX_IMAGE_MB";
    static constexpr std::uint64_t kMaxMegabytes = 1048576;  // 1 TiB
    static constexpr std::uint64_t kDefaultCapMegabytes = 4096;

    // From the variable's text (null when it is not set) on a machine with
    // physicalBytes of memory. Text that is not a whole number from 1 to
    // kMaxMegabytes gives the default and says why in Problem().
    static CMemoryBound FromText(const char* text, std::uint64_t physicalBytes);
    // From this process's environment and this machine.
    static CMemoryBound OfProcess();
    // OfProcess for a load; when the variable is found unusable, the process
    // says so on standard error, once for each text it is set to.
    static std::uint64_t BytesForLoad();

    std::uint64_t Bytes() const { return m_bytes; }
    // What is wrong with the variable's text; empty when it was usable or not set.
    const std::string& Problem() const { return m_problem; }

private:
    std::uint64_t m_bytes = 0;
    std::string m_problem;
};
