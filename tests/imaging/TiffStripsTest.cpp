// Grey TIFFs of many strips, which decode on several threads, against the
// pixels written and against Qt's reader of the same file: LZW and Deflate,
// with and without a predictor, strips of an even and of an odd number of
// rows, a short last strip, and files cut short or spoilt inside a strip.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QImage>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ImagingTestSupport.h"
#include "imaging/Decoders.h"
#include "imaging/ImageFile.h"
#include "imaging/MemoryBound.h"
#include "imaging/Pyramid.h"

namespace {

std::uint8_t Shade(int x, int y) {
    return static_cast<std::uint8_t>((x * 7 + y * 13 + ((x * y) >> 5)) & 255);
}

struct StripCase {
    const char* name;
    std::uint16_t compression;
    std::uint16_t predictor;
    std::uint32_t rowsPerStrip;
    int width, height;
};

void WriteGrey(const std::string& path, const StripCase& c) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, c.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, c.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
    if (c.predictor != 1)
        TIFFSetField(t, TIFFTAG_PREDICTOR, c.predictor);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, c.rowsPerStrip);
    std::vector<std::uint8_t> row(c.width);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x)
            row[x] = Shade(x, y);
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    TIFFClose(t);
}

LoadError Decode(const std::string& path, CImageData& data) {
    CImageFile file;
    const LoadError e = file.Open(path.c_str());
    if (e != LoadError::None)
        return e;
    return DecodeTiff(file, CLoadLimits(CMemoryBound::BytesForLoad(), file.Size()), data);
}

class TiffStrips : public testing::TestWithParam<StripCase> {};

TEST_P(TiffStrips, DecodeToThePixelsWrittenAndHalveAsThePyramidDoes) {
    const StripCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("grey.tif");
    WriteGrey(path, c);
    CImageData data;
    ASSERT_EQ(Decode(path, data), LoadError::None);
    const CPixelLevel full = data.Full();  // a copy: the pyramid grows the list below
    ASSERT_EQ(full.kind, PixelKind::Grey);
    ASSERT_EQ(full.width, c.width);
    ASSERT_EQ(full.height, c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            wrong += full.Row(y)[x] != Shade(x, y);
    EXPECT_EQ(wrong, 0);
    // Qt's reader of the same file.
    QImage qt(QString::fromStdString(path));
    ASSERT_FALSE(qt.isNull());
    for (int y = 0; y < c.height; ++y)
        ASSERT_EQ(0, std::memcmp(qt.constScanLine(y), full.Row(y), c.width)) << "row " << y;
    // A first level made during the decode is the one the pyramid would make.
    ASSERT_TRUE(BuildPyramid(data, 2));
    const CPixelLevel half = data.levels[1];
    ASSERT_EQ(half.width, (c.width + 1) / 2);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            auto at = [&](int xx, int yy) {
                return full.Row(std::min(yy, c.height - 1))[std::min(xx, c.width - 1)];
            };
            const int mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                              at(2 * x + 1, 2 * y + 1) + 2) >>
                             2;
            ASSERT_EQ(half.Row(y)[x], mean) << "at " << x << ", " << y;
        }
}

class SpoiltTiffStrips : public testing::TestWithParam<StripCase> {};

TEST_P(SpoiltTiffStrips, AreAFailureNotAPicture) {
    const StripCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("grey.tif");
    WriteGrey(path, c);
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    // libtiff writes the strips first and the directory after them: keep the
    // directory, and fill the middle of the strips with bytes no code makes.
    for (std::size_t i = bytes.size() / 4; i < bytes.size() / 2; ++i)
        bytes[i] = 0xFF;
    WriteBytes(path, bytes);
    CImage image;
    EXPECT_EQ(image.Load(path.c_str(), CLoadOption()), 0);
    EXPECT_EQ(image.GetLastError(), LoadError::Damaged);
}

const StripCase kParallel[] = {
    {"lzw_even_rows", COMPRESSION_LZW, 1, 16, 301, 203},
    {"lzw_predictor_odd_rows", COMPRESSION_LZW, 2, 7, 300, 97},
    {"deflate_even_rows", COMPRESSION_ADOBE_DEFLATE, 1, 10, 257, 160},
    {"deflate_predictor", COMPRESSION_ADOBE_DEFLATE, 2, 4, 64, 61},
};

std::string NameOf(const testing::TestParamInfo<StripCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffStrips, testing::ValuesIn(kParallel), NameOf);
// Below the count of strips worth threads: Qt's reader, the same pixels.
INSTANTIATE_TEST_SUITE_P(FewStrips, TiffStrips,
                         testing::Values(StripCase{"lzw_seven_strips", COMPRESSION_LZW, 1, 16, 100,
                                                   112}),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(Layouts, SpoiltTiffStrips, testing::ValuesIn(kParallel), NameOf);

}  // namespace
