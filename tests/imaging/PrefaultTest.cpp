// Getting a buffer's pages ready beside a decoder must never change what the
// decoder has written there, nor leave the rest other than zero.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "imaging/PixelMemory.h"
#include "imaging/Prefault.h"

namespace {

TEST(Prefault, KeepsWhatIsWrittenAndZeroesTheRest) {
    const std::size_t bytes = std::size_t(40) << 20;
    std::shared_ptr<std::uint8_t> pixels = AllocatePixels(bytes);
    ASSERT_TRUE(pixels);
    // What a decoder has written before and while the helpers run.
    for (std::size_t i = 0; i < bytes / 3; ++i)
        pixels.get()[i] = static_cast<std::uint8_t>(i * 7 + 1);
    {
        const CPrefault prefault(pixels.get(), bytes, 3);
        for (std::size_t i = bytes / 3; i < bytes / 2; ++i)
            pixels.get()[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        wrong += pixels.get()[i] != (i < bytes / 2 ? static_cast<std::uint8_t>(i * 7 + 1) : 0);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
