// A large JPEG's preview, decoded at an eighth, and its full decode on a
// worker thread, handed back on the thread that asked for it. The large file
// is one of just over 50 megapixels of smooth shades, made once.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <thread>

#include "ImagingTestSupport.h"
#include "JpegWriter.h"
#include "imaging/BackgroundLoad.h"

namespace {

constexpr int kW = 7200, kH = 7000;  // 50.4 megapixels

int ShadeOf(int x, int y, int c) {
    return (x / 40 + y / 30 + 60 * c) & 255;
}

void WriteShades(const std::string& path, int w, int h) {
    JpegPicture picture;
    picture.width = w, picture.height = h, picture.quality = 90, picture.dpiX = 300, picture.dpiY = 150;
    picture.sample = ShadeOf;
    WriteJpeg(path, picture);
}

class Preview : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        WriteShades(s_dir->File("large.jpg"), kW, kH);
        WriteShades(s_dir->File("small.jpg"), 700, 500);
    }
    static void TearDownTestSuite() { delete s_dir; }
    static std::string File(const char* name) { return s_dir->File(name); }
    static TempDir* s_dir;
};
TempDir* Preview::s_dir = nullptr;

TEST_F(Preview, OnlyALargeJpegHasOne) {
    CImage small;
    EXPECT_EQ(small.LoadPreview(File("small.jpg").c_str()), 0);
    EXPECT_FALSE(small.m_bHasImage);
    EXPECT_EQ(small.LoadPreview(File("missing.jpg").c_str()), 0);
    // Cut short, the preview fails as the image would, and Load says why.
    std::vector<std::uint8_t> bytes = ReadBytes(File("large.jpg"));
    bytes.resize(bytes.size() / 2);
    WriteBytes(File("cut.jpg"), bytes);
    CImage cut;
    EXPECT_EQ(cut.LoadPreview(File("cut.jpg").c_str()), 0);
    EXPECT_FALSE(cut.m_bHasImage);
}

TEST_F(Preview, HasTheImagesSizeAndResolutionAndDrawsLikeIt) {
    CImage preview, full;
    ASSERT_EQ(preview.LoadPreview(File("large.jpg").c_str()), 1);
    ASSERT_EQ(full.Load(File("large.jpg").c_str(), CLoadOption()), 1);
    EXPECT_TRUE(preview.IsPreview());
    EXPECT_FALSE(full.IsPreview());
    EXPECT_EQ(preview.m_nWidth, kW);
    EXPECT_EQ(preview.m_nHeight, kH);
    CImageInfo info;
    ASSERT_TRUE(preview.GetInfo(info));
    EXPECT_EQ(info.m_nDpiX, 300);
    EXPECT_EQ(info.m_nDpiY, 150);
    // Fitted, at an eighth and at zoom 1 on a part: the same shades, give or
    // take what the coarser decode loses.
    const RECT views[][2] = {{{0, 0, 720, 700}, {0, 0, kW, kH}},
                             {{0, 0, 900, 875}, {0, 0, kW, kH}},
                             {{0, 0, 300, 200}, {4000, 3000, 4300, 3200}}};
    for (const auto& v : views) {
        const int w = v[0].right, h = v[0].bottom;
        Frame a(w, h), b(w, h);
        preview.DrawToBuffer(a.buffer, v[0], v[1]);
        full.DrawToBuffer(b.buffer, v[0], v[1]);
        int worst = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            for (int c = 0; c < 24; c += 8)
                worst = std::max(
                    worst, std::abs(int((a.pixels[i] >> c) & 255) - int((b.pixels[i] >> c) & 255)));
        EXPECT_LE(worst, 12) << "view " << w << " x " << h;
    }
}

TEST_F(Preview, TheFullImageArrivesOnTheThreadThatAsked) {
    int argc = 1;
    char name[] = "imaging_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::unique_ptr<CImage> arrived;
    std::thread::id on;
    bool done = false;
    CBackgroundLoad load(File("large.jpg").c_str(), [&](std::unique_ptr<CImage> image) {
        arrived = std::move(image);
        on = std::this_thread::get_id();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done);
    EXPECT_EQ(on, std::this_thread::get_id());
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(arrived->m_bHasImage);
    EXPECT_FALSE(arrived->IsPreview());
    EXPECT_EQ(arrived->m_nWidth, kW);

    // A load given up before it ends hands nothing over.
    bool late = false;
    {
        CBackgroundLoad dropped(File("small.jpg").c_str(),
                                [&](std::unique_ptr<CImage>) { late = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(late);
}

}  // namespace
