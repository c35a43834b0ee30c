// Files that must not load: each fails with its reason, and the image object
// keeps what it held.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "BmpBuilder.h"
#include "ImagingTestSupport.h"
#include "imaging/Decoders.h"
#include "imaging/Pyramid.h"

namespace {

// Loads into a fresh image and checks that the return value, error code, error text and
// m_bHasImage all tell the same story before handing back the code.
LoadError LoadResult(const std::string& path) {
    CImage image;
    int ok = image.Load(path.c_str(), CLoadOption());
    EXPECT_EQ(ok == 0, image.GetLastError() != LoadError::None);
    EXPECT_EQ(image.GetLastErrorText().IsEmpty(), ok != 0);
    EXPECT_EQ(image.m_bHasImage, ok != 0);
    return image.GetLastError();
}

// Keeps the leading fraction `keep`, rounded down: 0.6 of 1001 bytes is 600. A fraction above 1
// would pad with zeros instead of cutting.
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
    // Two percent still holds the opening bytes that mark a JPEG, so the expected reason is
    // Damaged and not UnknownFormat.
    WriteBytes(dir.File("jpeg.header"), Cut(ReadBytes(dir.File("big.jpg")), 0.02));
    WriteBytes(dir.File("tif.cut"), Cut(ReadBytes(dir.File("big.tif")), 0.6));
    WriteBytes(dir.File("lzw.cut"), Cut(ReadBytes(dir.File("lzw.tif")), 0.6));
    WriteBytes(dir.File("bmp.cut"), Cut(ReadBytes(dir.File("big.bmp")), 0.6));
    // A little-endian TIFF whose directory at 8 has no entries; the file ends before the link to a
    // next page.
    WriteBytes(dir.File("tiff.header"), {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0});
    // A BMP header declaring 100000 × 100000 pixels at 24 bits (30 GB).
    BmpSpec huge;
    huge.width = 1, huge.height = 1;
    huge.pixel = [](int, int) { return 0u; };
    std::vector<std::uint8_t> bmp = MakeBmp(huge);
    for (int i = 0; i < 2; ++i)
        PutLe(bmp, 0, 0);
    const std::uint32_t side = 100000;
    // Writes both sides into the header, low byte first, and leaves the pixel data as it was. The
    // declared size has to be refused before the lack of data is noticed, or the reason would be
    // Damaged.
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
    // The limits count units of 1048576 bytes, which is why colour's 48 million bytes (45.8 units)
    // fit within 47. Grey's 12 million are 11.4 units, between 10 and 12, and the bilevel 1.9
    // million lie between 1 and 2.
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
        // Lives for one pass of the loop, so the variable is back to its former value before the
        // next limit is set.
        EnvGuard bound("MENSORA_MAX_IMAGE_MB", c.megabytes);
        EXPECT_EQ(LoadResult(dir.File(c.file)), c.error) << c.file << " within " << c.megabytes;
    }
}

// What Load reports is what the bound checks: the bytes kept, pyramid
// included, as estimated before decoding, for every kind at awkward sizes.
TEST(LoadFailure, BoundEstimatesWhatIsKept) {
    // `bits` is the depth in the file and `keptBits` the depth in memory: 24-bit colour is kept at
    // 32 bits a pixel, the other two at their own depth.
    const struct {
        int bits;
        PixelKind kind;
        int keptBits;
    } kinds[] = {{1, PixelKind::Bilevel, 1}, {8, PixelKind::Grey, 8}, {24, PixelKind::Colour, 32}};
    // The sizes include single pixels, single columns at the halved levels and widths that end
    // inside a byte: 203 one-bit pixels are 25 bytes and 3 bits.
    for (const auto& k : kinds)
        for (auto [w, h] :
             {std::pair{1, 1}, {2, 2}, {3, 1}, {5, 3}, {4, 9}, {203, 117}, {1000, 3}}) {
            BmpSpec s;
            s.width = w, s.height = h, s.bitsPerPixel = k.bits;
            if (k.bits == 1)
                s.palette = {0xFFFFFF, 0};
            if (k.bits == 8)
                for (std::uint32_t i = 0; i < 256; ++i)
                    s.palette.push_back(i * 0x010101u);
            // A checkerboard of 0 and 1, values that are valid at each of the three depths.
            s.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); };
            TempDir dir;
            WriteBytes(dir.File("in.bmp"), MakeBmp(s));
            CImage image;
            ASSERT_NE(image.Load(dir.File("in.bmp").c_str(), CLoadOption()), 0);
            EXPECT_EQ(image.GetPixelBytes(),
                      CompactBytes(w, h, k.keptBits) + PyramidBytes(w, h, k.kind))
                << k.bits << " bits, " << w << " x " << h;
        }
}

// A pipe without a writer would block an ordinary open forever; no special
// file is read, whatever links to it.
TEST(LoadFailure, SpecialFilesAreRefusedAtOnce) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink(dir.File("pipe").c_str(), dir.File("link-to-pipe").c_str()), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path is 31 characters long, well within sun_path, so nothing is cut off.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", dir.File("socket").c_str());
    // Binding is what creates the socket's file; nothing needs to listen on it or connect.
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The link shows that the target's type decides, not the link's own. /dev/zero opens at once
    // but never ends, so reading it whole would not finish.
    for (const std::string& path :
         {dir.File("pipe"), dir.File("link-to-pipe"), dir.File("socket"), std::string("/dev/zero")})
        EXPECT_EQ(LoadResult(path), LoadError::SpecialFile) << path;
    close(listening);
}

TEST(LoadFailure, FailedLoadKeepsThePreviousImage) {
    TempDir dir;
    ASSERT_TRUE(RunIn(dir, "convert -size 7x5 xc:red a.bmp"));
    // The two letters mark a BMP, but the file stops long before its header is complete, so the
    // second load fails on a file of a known type.
    WriteBytes(dir.File("bad"), {'B', 'M', 0, 0});
    CImage image;
    ASSERT_NE(image.Load(dir.File("a.bmp").c_str(), CLoadOption()), 0);
    EXPECT_EQ(image.Load(dir.File("bad").c_str(), CLoadOption()), 0);
    EXPECT_FALSE(image.GetLastErrorText().IsEmpty());
    EXPECT_TRUE(image.m_bHasImage);
    EXPECT_EQ(image.m_nWidth, 7);
    // Checks the pixels as well as the fields. (6, 4) is the last pixel of the 7 × 5 picture, and
    // BMP is lossless, so no tolerance is needed.
    EXPECT_TRUE(Near(PixelAt(image, 6, 4), 0xFF0000, 0));
}

TEST(LoadFailure, NoImageNoInfo) {
    CImage image;
    CImageInfo info;
    // A value set beforehand, so that the check below can tell whether the failing GetInfo wrote
    // to the structure.
    info.m_nDpiX = 1;
    EXPECT_FALSE(image.GetInfo(info));
    EXPECT_EQ(info.m_nDpiX, 1);
    EXPECT_FALSE(image.m_bHasImage);
}

}  // namespace
