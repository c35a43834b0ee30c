// The annotated export, read back as a reader of the file would: poppler's
// tools give the page sizes, the text, the embedded images and the pages
// rendered to pixels.

#include "view/ImageExport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/imaging/TiffBuilder.h"
#include "tests/view/ImageWndFixture.h"
#include "tests/view/PdfReadBack.h"

namespace {

using namespace pdftest;

CDistanceLine Line(int id, double x1, double y1, double x2, double y2, double mm) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)), mm);
    return line;
}

// Records the steps and stops the export at one of them (-1: never).
class ScriptedProgress : public IExportProgress {
public:
    explicit ScriptedProgress(int stopAt = -1) : m_stopAt(stopAt) {}
    bool Advance(int done, int total) override {
        steps.emplace_back(done, total);
        return done != m_stopAt;
    }
    std::vector<std::pair<int, int>> steps;

private:
    int m_stopAt;
};

TiffField TiffRational(std::uint16_t tag, std::uint32_t numerator) {
    std::vector<std::uint8_t> v;
    PutLe(v, numerator, 4);
    PutLe(v, 1, 4);
    return {tag, 5, 1, v};
}

// A bilevel TIFF of w × h pixels at dpi, white with a black rectangle from
// (left, top) to (right, bottom) (image pixels, inclusive), its bits stored
// with photometric 0 (a set bit is black) or 1 (a set bit is white).
std::string MakeBilevel(const CTempFolder& folder, int w, int h, int dpi, CRect black,
                        int photometric) {
    const int stride = (w + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<size_t>(stride) * h, photometric ? 0xFF : 0x00);
    for (int y = black.top; y <= black.bottom; ++y)
        for (int x = black.left; x <= black.right; ++x)
            bits[static_cast<size_t>(y) * stride + x / 8] ^=
                static_cast<std::uint8_t>(0x80 >> (x % 8));
    std::vector<TiffField> page = TiffPage(w, h, 1, 1, 1, static_cast<std::uint16_t>(photometric),
                                           static_cast<std::uint32_t>(bits.size()));
    SetField(page, TiffRational(282, dpi));
    SetField(page, TiffRational(283, dpi));
    SetField(page, TiffShort(296, 2));  // inches
    const std::vector<std::uint8_t> file = MakeTiff({page}, bits);
    const std::string path = folder / "scan.tif";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return path;
}

class ImageExportTest : public viewtest::WindowTest {
protected:
    std::string Pdf() const { return m_folder / "out.pdf"; }
    ExportResult Export(IExportProgress* progress = nullptr) {
        return ExportPdf(*m_wnd, Pdf().c_str(), progress);
    }
};

// The page is the picture on paper: pixels over dots per inch, in points;
// a calibration's resolution counts over the file's.
TEST_F(ImageExportTest, TheImagePageIsThePictureOnPaper) {
    struct Case {
        int w, h, dpiX, dpiY;
        double calibratedDpi;  // 0: none
        const char* size;
    } cases[] = {
        {1000, 500, 100, 100, 0, "720 x 360 pts"},
        {600, 300, 300, 150, 0, "144 x 144 pts"},
        {254, 508, 254, 254, 0, "72 x 144 pts"},
        {1000, 500, 100, 100, 200, "360 x 180 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Open(c.w, c.h, c.dpiX, c.dpiY, 400, 300, "white");
        if (c.calibratedDpi > 0) {
            ASSERT_TRUE(Record().RestoreCalibration(C2DVector(c.calibratedDpi, c.calibratedDpi)));
        }
        ASSERT_EQ(Export(), ExportResult::Done);
        EXPECT_EQ(PageSize(Pdf(), 1), c.size);
        EXPECT_EQ(PageSize(Pdf(), 2), "842 x 595 pts");
        EXPECT_EQ(PageCount(Pdf()), 2);
        m_wnd->Dispose();
        m_wnd = nullptr;
    }
}

// The line is drawn on the page where it lies on the image, as a path over
// the image: the embedded image itself stays as white as the picture.
TEST_F(ImageExportTest, ADistanceLineIsDrawnWhereItLiesOverAnUntouchedImage) {
    Open(1000, 500, 100, 100, 400, 300, "white");
    Set().AddLine(1, Line(1, 100, 200, 600, 200, 127.0));
    ASSERT_EQ(Export(), ExportResult::Done);

    const Pixels page = RenderPage(m_folder, Pdf(), 1, 100);  // one pixel per image pixel
    ASSERT_EQ(page.width, 1000);
    ASSERT_EQ(page.height, 500);
    int red = 0;
    for (int x = 110; x < 590; ++x)
        red += IsRed(page.At(x, 200)) || IsRed(page.At(x, 199)) || IsRed(page.At(x, 201));
    EXPECT_EQ(red, 480);
    for (int y = 250; y < 450; y += 7)
        for (int x = 20; x < 580; x += 7)
            ASSERT_TRUE(IsWhite(page.At(x, y))) << x << "," << y;

    EXPECT_EQ(PageImages(Pdf(), 1), std::vector<std::string>{"1000x500 rgb 8"});
    ASSERT_EQ(
        std::system(
            ("pdfimages -f 1 -l 1 " + Quoted(Pdf()) + " " + Quoted(m_folder / "image")).c_str()),
        0);
    const Pixels image = ReadNetpbm(m_folder / "image-000.ppm");
    ASSERT_EQ(image.width, 1000);
    for (int x = 100; x < 600; x += 10)
        EXPECT_TRUE(IsWhite(image.At(x, 200))) << x;
}

TEST_F(ImageExportTest, LabelsRulersAndTheTableAreText) {
    Open(1000, 500, 100, 100, 400, 300, "white");
    Record().SetUnit(UNIT_MM);
    Record().SetDecimals(2);
    Record().SetShowUnit(true);
    Set().AddLine(1, Line(1, 100, 200, 600, 200, 127.0));
    Set().AddLine(4, Line(4, 100, 300, 100, 400, 25.4));
    Record().SetRulers({RulerEntry{100, 10, UNIT_PIXEL, false, -300, 200, false}});
    ShowRulersOverlay();
    ASSERT_EQ(Export(), ExportResult::Done);

    const std::string image = PageText(Pdf(), 1);
    EXPECT_NE(image.find(Set().FormatLength(127.0).str()), std::string::npos) << image;
    EXPECT_NE(image.find("127.00mm"), std::string::npos) << image;
    EXPECT_NE(image.find("25.40mm"), std::string::npos) << image;
    EXPECT_NE(image.find("100.000pixel"), std::string::npos) << image;

    const std::string table = PageText(Pdf(), 2);
    for (const char* text : {"picture.tif", "ID", "始点X", "終点Y", "長さ（mm）", "±（mm）",
                             "解像度", "127.00mm", "25.40mm", "合計", "152.40mm", "600.00"})
        EXPECT_NE(table.find(text), std::string::npos) << text << " in\n" << table;
}

// A bilevel scan goes in at one bit per pixel and prints as it shows,
// whichever way its file stores black.
TEST_F(ImageExportTest, ABilevelScanGoesInAtOneBitPerPixel) {
    for (int photometric : {0, 1}) {
        SCOPED_TRACE(photometric);
        const std::string path =
            MakeBilevel(m_folder, 800, 600, 200, CRect(100, 100, 199, 149), photometric);
        ASSERT_FALSE(path.empty());
        m_wnd = viewtest::OpenWindow(path, 400, 300);
        ASSERT_TRUE(m_wnd && m_wnd->IsLoaded());
        ASSERT_EQ(Export(), ExportResult::Done);
        EXPECT_EQ(PageSize(Pdf(), 1), "288 x 216 pts");
        EXPECT_EQ(PageImages(Pdf(), 1), std::vector<std::string>{"800x600 gray 1"});
        const Pixels page = RenderPage(m_folder, Pdf(), 1, 200);
        ASSERT_EQ(page.width, 800);
        EXPECT_TRUE(IsBlack(page.At(150, 125)));
        EXPECT_TRUE(IsBlack(page.At(101, 101)));
        EXPECT_TRUE(IsWhite(page.At(98, 125)));
        EXPECT_TRUE(IsWhite(page.At(150, 152)));
        EXPECT_TRUE(IsWhite(page.At(500, 400)));
        m_wnd->Dispose();
        m_wnd = nullptr;
    }
}

// One step per band of rows, one for the overlays, one for the table.
TEST_F(ImageExportTest, ProgressCountsTheBands) {
    const std::string path =
        MakeBilevel(m_folder, 64, 2 * kExportBandRows + 10, 100, CRect(0, 0, 10, 10), 0);
    ASSERT_FALSE(path.empty());
    m_wnd = viewtest::OpenWindow(path, 400, 300);
    ASSERT_TRUE(m_wnd && m_wnd->IsLoaded());
    ScriptedProgress progress;
    ASSERT_EQ(Export(&progress), ExportResult::Done);
    const std::vector<std::pair<int, int>> expected = {{0, 5}, {1, 5}, {2, 5},
                                                       {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(progress.steps, expected);
    EXPECT_EQ(PageImages(Pdf(), 1).size(), 3u);
}

// Stopped at any step, the export leaves nothing behind, and a file that was
// there before stays as it was.
TEST_F(ImageExportTest, ACancelledExportLeavesNoFile) {
    const std::string path =
        MakeBilevel(m_folder, 64, 2 * kExportBandRows + 10, 100, CRect(0, 0, 10, 10), 0);
    ASSERT_FALSE(path.empty());
    m_wnd = viewtest::OpenWindow(path, 400, 300);
    ASSERT_TRUE(m_wnd && m_wnd->IsLoaded());
    for (int stop = 0; stop < 5; ++stop) {
        SCOPED_TRACE(stop);
        ScriptedProgress progress(stop);
        EXPECT_EQ(Export(&progress), ExportResult::Cancelled);
        EXPECT_FALSE(std::filesystem::exists(Pdf()));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / ""))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"scan.tif"});
    }
    { std::ofstream(Pdf()) << "older"; }
    ScriptedProgress progress(2);
    EXPECT_EQ(Export(&progress), ExportResult::Cancelled);
    std::ifstream in(Pdf());
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "older");
}

TEST_F(ImageExportTest, AnUnwritableFolderFails) {
    Open(100, 50, 100, 100, 400, 300, "white");
    EXPECT_EQ(ExportPdf(*m_wnd, (m_folder / "missing/out.pdf").c_str(), nullptr),
              ExportResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing"));
}

// The PNG is the frame as the window shows it, at the view's size.
TEST_F(ImageExportTest, ThePngIsTheFrameAsShown) {
    Open(1000, 500, 100, 100, 400, 300, "white");
    Set().AddLine(1, Line(1, 100, 200, 600, 200, 127.0));
    m_wnd->Render();
    const std::string png = m_folder / "view.png";
    ASSERT_TRUE(ExportPng(*m_wnd, png.c_str()));
    ASSERT_EQ(std::system(("convert " + Quoted(png) + " " + Quoted(m_folder / "view.ppm")).c_str()),
              0);
    const Pixels shot = ReadNetpbm(m_folder / "view.ppm");
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 300);
    int same = 0;
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3)
            same += shot.At(x, y) == viewtest::Frame(*m_wnd, x, y);
    EXPECT_EQ(same, 134 * 100);
    EXPECT_FALSE(ExportPng(*m_wnd, (m_folder / "missing/view.png").c_str()));
}

}  // namespace
