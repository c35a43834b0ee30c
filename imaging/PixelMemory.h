#pragma once
// Memory for the pixels of a level. The kernel hands out fresh pages zeroed
// on first touch, and a large image touches hundreds of thousands of them:
// buffers of many megabytes are asked for in huge pages, which take one fault
// where small pages take 512.

#include <cstddef>
#include <cstdint>
#include <memory>

// At least this many bytes are worth huge pages.
constexpr std::size_t kHugePixelBytes = std::size_t(16) << 20;

// bytes of uninitialised memory; null when there is none.
std::shared_ptr<std::uint8_t> AllocatePixels(std::size_t bytes);
