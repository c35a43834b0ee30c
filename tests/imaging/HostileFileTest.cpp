// Small hostile files: each is refused, or loads within the bounds that
// every file of at most 64 KB keeps (1 GiB; the time is measured in bench/).

#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "ImagingTestSupport.h"

namespace {

class Hostile : public testing::TestWithParam<HostileFile> {};

TEST_P(Hostile, RefusedOrLoadedWithinBounds) {
    const HostileFile& h = GetParam();
    EnvGuard defaultBound("MENSORA_MAX_IMAGE_MB", nullptr);
    const std::vector<std::uint8_t> bytes = h.make();
    ASSERT_FALSE(bytes.empty());
    ASSERT_LE(bytes.size(), kHostileFileMaxBytes);
    TempDir dir;
    WriteBytes(dir.File(h.name), bytes);
    CImage image;
    const int loaded = image.Load(dir.File(h.name).c_str(), CLoadOption());
    EXPECT_EQ(image.GetLastError(), h.expected) << image.GetLastErrorText().str();
    if (loaded) {
        EXPECT_LE(image.GetPixelBytes(), 1ull << 30);
        Frame f(40, 30);
        image.DrawToBuffer(f.buffer, RECT{0, 0, 40, 30},
                           RECT{0, 0, image.m_nWidth, image.m_nHeight});
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Hostile, testing::ValuesIn(HostileFiles()),
                         [](const testing::TestParamInfo<HostileFile>& i) {
                             std::string name = i.param.name;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace
