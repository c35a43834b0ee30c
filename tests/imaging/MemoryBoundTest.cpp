// The memory bound from MENSORA_MAX_IMAGE_MB: whole megabytes from 1 to
// 1048576, anything else said once and replaced by the default, which is the
// smaller of 4 GiB and half the machine's memory.

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "ImagingTestSupport.h"
#include "imaging/MemoryBound.h"

namespace {

// Most cases call CMemoryBound::FromText with a text and a stated amount of physical memory, so
// their results do not depend on the machine. Bytes gives the bound in force and Problem the
// complaint, empty when there is nothing to say. The last test takes the whole way instead, from
// the environment variable through CImage::Load to what appears on stderr. Both constants are 64
// bits wide, since products such as 1048576 * kMiB, 2 to the 40th, overflow an int.
constexpr std::uint64_t kMiB = 1 << 20, kGiB = 1 << 30;

TEST(MemoryBound, WholeMegabytesFrom1To1048576) {
    const struct {
        const char* text;
        std::uint64_t bytes;
    } cases[] = {
        {"1", kMiB},
        {"64", 64 * kMiB},
        {"0064", 64 * kMiB},
        {"1048576", 1048576 * kMiB},
    };
    for (const auto& c : cases) {
        const CMemoryBound bound = CMemoryBound::FromText(c.text, 16 * kGiB);
        EXPECT_EQ(bound.Bytes(), c.bytes) << c.text;
        EXPECT_EQ(bound.Problem(), "") << c.text;
    }
}

TEST(MemoryBound, GarbageGivesTheDefaultAndSaysWhy) {
    for (const char* text : {"12abc", "-1", "0", "64 ", " 64", "+64", "", "6.5", "0x40", "1048577",
                             "99999999999999999999999", "64MB"}) {
        // Half of 16 GiB is 8 GiB, so the default here is the 4 GiB cap, which no partial reading
        // of these texts would give.
        const CMemoryBound bound = CMemoryBound::FromText(text, 16 * kGiB);
        EXPECT_EQ(bound.Bytes(), 4 * kGiB) << '"' << text << '"';
        EXPECT_NE(bound.Problem().find(std::string("\"") + text + "\""), std::string::npos)
            << bound.Problem();
        EXPECT_NE(bound.Problem().find("MENSORA_MAX_IMAGE_MB"), std::string::npos);
    }
}

TEST(MemoryBound, DefaultIsTheSmallerOf4GiBAndHalfTheMemory) {
    const struct {
        std::uint64_t physical, bytes;
    } cases[] = {
        {64 * kGiB, 4 * kGiB}, {8 * kGiB, 4 * kGiB}, {6 * kGiB, 3 * kGiB},
        {2 * kGiB, 1 * kGiB},  {0, 4 * kGiB},  // memory unknown
    };
    for (const auto& c : cases) {
        // A null text stands for no setting at all: the default applies without complaint.
        EXPECT_EQ(CMemoryBound::FromText(nullptr, c.physical).Bytes(), c.bytes) << c.physical;
        EXPECT_EQ(CMemoryBound::FromText(nullptr, c.physical).Problem(), "");
    }
}

TEST(MemoryBound, LoadingSaysOnceAndUsesTheDefault) {
    TempDir dir;
    // 2000 × 2000 at 24 bits: 21 MB kept with its pyramid, beyond the 12 MB
    // that a lenient reading of "12abc" would give.
    BmpSpec s;
    s.width = s.height = 2000;
    s.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * y); };
    WriteBytes(dir.File("in.bmp"), MakeBmp(s));
    EnvGuard bound("MENSORA_MAX_IMAGE_MB", "12abc-LoadingSaysOnce");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        CImage image;
        EXPECT_NE(image.Load(dir.File("in.bmp").c_str(), CLoadOption()), 0)
            << image.GetLastErrorText().str();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // Three loads under the same setting may add one line between them, so any other output on
    // stderr fails here too.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("\"12abc-LoadingSaysOnce\""), std::string::npos) << said;
    EXPECT_NE(said.find("default"), std::string::npos) << said;
}

}  // namespace
