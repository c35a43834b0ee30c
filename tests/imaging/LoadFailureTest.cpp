// Files that must not load: each fails with its reason, and the image object
// keeps what it held.

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "ImagingTestSupport.h"

namespace {

LoadError LoadResult(const std::string& path) {
    CImage image;
    int ok = image.Load(path.c_str(), CLoadOption());
    EXPECT_EQ(ok == 0, image.GetLastError() != LoadError::None);
    EXPECT_EQ(image.GetLastErrorText().IsEmpty(), ok != 0);
    EXPECT_EQ(image.m_bHasImage, ok != 0);
    return image.GetLastError();
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, double keep) {
    bytes.resize(static_cast<std::size_t>(bytes.size() * keep));
    return bytes;
}

TEST(LoadFailure, EachFailureHasItsReason) {
    TempDir dir;
    // Noise does not compress: cutting the file cuts pixel data.
    ASSERT_TRUE(RunIn(dir, "convert -size 300x200 xc: +noise Random big.jpg"));
    ASSERT_TRUE(RunIn(dir, "convert -size 300x200 xc: +noise Random -interlace JPEG prog.jpg"));
    ASSERT_TRUE(RunIn(dir, "convert -size 300x200 xc: +noise Random -compress None big.tif"));
    ASSERT_TRUE(RunIn(dir, "convert -size 300x200 xc: +noise Random -compress LZW lzw.tif"));
    ASSERT_TRUE(RunIn(dir, "convert -size 300x200 xc: +noise Random big.bmp"));
    ASSERT_TRUE(RunIn(dir, "mkdir folder"));
    WriteBytes(dir.File("empty"), {});
    WriteBytes(dir.File("text"), {'h', 'e', 'l', 'l', 'o', '\n'});
    WriteBytes(dir.File("jpeg.cut"), Cut(ReadBytes(dir.File("big.jpg")), 0.6));
    WriteBytes(dir.File("prog.cut"), Cut(ReadBytes(dir.File("prog.jpg")), 0.6));
    WriteBytes(dir.File("jpeg.header"), Cut(ReadBytes(dir.File("big.jpg")), 0.02));
    WriteBytes(dir.File("tif.cut"), Cut(ReadBytes(dir.File("big.tif")), 0.6));
    WriteBytes(dir.File("lzw.cut"), Cut(ReadBytes(dir.File("lzw.tif")), 0.6));
    WriteBytes(dir.File("bmp.cut"), Cut(ReadBytes(dir.File("big.bmp")), 0.6));
    WriteBytes(dir.File("tiff.header"), {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0});
    // A BMP header declaring 100000 × 100000 pixels at 24 bits (30 GB).
    BmpSpec huge;
    huge.width = 1, huge.height = 1;
    huge.pixel = [](int, int) { return 0u; };
    std::vector<std::uint8_t> bmp = MakeBmp(huge);
    for (int i = 0; i < 2; ++i)
        PutLe(bmp, 0, 0);
    const std::uint32_t side = 100000;
    for (int k = 0; k < 4; ++k)
        bmp[18 + k] = bmp[22 + k] = static_cast<std::uint8_t>(side >> (8 * k));
    WriteBytes(dir.File("huge.bmp"), bmp);

    const struct {
        const char* file;
        LoadError error;
    } cases[] = {
        {"missing", LoadError::CannotOpen},  {"folder", LoadError::CannotOpen},
        {"empty", LoadError::UnknownFormat}, {"text", LoadError::UnknownFormat},
        {"jpeg.cut", LoadError::Damaged},    {"prog.cut", LoadError::Damaged},
        {"jpeg.header", LoadError::Damaged}, {"tif.cut", LoadError::Damaged},
        {"lzw.cut", LoadError::Damaged},     {"bmp.cut", LoadError::Damaged},
        {"tiff.header", LoadError::Damaged}, {"huge.bmp", LoadError::TooLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadResult(dir.File(c.file)), c.error) << c.file;
    // The whole files load: the cuts, not the files, are at fault.
    for (const char* whole : {"big.jpg", "prog.jpg", "big.tif", "lzw.tif", "big.bmp"})
        EXPECT_EQ(LoadResult(dir.File(whole)), LoadError::None) << whole;
}

TEST(LoadFailure, BoundCountsThePyramid) {
    TempDir dir;
    // 3000 × 3000, kept with its pyramid: 1.1 + 0.8 MB at one bit a pixel
    // (the grey levels start at a quarter), 9 + 3 MB as grey, 36 + 12 MB as
    // colour.
    ASSERT_TRUE(
        RunIn(dir, "convert -size 3000x3000 xc:white -type Bilevel -compress Group4 g4.tif"));
    ASSERT_TRUE(RunIn(
        dir, "convert -size 3000x3000 xc:white -type Grayscale -depth 8 -compress LZW grey.tif"));
    ASSERT_TRUE(
        RunIn(dir, "convert -size 3000x3000 xc:white -type TrueColor -quality 50 colour.jpg"));
    const struct {
        const char* file;
        const char* megabytes;
        LoadError error;
    } cases[] = {
        {"g4.tif", "2", LoadError::None},      {"g4.tif", "1", LoadError::TooLarge},
        {"grey.tif", "12", LoadError::None},   {"grey.tif", "10", LoadError::TooLarge},
        {"colour.jpg", "47", LoadError::None}, {"colour.jpg", "40", LoadError::TooLarge},
    };
    for (const auto& c : cases) {
        EnvGuard bound("MENSORA_MAX_IMAGE_MB", c.megabytes);
        EXPECT_EQ(LoadResult(dir.File(c.file)), c.error) << c.file << " within " << c.megabytes;
    }
}

TEST(LoadFailure, FailedLoadKeepsThePreviousImage) {
    TempDir dir;
    ASSERT_TRUE(RunIn(dir, "convert -size 7x5 xc:red a.bmp"));
    WriteBytes(dir.File("bad"), {'B', 'M', 0, 0});
    CImage image;
    ASSERT_NE(image.Load(dir.File("a.bmp").c_str(), CLoadOption()), 0);
    EXPECT_EQ(image.Load(dir.File("bad").c_str(), CLoadOption()), 0);
    EXPECT_FALSE(image.GetLastErrorText().IsEmpty());
    EXPECT_TRUE(image.m_bHasImage);
    EXPECT_EQ(image.m_nWidth, 7);
    EXPECT_TRUE(Near(PixelAt(image, 6, 4), 0xFF0000, 0));
}

TEST(LoadFailure, NoImageNoInfo) {
    CImage image;
    CImageInfo info;
    info.m_nDpiX = 1;
    EXPECT_FALSE(image.GetInfo(info));
    EXPECT_EQ(info.m_nDpiX, 1);
    EXPECT_FALSE(image.m_bHasImage);
}

}  // namespace
