/*
 * Takes small pixel buffers from the heap and large ones from an anonymous mapping, each with the
 * deleter that matches where it came from.
 */
#include "imaging/PixelMemory.h"

#include <sys/mman.h>

#include <new>

std::shared_ptr<std::uint8_t> AllocatePixels(std::size_t bytes) {
    if (bytes < kMappedPixelBytes) {
        return std::shared_ptr<std::uint8_t>(new (std::nothrow) std::uint8_t[bytes],
                                             std::default_delete<std::uint8_t[]>());
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // munmap needs the length as well as the address, so the deleter carries it.
    return std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(p),
                                         [bytes](std::uint8_t* q) { munmap(q, bytes); });
}
