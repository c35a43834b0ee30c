#include "imaging/Prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Taken in order from the start, so that the pages stay ahead of the decoder.
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;

}  // namespace

CPrefault::CPrefault(std::uint8_t* pixels, std::size_t bytes, int threads) {
    // madvise wants the start on a page boundary; a buffer of its own mapping
    // starts on one, anything else is left alone.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const bool aligned = reinterpret_cast<std::uintptr_t>(pixels) % page == 0;
    m_begin = pixels;
    m_chunks = aligned && threads > 0 ? bytes / kChunkBytes : 0;
    const std::size_t helpers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 0)), m_chunks);
    for (std::size_t t = 0; t < helpers; ++t)
        m_threads.emplace_back(&CPrefault::Run, this);
}

CPrefault::~CPrefault() {
    m_stop = true;
    for (std::thread& t : m_threads)
        t.join();
}

void CPrefault::Run() {
    for (std::size_t c; !m_stop && (c = m_next++) < m_chunks;) {
        // Without MADV_POPULATE_WRITE (kernels before 5.14) the decoder
        // faults the pages in itself, as it would anyway.
        if (madvise(m_begin + c * kChunkBytes, kChunkBytes, MADV_POPULATE_WRITE) != 0)
            return;
    }
}
