// Every kind of file that Load must read, made in the test by ImageMagick or
// byte by byte: size, resolution in both axes and pixels at known places.

#include <gtest/gtest.h>
#include <tiffio.h>

#include "BmpBuilder.h"
#include "ImagingTestSupport.h"

namespace {

// Makes small pictures with known contents, loads them with CImage::Load and compares size,
// resolution and pixels with what went in. TIFF and JPEG kinds come mostly from shell commands
// held in a table, while the BMP variants, an EXIF segment and a large fax page are put together
// in code. The two parameterised suites share one layout, a coloured block top left and another
// bottom right on white, so mirrored or shifted rows show. The remaining tests cover EXIF
// resolution, stored orientation, loading a rewritten file and a page of 35 million pixels.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF,
                        kGrey = 0x808080;

// The test picture, 19 × 9 (odd, and not a whole number of bytes at 1 bit):
// region A (x < 8, y < 4) and region B (x ≥ 8, y ≥ 4) on white.
const char* const kColourPicture =
    "-size 19x9 xc:white -fill red -draw 'rectangle 0,0 7,3' -fill blue -draw 'rectangle 8,4 18,8'";
// The third value, mid-grey, tells real grey decoding from a reduction to black and white.
const char* const kGreyPicture =
    "-size 19x9 xc:white -fill black -draw 'rectangle 0,0 7,3' -fill '#808080' "
    "-draw 'rectangle 8,4 18,8' -colorspace Gray -type Grayscale";
// Region B is left out, as one bit has no third value; the cases that use this picture expect
// white there.
const char* const kBilevelPicture =
    "-size 19x9 xc:white -fill black -draw 'rectangle 0,0 7,3' -type Bilevel";

struct Case {
    const char* name;
    std::string command;  // writes the file "in" in the test's folder
    std::uint32_t a, b;   // colours of regions A and B
    // 0 or 1 where the coding loses nothing, 8 to 60 where JPEG changes the colours.
    int tolerance;
    int dpiX, dpiY;
    const char* format;
    // GoogleTest finds this friend by argument-dependent lookup; without it a failure would print
    // the struct as raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// convert picks the format from the extension of `file`, so the rename to "in" comes after.
// Because of the &&, a failed conversion leaves no "in" and fails the whole command.
std::string Magick(const char* picture, const std::string& options, const char* file) {
    return std::string("convert ") + picture + " " + options + " " + file + " && mv " + file +
           " in";
}

// Cases that set no density expect 72 in both axes. Densities per centimetre need rounding, not
// truncation: 118.11 × 2.54 = 299.9994 must give 300, and 59.055 × 2.54 = 149.9997 must give 150.
// In the two-page file the second page is all black, so reading the wrong page fails at region A.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"TiffG4",
         Magick(kBilevelPicture, "-compress Group4 -units PixelsPerInch -density 400", "x.tif"),
         kBlack, kWhite, 0, 400, 400, "tiff"},
        {"TiffG3",
         Magick(kBilevelPicture, "-compress Fax -units PixelsPerInch -density 204x98", "x.tif"),
         kBlack, kWhite, 0, 204, 98, "tiff"},
        {"TiffLzwGrey",
         Magick(kGreyPicture, "-depth 8 -compress LZW -units PixelsPerInch -density 300x150",
                "x.tif"),
         kBlack, kGrey, 1, 300, 150, "tiff"},
        {"TiffDeflateRgbCentimetres",
         Magick(kColourPicture, "-compress Zip -units PixelsPerCentimeter -density 118.11x59.055",
                "x.tif"),
         kRed, kBlue, 0, 300, 150, "tiff"},
        {"TiffPackBitsRgb", Magick(kColourPicture, "-compress RLE", "x.tif"), kRed, kBlue, 0, 72,
         72, "tiff"},
        {"TiffJpegRgb", Magick(kColourPicture, "-compress JPEG -quality 95", "x.tif"), kRed, kBlue,
         48, 72, 72, "tiff"},
        {"TiffUncompressedRgb",
         Magick(kColourPicture, "-compress None -units PixelsPerInch -density 96", "x.tif"), kRed,
         kBlue, 0, 96, 96, "tiff"},
        {"TiffPalette", Magick(kColourPicture, "-type Palette -compress LZW", "x.tif"), kRed, kBlue,
         0, 72, 72, "tiff"},
        {"TiffRgba", Magick(kColourPicture, "-alpha set -type TrueColorAlpha", "x.tif"), kRed,
         kBlue, 0, 72, 72, "tiff"},
        {"TiffGrey16", Magick(kGreyPicture, "-depth 16", "x.tif"), kBlack, kGrey, 1, 72, 72,
         "tiff"},
        {"TiffRgb16", Magick(kColourPicture, "-depth 16", "x.tif"), kRed, kBlue, 0, 72, 72, "tiff"},
        {"TiffTiled", Magick(kColourPicture, "-depth 8 -define tiff:tile-geometry=16x16", "x.tif"),
         kRed, kBlue, 0, 72, 72, "tiff"},
        {"TiffFirstPageOfTwo",
         std::string("convert \\( ") + kColourPicture +
             " \\) -size 19x9 xc:black x.tif && mv x.tif in",
         kRed, kBlue, 0, 72, 72, "tiff"},
        {"TiffStripsOfOneRow",
         "convert " + std::string(kGreyPicture) + " -depth 8 x.tif && tiffcp -r 1 -c lzw x.tif in",
         kBlack, kGrey, 1, 72, 72, "tiff"},
        {"JpegBaseline",
         Magick(kColourPicture,
                "-quality 95 -sampling-factor 1x1 -units PixelsPerInch -density 300x150", "x.jpg"),
         kRed, kBlue, 40, 300, 150, "jpeg"},
        {"JpegProgressive",
         Magick(kColourPicture,
                "-quality 95 -interlace JPEG -units PixelsPerCentimeter -density 118.11", "x.jpg"),
         kRed, kBlue, 60, 300, 300, "jpeg"},
        {"JpegGrey", Magick(kGreyPicture, "-quality 95", "x.jpg"), kBlack, kGrey, 8, 72, 72,
         "jpeg"},
        {"JpegCmyk",
         Magick(kColourPicture, "-colorspace CMYK -quality 95 -sampling-factor 1x1", "x.jpg"), kRed,
         kBlue, 40, 72, 72, "jpeg"},
    };
    return cases;
}

class DecodeGenerated : public testing::TestWithParam<Case> {};

TEST_P(DecodeGenerated, SizeResolutionAndPixels) {
    const Case& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(RunIn(dir, c.command)) << c.command;
    CImage image;
    // Named without extension: the format is told by content.
    ASSERT_NE(image.Load(dir.File("in").c_str(), CLoadOption()), 0)
        << image.GetLastErrorText().str();
    EXPECT_TRUE(image.m_bHasImage);
    EXPECT_EQ(image.m_nWidth, 19);
    EXPECT_EQ(image.m_nHeight, 9);
    EXPECT_EQ(image.GetFormatName(), c.format);
    CImageInfo info;
    EXPECT_TRUE(image.GetInfo(info));
    EXPECT_EQ(info.m_nDpiX, c.dpiX);
    EXPECT_EQ(info.m_nDpiY, c.dpiY);
    // The sample points in this test lie at least one pixel inside their region, away from the
    // edges where JPEG blurs most.
    for (auto [x, y] : {std::pair{1, 1}, {6, 2}})
        EXPECT_TRUE(Near(PixelAt(image, x, y), c.a, c.tolerance))
            << x << "," << y << " " << std::hex << PixelAt(image, x, y);
    for (auto [x, y] : {std::pair{10, 5}, {17, 7}})
        EXPECT_TRUE(Near(PixelAt(image, x, y), c.b, c.tolerance))
            << x << "," << y << " " << std::hex << PixelAt(image, x, y);
    // x = 16 is the first pixel of a row's third byte at one bit, and of the second tile when
    // tiles are 16 wide.
    for (auto [x, y] : {std::pair{16, 1}, {2, 7}})
        EXPECT_TRUE(Near(PixelAt(image, x, y), kWhite, c.tolerance))
            << x << "," << y << " " << std::hex << PixelAt(image, x, y);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DecodeGenerated, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// BMP variants, byte by byte: depth, run-length coding, row order, resolution.
struct BmpCase {
    const char* name;
    int bitsPerPixel;
    // As in the BMP header: 0 is uncompressed, 1 is RLE8 and 2 is RLE4.
    int compression;
    bool topDown;
    // Pixels per metre: 11811 × 0.0254 = 299.9994, expected as 300, and 5906 × 0.0254 = 150.01,
    // expected as 150. Zero states no resolution, and 72 is expected.
    std::int32_t ppmX, ppmY;
    int dpiX, dpiY;
    friend void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }
};

// Gives 1 in region A, 2 in region B and 0 on white, which serves as an index into both the
// palette and `colours`: (7, 3) gives 1, (8, 3) gives 0 and (8, 4) gives 2.
std::uint32_t Region(int x, int y) {
    return x < 8 && y < 4 ? 1 : x >= 8 && y >= 4 ? 2 : 0;
}

class DecodeBmp : public testing::TestWithParam<BmpCase> {};

TEST_P(DecodeBmp, SizeResolutionAndPixels) {
    const BmpCase& c = GetParam();
    BmpSpec s;
    s.bitsPerPixel = c.bitsPerPixel;
    s.compression = c.compression;
    s.topDown = c.topDown;
    s.ppmX = c.ppmX, s.ppmY = c.ppmY;
    const std::uint32_t colours[3] = {kWhite, c.bitsPerPixel == 1 ? kBlack : kRed, kBlue};
    if (c.bitsPerPixel <= 8) {
        s.palette = {kWhite, colours[1], kBlue};
        if (c.bitsPerPixel == 1)
            s.palette.resize(2);
        // Fills the palette to its full 16 or 256 entries with green, which the picture never
        // uses, so a wrongly read index shows.
        s.palette.resize(1u << c.bitsPerPixel, 0x00FF00);
    }
    // Up to 8 bits the value is a palette index, above that a colour. The captures are references,
    // so MakeBmp has to run while `c` and `colours` still exist.
    s.pixel = [&](int x, int y) {
        std::uint32_t r = Region(x, y);
        // With two palette entries, index 2 would be out of range; region B turns white.
        if (c.bitsPerPixel == 1)
            r = r == 1 ? 1 : 0;
        return c.bitsPerPixel <= 8 ? r : colours[r];
    };
    TempDir dir;
    WriteBytes(dir.File("in"), MakeBmp(s));
    CImage image;
    ASSERT_NE(image.Load(dir.File("in").c_str(), CLoadOption()), 0)
        << image.GetLastErrorText().str();
    EXPECT_EQ(image.GetFormatName(), "bmp");
    EXPECT_EQ(image.m_nWidth, 19);
    EXPECT_EQ(image.m_nHeight, 9);
    CImageInfo info;
    image.GetInfo(info);
    EXPECT_EQ(info.m_nDpiX, c.dpiX);
    EXPECT_EQ(info.m_nDpiY, c.dpiY);
    // All 171 pixels are compared, since nothing here is lossy. The odd width matters: at 24 bits
    // a row is 57 bytes padded to 60, and ignoring the padding would shift each following row.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 19; ++x) {
            // Repeats the rule of the pixel function above: at one bit region B is expected white.
            // The two must change together.
            std::uint32_t want =
                colours[c.bitsPerPixel == 1 && Region(x, y) == 2 ? 0 : Region(x, y)];
            // Five bits per channel at 16 bits: within one step of 255 ÷ 31.
            ASSERT_TRUE(Near(PixelAt(image, x, y), want, c.bitsPerPixel == 16 ? 8 : 0))
                << x << "," << y << " " << std::hex << PixelAt(image, x, y);
        }
}

INSTANTIATE_TEST_SUITE_P(Variants, DecodeBmp,
                         testing::Values(BmpCase{"Bits1", 1, 0, false, 11811, 11811, 300, 300},
                                         BmpCase{"Bits4", 4, 0, false, 0, 0, 72, 72},
                                         BmpCase{"Bits8", 8, 0, false, 3780, 3780, 96, 96},
                                         BmpCase{"Rle4", 4, 2, false, 0, 0, 72, 72},
                                         BmpCase{"Rle8", 8, 1, false, 0, 0, 72, 72},
                                         BmpCase{"Bits16", 16, 0, false, 0, 0, 72, 72},
                                         BmpCase{"Bits24UnequalAxes", 24, 0, false, 11811, 5906,
                                                 300, 150},
                                         BmpCase{"Bits24TopDown", 24, 0, true, 0, 0, 72, 72},
                                         BmpCase{"Bits32", 32, 0, false, 23622, 23622, 600, 600},
                                         BmpCase{"Bits8TopDown", 8, 0, true, 0, 0, 72, 72}),
                         [](const testing::TestParamInfo<BmpCase>& i) { return i.param.name; });

// A JPEG whose JFIF header states only an aspect ratio takes its resolution
// from EXIF (a TIFF structure in APP1: X and Y resolution and their unit).
std::vector<std::uint8_t> ExifApp1(std::uint32_t x, std::uint32_t y, std::uint16_t unit) {
    // TIFF header: "II" for little-endian, the number 42, then the offset 8 of the first
    // directory.
    std::vector<std::uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    PutLe(t, 3, 2);
    // Where the directory ends and the resolution values begin: header 8, entry count 2, three
    // entries of 12 bytes and the next-directory offset 4, so 50.
    const std::uint32_t data = 8 + 2 + 3 * 12 + 4;
    // One directory entry of 12 bytes: tag, type, a count of 1, and the value or its offset.
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        PutLe(t, tag, 2), PutLe(t, type, 2), PutLe(t, 1, 4), PutLe(t, value, 4);
    };
    // A rational (type 5) takes 8 bytes and doesn't fit the 4-byte value field, so the entry holds
    // an offset: 50 for X, 58 for Y. The unit is a short (type 3) and stands in the field itself.
    // Entries must follow in ascending tag order.
    entry(0x011A, 5, data);
    entry(0x011B, 5, data + 8);
    entry(0x0128, 3, unit);
    // A next-directory offset of zero ends the chain.
    PutLe(t, 0, 4);
    // The two rationals, x/1 and y/1, in the order the offsets above assume.
    PutLe(t, x, 4), PutLe(t, 1, 4), PutLe(t, y, 4), PutLe(t, 1, 4);
    std::vector<std::uint8_t> app1 = {0xFF, 0xE1};
    // Holds the place of the segment length, which is known only once the contents are in.
    PutLe(app1, 0, 2);
    const char header[6] = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), header, header + 6);
    app1.insert(app1.end(), t.begin(), t.end());
    // A JPEG segment length counts its own two bytes but not the marker, and is big-endian, unlike
    // the TIFF data inside. Here 2 + 6 + 66 = 74, stored as 00 4A.
    const std::size_t length = app1.size() - 2;
    app1[2] = static_cast<std::uint8_t>(length >> 8), app1[3] = static_cast<std::uint8_t>(length);
    return app1;
}

TEST(DecodeJpegResolution, ExifWhereJfifStatesNone) {
    // Unit 2 is the inch and 3 the centimetre: 200 × 2.54 = 508. A resolution of zero counts as
    // none and falls back to 72.
    struct {
        std::uint32_t x, y;
        std::uint16_t unit;
        int dpiX, dpiY;
    } cases[] = {{400, 200, 2, 400, 200}, {200, 200, 3, 508, 508}, {0, 0, 2, 72, 72}};
    for (const auto& c : cases) {
        TempDir dir;
        // JFIF with unit 0 (aspect ratio only), as many cameras and scanners write it.
        ASSERT_TRUE(RunIn(
            dir, std::string("convert ") + kColourPicture + " -units Undefined -density 1 x.jpg"));
        std::vector<std::uint8_t> jpeg = ReadBytes(dir.File("x.jpg"));
        ASSERT_GT(jpeg.size(), 20u);
        std::vector<std::uint8_t> app1 = ExifApp1(c.x, c.y, c.unit);
        // Goes in right after the two-byte start-of-image marker, ahead of the JFIF segment, so
        // the reader meets EXIF first.
        jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
        WriteBytes(dir.File("in"), jpeg);
        CImage image;
        ASSERT_NE(image.Load(dir.File("in").c_str(), CLoadOption()), 0)
            << image.GetLastErrorText().str();
        CImageInfo info;
        image.GetInfo(info);
        EXPECT_EQ(info.m_nDpiX, c.dpiX) << c.x;
        EXPECT_EQ(info.m_nDpiY, c.dpiY) << c.y;
    }
}

TEST(DecodePixels, KeptAsStoredWithoutExifRotation) {
    TempDir dir;
    // Orientation 6 (rotate 90°) in the TIFF tag: the pixels stay as stored.
    ASSERT_TRUE(RunIn(
        dir, std::string("convert ") + kColourPicture + " -orient RightTop x.tif && mv x.tif in"));
    CImage image;
    ASSERT_NE(image.Load(dir.File("in").c_str(), CLoadOption()), 0);
    // Turned by 90° the image would be 9 × 19, and its pixel (1, 1) would come from the white
    // lower left.
    EXPECT_EQ(image.m_nWidth, 19);
    EXPECT_EQ(image.m_nHeight, 9);
    EXPECT_TRUE(Near(PixelAt(image, 1, 1), kRed, 0));
}

}  // namespace

namespace {

// The loupe decodes its window's file again while the window holds it.
TEST(DecodeAgain, SameFileAgainAndARewrittenFile) {
    TempDir dir;
    ASSERT_TRUE(RunIn(dir, "convert -size 9x7 xc:red in.bmp"));
    CImage window, loupe;
    ASSERT_NE(window.Load(dir.File("in.bmp").c_str(), CLoadOption()), 0);
    ASSERT_NE(loupe.Load(dir.File("in.bmp").c_str(), CLoadOption()), 0);
    EXPECT_EQ(loupe.m_nWidth, 9);
    // (8, 6) is the last pixel of the 9 × 7 picture.
    EXPECT_EQ(PixelAt(loupe, 8, 6), PixelAt(window, 8, 6));
    // Rewritten in place (cp keeps the inode) while the window still holds the old pixels.
    ASSERT_TRUE(RunIn(dir, "convert -size 11x7 xc:blue x.bmp && cp x.bmp in.bmp"));
    CImage again;
    ASSERT_NE(again.Load(dir.File("in.bmp").c_str(), CLoadOption()), 0)
        << again.GetLastErrorText().str();
    // A result remembered by path or inode alone would still be 9 wide.
    EXPECT_EQ(again.m_nWidth, 11);
    EXPECT_TRUE(Near(PixelAt(again, 0, 0), kBlue, 0));
    // The first image must keep its own pixels: if it read through to the file, it would now show
    // blue.
    EXPECT_TRUE(Near(PixelAt(window, 0, 0), kRed, 0));
}

}  // namespace

namespace {

// A blank A4 page at 600 dpi: 35 million pixels, 4.3 MB at one bit each,
// which Qt's reader refuses under its own limit (it counts 32 bits a pixel).
// Written with libtiff: ImageMagick takes seconds for it.
void WriteBlankG4WithCornerDot(const std::string& path, int w, int h) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    // ASSERT leaves only this function, not the calling test, which then goes on to Load and fails
    // there.
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // With white as the minimum, a 0 bit is white, so the zero-filled row is a blank line and only
    // set bits are ink.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // Puts the whole page in one strip, so the last row can only be reached by decoding all those
    // before it.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
    std::vector<unsigned char> row((w + 7) / 8);
    for (int y = 0; y < h; ++y) {
        // Sets the last pixel of the last row: for w = 4960 that is byte 619, mask 0x80 >> 7 =
        // 0x01.
        if (y == h - 1)
            row[(w - 1) / 8] = static_cast<unsigned char>(0x80 >> ((w - 1) % 8));
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    // Closing also writes out the pending data and the directory, without which the file can't be
    // read.
    TIFFClose(t);
}

TEST(DecodeLarge, BilevelPageBeyondQtsOwnLimit) {
    TempDir dir;
    WriteBlankG4WithCornerDot(dir.File("in.tif"), 4960, 7016);
    CImage image;
    ASSERT_NE(image.Load(dir.File("in.tif").c_str(), CLoadOption()), 0)
        << image.GetLastErrorText().str();
    EXPECT_EQ(image.m_nWidth, 4960);
    EXPECT_EQ(image.m_nHeight, 7016);
    // Kept at one bit a pixel, with a grey pyramid of 8 bits from a quarter
    // down: 4.35 MB + 2.9 MB.
    EXPECT_LT(image.GetPixelBytes(), 7300000u);
    // The dot in the far corner proves that decoding reached the end, and its white neighbour that
    // it landed on the exact bit.
    EXPECT_TRUE(Near(PixelAt(image, 4959, 7015), kBlack, 0));
    EXPECT_TRUE(Near(PixelAt(image, 4958, 7015), kWhite, 0));
}

}  // namespace
