#pragma once
// Memory for the pixels of a level. Large buffers are mapped whole, on page
// boundaries, so that their pages can be asked for ahead of use (CPrefault).

#include <cstddef>
#include <cstdint>
#include <memory>

// At least this many bytes are mapped on their own.
constexpr std::size_t kMappedPixelBytes = std::size_t(16) << 20;

// bytes of uninitialised memory; null when there is none.
std::shared_ptr<std::uint8_t> AllocatePixels(std::size_t bytes);
