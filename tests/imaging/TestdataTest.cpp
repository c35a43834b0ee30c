// The collections of real test images in the shared test data: good BMPs
// match their reference pictures, questionable ones decode or say why, and
// nothing in the bad and mixed collections crashes, hangs or leaks.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "ImagingTestSupport.h"
#include "MensoraConfig.h"

namespace fs = std::filesystem;

namespace {

// The configured folder beside the source tree; MENSORA_TESTDATA_DIR in the
// environment points elsewhere (a worktree that has no shared/ beside it).
fs::path Testdata() {
    const char* env = std::getenv("MENSORA_TESTDATA_DIR");
    return fs::path(env && *env ? env : MENSORA_TESTDATA_DIR);
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() != ".md" &&
                e.path().extension() != ".txt" && e.path().filename() != "LICENSE")
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

#define SKIP_WITHOUT_TESTDATA()        \
    if (!fs::is_directory(Testdata())) \
    GTEST_SKIP() << "no test data at " << Testdata()

// Draws the whole image shrunk and a corner enlarged: the drawing core must
// cope with whatever decoded.
void DrawSome(const CImage& image) {
    Frame f(50, 40);
    image.DrawToBuffer(f.buffer, RECT{0, 0, 50, 40}, RECT{0, 0, image.m_nWidth, image.m_nHeight});
    image.DrawToBuffer(
        f.buffer, RECT{-3, -3, 47, 37},
        RECT{image.m_nWidth - 2, image.m_nHeight - 2, image.m_nWidth, image.m_nHeight});
}

TEST(Testdata, GoodBmpsDecodeAndMatchTheirReferences) {
    SKIP_WITHOUT_TESTDATA();
    int compared = 0;
    for (const fs::path& file : FilesIn(Testdata() / "bmpsuite/g")) {
        CImage image;
        ASSERT_NE(image.Load(file.c_str(), CLoadOption()), 0)
            << file << ": " << image.GetLastErrorText().str();
        const fs::path reference = Testdata() / "bmpsuite/html" / (file.stem().string() + ".png");
        if (!fs::exists(reference))
            continue;
        QImage png(QString::fromStdString(reference.string()));
        ASSERT_FALSE(png.isNull()) << reference;
        const bool paletted = png.colorCount() > 0;
        png = png.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.m_nWidth, png.width()) << file;
        ASSERT_EQ(image.m_nHeight, png.height()) << file;
        Frame f(png.width(), png.height());
        image.DrawToBuffer(f.buffer, RECT{0, 0, png.width(), png.height()},
                           RECT{0, 0, png.width(), png.height()});
        // 16-bit files keep 5 or 6 bits per channel, which the references
        // widen by their own rounding; paletted references were quantised
        // to a palette of their own, one step off here and there.
        const int tolerance = file.stem().string().rfind("rgb16", 0) == 0 ? 8 : paletted ? 2 : 0;
        int wrong = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
                if (!Near(f.At(x, y), png.pixel(x, y) & 0xFFFFFF, tolerance))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << file;
        ++compared;
    }
    EXPECT_GT(compared, 5);
}

TEST(Testdata, QuestionableBmpsDecodeOrSayWhy) {
    SKIP_WITHOUT_TESTDATA();
    for (const fs::path& file : FilesIn(Testdata() / "bmpsuite/q")) {
        CImage image;
        if (image.Load(file.c_str(), CLoadOption())) {
            EXPECT_GT(image.m_nWidth, 0) << file;
            DrawSome(image);
        } else {
            EXPECT_FALSE(image.GetLastErrorText().IsEmpty()) << file;
        }
    }
}

TEST(Testdata, NothingCrashes) {
    SKIP_WITHOUT_TESTDATA();
    int loaded = 0, files = 0;
    for (const char* dir : {"bmpsuite/b", "tiff", "jpeg", "mixed"})
        for (const fs::path& file : FilesIn(Testdata() / dir)) {
            ++files;
            CImage image;
            if (image.Load(file.c_str(), CLoadOption())) {
                ++loaded;
                CImageInfo info;
                EXPECT_TRUE(image.GetInfo(info));
                EXPECT_GT(info.m_nDpiX, 0) << file;
                DrawSome(image);
            } else {
                EXPECT_FALSE(image.GetLastErrorText().IsEmpty()) << file;
            }
        }
    EXPECT_GT(loaded, files / 2);
}

TEST(Testdata, ResolutionAsTheFilesState) {
    SKIP_WITHOUT_TESTDATA();
    const struct {
        const char* file;
        int dpiX, dpiY;
    } cases[] = {
        {"mixed/jfif_unit_cm.jpg", 3, 5},      // JFIF 1 × 2 dots per centimetre
        {"mixed/exif-200dpcm.jpg", 508, 508},  // EXIF only, 200 per centimetre
        {"mixed/exif-72dpi-int.jpg", 72, 72},
        {"mixed/exif-dpi-zerodivision.jpg", 72, 72},  // a zero denominator states nothing
        {"mixed/hopper_float_dpi_2.tif", 73, 73},     // 72.8 per inch
        {"mixed/hopper_float_dpi_3.tif", 185, 185},   // 72.8 per centimetre
        {"mixed/hopper_float_dpi_None.tif", 73, 73},  // no unit tag: inches by default
        {"bmpsuite/g/pal8nonsquare.bmp", 72, 36},     // 2835 and 1417 pixels per metre
    };
    for (const auto& c : cases) {
        CImage image;
        ASSERT_NE(image.Load((Testdata() / c.file).c_str(), CLoadOption()), 0) << c.file;
        CImageInfo info;
        image.GetInfo(info);
        EXPECT_EQ(info.m_nDpiX, c.dpiX) << c.file;
        EXPECT_EQ(info.m_nDpiY, c.dpiY) << c.file;
    }
}

// Where each kind of file states its resolution, and files of each format
// that state none (72 dpi assumed): a JFIF header of an aspect ratio only,
// an EXIF rational with a zero denominator, a BMP of 0 pixels per metre or
// with the old core header, a TIFF without resolution tags.
TEST(Testdata, TheSourceOfTheResolution) {
    SKIP_WITHOUT_TESTDATA();
    using Source = CImageInfo::Source;
    const struct {
        const char* file;
        Source source;
        int dpiX, dpiY;
    } cases[] = {
        {"mixed/hopper_float_dpi_2.tif", Source::TiffTags, 73, 73},
        {"mixed/hopper_float_dpi_None.tif", Source::TiffTags, 73, 73},
        {"tiff/rgb-3c-8b.tiff", Source::None, 72, 72},
        {"bmpsuite/g/pal8nonsquare.bmp", Source::BmpPixelsPerMetre, 72, 36},
        {"mixed/hopper.bmp", Source::BmpPixelsPerMetre, 96, 96},
        {"bmpsuite/g/pal8-0.bmp", Source::None, 72, 72},
        {"bmpsuite/g/pal8os2.bmp", Source::None, 72, 72},
        {"mixed/jfif_unit_cm.jpg", Source::Jfif, 3, 5},
        {"mixed/flower.jpg", Source::Jfif, 72, 72},  // 72 stated is no 72 assumed
        {"mixed/exif-200dpcm.jpg", Source::Exif, 508, 508},
        {"mixed/exif-dpi-zerodivision.jpg", Source::None, 72, 72},
        {"jpeg/testorig.jpg", Source::None, 72, 72},
    };
    for (const auto& c : cases) {
        CImage image;
        ASSERT_NE(image.Load((Testdata() / c.file).c_str(), CLoadOption()), 0) << c.file;
        CImageInfo info;
        ASSERT_TRUE(image.GetInfo(info)) << c.file;
        EXPECT_EQ(info.m_source, c.source) << c.file;
        EXPECT_EQ(info.m_nDpiX, c.dpiX) << c.file;
        EXPECT_EQ(info.m_nDpiY, c.dpiY) << c.file;
    }
}

}  // namespace
