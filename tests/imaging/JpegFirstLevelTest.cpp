// On one CPU the JPEG decoder halves each two rows into the pyramid's first
// level as it decodes them: that level must be the one the pyramid would make
// from the decoded pixels, for colour and grey, odd and even heights. The
// test confines itself to one CPU for the decode.

#include <gtest/gtest.h>
#include <sched.h>

#include <cstring>
#include <string>

#include "ImagingTestSupport.h"
#include "JpegWriter.h"
#include "imaging/Decoders.h"
#include "imaging/ImageFile.h"
#include "imaging/MemoryBound.h"
#include "imaging/Pyramid.h"

namespace {

struct JpegCase {
    const char* name;
    bool grey;
    int width, height;
};

// Runs the process on one of its CPUs for its lifetime.
class OneCpu {
public:
    OneCpu() {
        CPU_ZERO(&m_saved);
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &m_saved)) {
                CPU_SET(c, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCpu() { sched_setaffinity(0, sizeof m_saved, &m_saved); }

private:
    cpu_set_t m_saved;
};

class JpegFirstLevel : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegFirstLevel, IsThePyramidsOwn) {
    TempDir dir;
    const std::string path = dir.File("in.jpg");
    const JpegCase& c = GetParam();
    JpegPicture picture;
    picture.width = c.width, picture.height = c.height, picture.grey = c.grey;
    picture.sample = [](int x, int y, int channel) {
        return ((x * 3 + channel) * 37 + y * 11) ^ (x >> 1);
    };
    WriteJpeg(path, picture);
    CImageFile file;
    ASSERT_EQ(file.Open(path.c_str()), LoadError::None);
    CImageData decoded;
    {
        const OneCpu one;
        ASSERT_EQ(LoadThreads(), 1);
        ASSERT_EQ(DecodeJpeg(file, CLoadLimits(CMemoryBound::BytesForLoad(), file.Size()), decoded),
                  LoadError::None);
    }
    ASSERT_EQ(decoded.levels.size(), 2u);
    // The same pixels with a pyramid of their own.
    CImageData plain;
    plain.levels.assign(1, decoded.Full());
    ASSERT_TRUE(BuildPyramid(plain, 1));
    const CPixelLevel made = decoded.levels[1], expected = plain.levels[1];
    ASSERT_EQ(made.width, expected.width);
    ASSERT_EQ(made.height, expected.height);
    const int rowBytes = made.width * (made.kind == PixelKind::Colour ? 4 : 1);
    for (int y = 0; y < made.height; ++y)
        ASSERT_EQ(0, std::memcmp(made.Row(y), expected.Row(y), rowBytes)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegFirstLevel,
    testing::Values(JpegCase{"colour_odd", false, 123, 77}, JpegCase{"colour_even", false, 64, 40},
                    JpegCase{"grey_odd", true, 91, 33}, JpegCase{"one_row", false, 50, 1}),
    [](const testing::TestParamInfo<JpegCase>& param) { return std::string(param.param.name); });

}  // namespace
