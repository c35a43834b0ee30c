/*
 * Runs the cldtool program as a user would, through the shell, and checks its exit status,
 * standard output and standard error. Each test makes its input in a temporary folder of its own,
 * passes the paths to RunCldtool and compares the Result it gets back. For the pdf command the
 * written file is also read back, as page sizes, text and rendered pixels. The expected texts are
 * worked out from the fixed measurements in WriteSample and WritePdfSample, so a change to either
 * sample changes what many tests must expect.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "persist/Messages.h"
#include "persist/ProjectWriter.h"
#include "persist/SettingsFile.h"
#include "platform/StdioFile.h"
#include "tests/persist/HostileTextFiles.h"
#include "tests/persist/SpecialFiles.h"
#include "tests/persist/TempFolder.h"
#include "tests/view/PdfReadBack.h"

namespace {

// What one run left behind: the exit status and the complete bytes of both output streams.
struct Result {
    // Stays apart from the tool's own 0 and 1, so a run that never ended normally cannot pass for
    // a success or a reported failure.
    int status = -1;
    std::string out, err;
};

// Makes one shell word of arg. Within single quotes the shell takes everything literally except
// the quote itself, so each quote closes the word, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'. Paths with spaces or Japanese characters pass unchanged.
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// prefix: shell commands before cldtool's, such as a limit.
Result RunCldtool(const CTempFolder& dir, const std::vector<std::string>& args,
                  const std::string& prefix = "") {
    // The prefix goes in unquoted because the shell has to interpret it, as a command ending in &&
    // or as a variable assignment. It must bring its own trailing space.
    std::string command = prefix + Quoted(CLDTOOL_PATH);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    // Both streams go to fixed names in the test's folder and are overwritten by the next run, so
    // a Result holds copies of them. Tests must not use the names out and err for their own files.
    command += " >" + Quoted(dir / "out") + " 2>" + Quoted(dir / "err");
    Result r;
    int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. When cldtool dies from a signal, the
    // shell either reports 128 plus the signal number or is itself ended by it, which gives -1
    // here; neither is 0 or 1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadBytes(dir / "out");
    r.err = ReadBytes(dir / "err");
    return r;
}

CDistanceLine Line(int id, double x1, double y1, double x2, double y2, double mm) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)), mm);
    return line;
}

// A project with two rulers, a two-line comment and three lines: a 100 pixel
// line at 300 dots per inch, one foot, and 10 mm; after them what
// extensions holds.
std::string WriteSample(const CTempFolder& dir, const ProjectExtensions& extensions = {}) {
    CMeasurementSet set;
    // 100 pixels / 300 per inch × 25.4 = 8.466667 mm, the length that the expected outputs repeat.
    set.AddLine(2, Line(2, 0, 0, 100, 0, 100 / 300.0 * 25.4));
    set.AddLine(5, Line(5, 1.5, 2.5, 3, 4, 304.8));
    CDistanceLine colored = Line(9, 0, 0, 0, 0, 10);
    CLineColorList colors;
    colors.SetAt(1, RGB(1, 2, 3));
    colored.SetColors(colors);
    set.AddLine(9, colored);
    // The dump prints the first six values of a ruler; the last flag differs between these two but
    // does not appear there.
    RulerEntry horizontal{100, 10, 3, false, 120.5, 64, false};
    RulerEntry vertical{5, 1, 0, true, -3, 0.25, true};
    std::string file = dir / "sample.cld";
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void. The comment has an empty line in the middle, which must come back as a comment row of
    // its own.
    EXPECT_TRUE(CProjectWriter().Write(file.c_str(), "/画像/a b.tif", set, "一\r\n\r\nthree",
                                       {horizontal, vertical}, extensions));
    return file;
}

}  // namespace

// Compares the whole output, so the order of the sections, the six decimals and the empty comment
// row are all fixed. A line row is id, length in mm, x1, y1, x2, y2 and then two colours as red,
// green, blue.
TEST(Cldtool, DumpPrintsWhatTheReaderGives) {
    CTempFolder dir;
    Result r = RunCldtool(dir, {"dump", WriteSample(dir)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "image: /画像/a b.tif\n"
              "ruler: 100.000000,10.000000,3,0,120.500000,64.000000\n"
              "ruler: 5.000000,1.000000,0,1,-3.000000,0.250000\n"
              "comment: 一\n"
              "comment: \n"
              "comment: three\n"
              "line: 2,8.466667,0.000000,0.000000,100.000000,0.000000,255,0,0,0,255,255\n"
              "line: 5,304.800000,1.500000,2.500000,3.000000,4.000000,255,0,0,0,255,255\n"
              "line: 9,10.000000,0.000000,0.000000,0.000000,0.000000,255,0,0,1,2,3\n");
}

// Pixel labels use the mean of the two resolutions: 8.466667 mm / 25.4 × (300 + 200) / 2 =
// 83.3333. A scale multiplies real lengths, 8.466667 mm × 50 = 42.33 cm, but leaves pixels alone,
// so the fourth case still gives 100. Without --decimals a label has four.
TEST(Cldtool, ExportLabelsAsTheViewerDoes) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> labels;  // of lines 2, 5 and 9
    } cases[] = {
        {{"--unit", "pixel", "--dpi", "300,200"}, {"83.3333", "3000.0000", "98.4252"}},
        {{"--unit", "feet", "--show-unit"}, {"0.0278feet", "0.9994feet", "0.0328feet"}},
        {{"--unit", "cm", "--scale", "50", "--decimals", "2"}, {"42.33", "1524.00", "50.00"}},
        {{"--unit", "pixel", "--scale", "50", "--dpi", "300,300", "--decimals", "0"},
         {"100", "3600", "118"}},
        {{"--decimals", "6", "--unit", "mm", "--show-unit"},
         {"8.466667mm", "304.800000mm", "10.000000mm"}},
    };
    CTempFolder dir;
    const std::string file = WriteSample(dir);
    for (const Case& c : cases) {
        std::vector<std::string> args{"export", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Result r = RunCldtool(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        // The length_mm column is the same in every case: neither unit, scale nor decimals may
        // reach it, only the label.
        EXPECT_EQ(r.out,
                  "id,x1,y1,x2,y2,length_mm,label\n"
                  "2,0.000000,0.000000,100.000000,0.000000,8.466667," +
                      c.labels[0] +
                      "\n"
                      "5,1.500000,2.500000,3.000000,4.000000,304.800000," +
                      c.labels[1] +
                      "\n"
                      "9,0.000000,0.000000,0.000000,0.000000,10.000000," +
                      c.labels[2] + "\n")
            << c.options[1];
    }
}

TEST(Cldtool, DumpShowsTheBlocksAfterTheEnd) {
    CTempFolder dir;
    ProjectExtensions extensions;
    extensions.m_bCalibrated = true;
    extensions.m_calibration = C2DVector(203.2, 101.6);
    // A block that the dump does not interpret is listed by its name and its number of lines, here
    // 2, not by its contents.
    extensions.m_keptBlocks = {ProjectBlock{"/POSITION", {"../a b.tif", "x"}}};
    Result r = RunCldtool(dir, {"dump", WriteSample(dir, extensions)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string tail =
        "line: 9,10.000000,0.000000,0.000000,0.000000,0.000000,255,0,0,1,2,3\n"
        "calibration: 203.200000,101.600000\n"
        "block: /POSITION 2\n";
    // Guards the subtraction below: with an output shorter than tail the unsigned difference would
    // wrap and substr would throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// A calibrated project states its resolution, so the pixel unit needs no
// --dpi; a --dpi given overrides it.
TEST(Cldtool, ExportTakesTheCalibrationUnlessDpiIsGiven) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> labels;  // of lines 2, 5 and 9
    } cases[] = {
        {{"--unit", "pixel"}, {"83.3333", "3000.0000", "98.4252"}},
        {{"--unit", "pixel", "--dpi", "254,254"}, {"84.6667", "3048.0000", "100.0000"}},
        {{"--unit", "mm"}, {"8.4667", "304.8000", "10.0000"}},
    };
    CTempFolder dir;
    ProjectExtensions extensions;
    extensions.m_bCalibrated = true;
    extensions.m_calibration = C2DVector(300, 200);
    const std::string file = WriteSample(dir, extensions);
    for (const Case& c : cases) {
        std::vector<std::string> args{"export", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Result r = RunCldtool(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> labels;
        // Starts at the newline ending the header, so the header is skipped, and stops at the
        // newline that ends the output. The label is what follows the last comma of a row, which
        // works because a label holds no comma itself.
        for (size_t at = r.out.find('\n'); at != std::string::npos && at + 1 < r.out.size();
             at = r.out.find('\n', at + 1)) {
            const size_t end = r.out.find('\n', at + 1);
            const std::string row = r.out.substr(at + 1, end - at - 1);
            labels.push_back(row.substr(row.rfind(',') + 1));
        }
        EXPECT_EQ(labels, c.labels) << c.options.size();
    }
}

// A resolution of 0 is out of range, so the calibration is dropped while the rest of the project
// is still printed with status 0.
TEST(Cldtool, ADamagedBlockIsANoteNotAFailure) {
    CTempFolder dir;
    const std::string file = WriteSample(dir);
    WriteBytes(file, ReadBytes(file) + "/CALIBRATION\n0,0\n/END\n");
    Result r = RunCldtool(dir, {"dump", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("calibration:"), std::string::npos);
    // The 27 is a line number in the file WriteSample made; adding a ruler, comment line or
    // measurement to the sample moves it.
    EXPECT_EQ(r.err, "cldtool: note: " + file + ":27: " + persist::kDamagedCalibration +
                         " (the /CALIBRATION block holds no single line of two resolutions in "
                         "range)\n");
    // The dropped calibration must not be used either: the pixel unit is refused just as in a
    // project that never had one.
    r = RunCldtool(dir, {"export", file, "--unit", "pixel"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the unit pixel needs --dpi"), std::string::npos) << r.err;
}

// Each case must give status 1, nothing on standard output and a first error line that starts with
// the tool's name and contains errorPart.
TEST(Cldtool, FailuresAreOneLineOnStandardErrorAndStatusOne) {
    CTempFolder dir;
    const std::string good = WriteSample(dir);
    const std::string bad = dir / "damaged.cld";
    WriteBytes(bad, "/IMAGEPATH\np\n/RULERLIST\n1,2,3\n/COMMENT\n/END\n");
    const std::string missing = dir / "missing.cld";
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    } cases[] = {
        {{"dump", missing}, missing + ": ファイルをオープンできません"},
        {{"dump", bad}, bad + ":4: プロジェクトファイルの形式が正しくありません。"},
        {{"export", bad, "--unit", "mm"}, bad + ":4: "},
        {{"export", good}, "--unit is required"},
        {{"export", good, "--unit"}, "--unit needs a value"},
        {{"export", good, "--unit", "km"}, "unknown unit 'km'"},
        {{"export", good, "--unit", "Pixel"}, "unknown unit 'Pixel'"},
        {{"export", good, "--unit", "pixel"}, "the unit pixel needs --dpi"},
        {{"export", good, "--unit", "pixel", "--dpi", "300"}, "--dpi takes"},
        {{"export", good, "--unit", "pixel", "--dpi", "300,0"}, "--dpi takes"},
        {{"export", good, "--unit", "mm", "--scale", "0"}, "--scale takes"},
        {{"export", good, "--unit", "mm", "--scale", "5x"}, "--scale takes"},
        {{"export", good, "--unit", "mm", "--decimals", "7"}, "--decimals takes"},
        {{"export", good, "--unit", "mm", "--colour"}, "unknown option '--colour'"},
        {{"dump"}, "usage: cldtool dump"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
    };
    for (const Case& c : cases) {
        Result r = RunCldtool(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.errorPart;
        EXPECT_EQ(r.out, "") << c.errorPart;
        ASSERT_FALSE(r.err.empty()) << c.errorPart;
        // Without a newline find gives npos and the whole text is taken. In the check below, rfind
        // with position 0 can match only at the very start, so it tests for a prefix.
        std::string first = r.err.substr(0, r.err.find('\n'));
        EXPECT_EQ(first.rfind("cldtool: ", 0), 0u) << r.err;
        EXPECT_NE(first.find(c.errorPart), std::string::npos) << r.err;
    }
}

namespace {

// Appends the low bytes of value, lowest first, as BMP headers store numbers: 78 in four bytes
// becomes 4E 00 00 00.
void PutLE(std::string& b, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 3 × 2 24-bit BMP stating its resolution in pixels per metre.
std::string WriteBmp(const CTempFolder& dir, unsigned ppmX, unsigned ppmY) {
    const int rowBytes = 12;  // 3 pixels of 3 bytes, padded to 4
    std::string b = "BM";
    // The fields must follow in exactly this order and width. The pixels start after the 14-byte
    // file header and the 40-byte info header, at 54, and the file is 54 + 2 × 12 = 78 bytes long.
    PutLE(b, 54 + rowBytes * 2, 4);
    PutLE(b, 0, 4);
    PutLE(b, 54, 4);
    PutLE(b, 40, 4);
    PutLE(b, 3, 4);
    PutLE(b, 2, 4);
    PutLE(b, 1, 2);
    PutLE(b, 24, 2);
    PutLE(b, 0, 4);
    PutLE(b, rowBytes * 2, 4);
    PutLE(b, ppmX, 4);
    PutLE(b, ppmY, 4);
    PutLE(b, 0, 4);
    PutLE(b, 0, 4);
    b += std::string(rowBytes * 2, '\x7f');
    std::string file = dir / "scan.bmp";
    WriteBytes(file, b);
    return file;
}

}  // namespace

TEST(CldtoolInfo, PrintsFormatSizeAndResolutionPerAxis) {
    CTempFolder dir;
    std::string bmp = WriteBmp(dir, 11811, 3937);  // 300 and 100 dots per inch
    Result r = RunCldtool(dir, {"info", bmp});
    EXPECT_EQ(r.status, 0) << r.err;
    // BMP stores whole pixels per metre, so 11811 × 0.0254 is 299.9994; the output must show the
    // rounded 300, and the two axes must not be swapped.
    EXPECT_EQ(r.out, "format: bmp\nwidth: 3\nheight: 2\ndpi: 300,100\n");
}

// Covers a file that is no image, a file that does not exist and a command without a file.
TEST(CldtoolInfo, FailureNamesTheFileOnOneLine) {
    CTempFolder dir;
    std::string text = dir / "notes.tif";
    WriteBytes(text, "not an image\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", text}, {"info", dir / "missing.jpg"}, {"info"}}) {
        Result r = RunCldtool(dir, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("cldtool: ", 0), 0u) << r.err;
        // The bare info command has no args[1] to look for.
        if (args.size() == 2) {
            EXPECT_NE(r.err.find(args[1]), std::string::npos) << r.err;
        }
    }
}

TEST(CldtoolFiles, SpecialFilesAreRefusedAtOnce) {
    CTempFolder dir;
    CSpecialFiles special(dir.Path().string());
    // Pins the number of kinds, so the loop cannot pass by having nothing to check.
    ASSERT_EQ(special.All().size(), 6u);
    for (const SpecialFile& f : special.All()) {
        // RunCldtool waits without a time limit, so a cldtool that blocked on opening such a file
        // would hang the test here.
        Result r = RunCldtool(dir, {"dump", f.path});
        EXPECT_EQ(r.status, 1) << f.name;
        EXPECT_EQ(r.err, "cldtool: " + f.path + ": " + persist::kCannotOpenFile +
                             " (not a regular file)\n");
    }
}

TEST(CldtoolFiles, AProjectLargerThanTheBoundIsMalformed) {
    CTempFolder dir;
    const std::string big = dir / "big.cld";
    WriteBytes(big, "/IMAGEPATH\n");
    // Extends the file with zero bytes to one byte above the bound without writing them. The valid
    // first line means that only the size is wrong.
    ASSERT_EQ(::truncate(big.c_str(), CStdioFile::kMaxBytes + 1), 0);
    Result r = RunCldtool(dir, {"dump", big});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cldtool: " + big + ": " + persist::kBadProjectFormat +
                         " (the file is larger than 256 MiB)\n");
}

// Each small hostile file is dumped and exported within 1 GiB of address
// space: a failure is one line on standard error, never a crash.
// AddressSanitizer reserves far more address space than that for itself, so
// its build runs cldtool unbounded, where it still checks every access.
TEST(CldtoolFiles, SmallHostileProjectsNeedLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit;
#else
    // The limit is in KiB, so 1048576 is 1 GiB. It holds for the shell of that one run and the
    // cldtool it starts, not for the test program.
    const std::string limit = "ulimit -v 1048576 && ";
#endif
    CTempFolder dir;
    for (const HostileTextFile& f : HostileProjectFiles()) {
        const std::string file = dir / (f.name + ".cld");
        WriteBytes(file, f.bytes);
        for (std::vector<std::string> args :
             {std::vector<std::string>{"dump", file}, {"export", file, "--unit", "mm"}}) {
            Result r = RunCldtool(dir, args, limit);
            // A death by signal shows up as another status and fails here.
            EXPECT_TRUE(r.status == 0 || r.status == 1) << f.name << " " << args[0];
            EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << f.name << ": " << r.err;
            // Standard error must be empty exactly when the run succeeds. A file that is read with
            // a mere note, as the damaged calibration above, would break this and so does not fit
            // in the list.
            EXPECT_EQ(r.status == 0, r.err.empty()) << f.name << ": " << r.err;
        }
    }
}

// ---- pdf ---------------------------------------------------------------------

namespace {

// A white 1000 × 500 picture at 100 dpi and a project on it with one line
// of 500 pixels (127 mm) from (100, 200) to (600, 200); the project's path.
std::string WritePdfSample(const CTempFolder& dir) {
    // The picture is made by ImageMagick's convert, which must be on the path; its output is
    // discarded, so only the status tells of a failure.
    const std::string image = dir / "plan.tif";
    const std::string make =
        "convert -size 1000x500 xc:white -type TrueColor -units "
        "PixelsPerInch -density 100 -compress None " +
        Quoted(image) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(make.c_str()), 0);
    CMeasurementSet set;
    // 500 pixels / 100 per inch × 25.4 = 127 mm, so the stored length agrees with the picture's
    // resolution.
    set.AddLine(3, Line(3, 100, 200, 600, 200, 127.0));
    const std::string file = dir / "plan.cld";
    EXPECT_TRUE(CProjectWriter().Write(file.c_str(), image.c_str(), set, "memo", {}));
    return file;
}

}  // namespace

// The page is 1000 / 100 × 72 = 720 by 360 points, and 127 mm at scale 2 gives the label 254.0mm,
// which is also the total because there is one line.
TEST(CldtoolPdf, WritesTheImagePageAndTheTable) {
    CTempFolder dir;
    const std::string out = dir / "plan.pdf";
    Result r = RunCldtool(dir, {"pdf", WritePdfSample(dir), out, "--unit", "mm", "--decimals", "1",
                                "--show-unit", "--scale", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(pdftest::PageSize(out, 1), "720 x 360 pts");
    EXPECT_EQ(pdftest::PageCount(out), 2);
    EXPECT_NE(pdftest::PageText(out, 1).find("254.0mm"), std::string::npos);
    const std::string table = pdftest::PageText(out, 2);
    for (const char* text : {"plan.tif", "長さ（mm、1:2）", "254.0mm", "合計"})
        EXPECT_NE(table.find(text), std::string::npos) << text << " in\n" << table;
    // At 100 dpi one rendered pixel is one image pixel, so the line's own coordinates can be
    // probed: (350, 200) is its middle and (350, 300) lies well below it. The width is checked
    // before any pixel is read.
    const pdftest::Pixels page = pdftest::RenderPage(dir, out, 1, 100);
    ASSERT_EQ(page.width, 1000);
    EXPECT_TRUE(pdftest::IsRed(page.At(350, 200)));
    EXPECT_TRUE(pdftest::IsWhite(page.At(350, 300)));
}

// Settings not given on the command line are the settings file's, as the
// viewer would show them: here inches with three decimals and blue lines.
TEST(CldtoolPdf, TakesTheSettingsFileWhereNoOptionIsGiven) {
    CTempFolder dir;
    const std::string config = dir / "config";
    CImageRecord settings;
    settings.ResetToDefaults();
    settings.SetUnit(UNIT_INCH);
    settings.SetDecimals(3);
    settings.SetShowUnit(true);
    settings.SetLineColors(RGB(0, 0, 255), RGB(0, 255, 0));
    // Written as a portable install would write it, into the folder where
    // cldtool looks in the user's configuration.
    const std::string folder = config + "/Mensora Viewer/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(CSettingsFile(folder.c_str(), "").Save(settings));
    const std::string out = dir / "plan.pdf";
    // An assignment before the command sets the variable for that run alone. Unit and suffix come
    // from the file, but --decimals 2 wins over its 3: 127 / 25.4 gives 5.00inch.
    Result r = RunCldtool(dir, {"pdf", WritePdfSample(dir), out, "--decimals", "2"},
                          "XDG_CONFIG_HOME=" + Quoted(config) + " ");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(pdftest::PageText(out, 2).find("5.00inch"), std::string::npos);
    const pdftest::Pixels page = pdftest::RenderPage(dir, out, 1, 100);
    ASSERT_EQ(page.width, 1000);
    // The bounds accept a blue slightly blended by rendering, but neither the red of an unset line
    // colour nor the green set as second colour.
    const COLORREF line = page.At(350, 200);
    EXPECT_TRUE(GetBValue(line) > 200 && GetRValue(line) < 80) << std::hex << line;
}

TEST(CldtoolPdf, FailuresAreOneLineAndLeaveNoFile) {
    CTempFolder dir;
    const std::string project = WritePdfSample(dir);
    const std::string missingImage = dir / "lost.cld";
    // The project itself is valid and names an image that is never created, neither at the stored
    // path nor beside the project, so the image is the only thing that can fail.
    ASSERT_TRUE(CProjectWriter().Write(missingImage.c_str(), (dir / "lost.tif").c_str(),
                                       CMeasurementSet(), "", {}));
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    } cases[] = {
        {{"pdf", project}, "a project file and an output file are needed"},
        {{"pdf", project, dir / "a.pdf", "--unit", "yard"}, "unknown unit 'yard'"},
        {{"pdf", project, dir / "a.pdf", "--decimals", "7"}, "--decimals takes"},
        {{"pdf", missingImage, dir / "a.pdf"}, dir / "lost.tif"},
        {{"pdf", project, dir / "missing/a.pdf"}, "PDFファイルを書き出せませんでした。"},
    };
    for (const Case& c : cases) {
        Result r = RunCldtool(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.errorPart;
        EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
        // Checked after every case, so a partly written output is caught at the case that left it.
        // The second check makes sure that cldtool does not create the missing output folder.
        EXPECT_FALSE(std::filesystem::exists(dir / "a.pdf"));
        EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    }
}

// A project whose stored path no longer leads to its image finds it beside
// the project file, as the viewer does.
TEST(CldtoolPdf, FindsTheImageOfAMovedProject) {
    CTempFolder dir;
    // Called for the plan.tif it leaves in the folder; its own project is not used.
    WritePdfSample(dir);
    CMeasurementSet set;
    set.AddLine(1, Line(1, 100, 200, 600, 200, 127.0));
    const std::string moved = dir / "moved.cld";
    ASSERT_TRUE(CProjectWriter().Write(moved.c_str(), "/elsewhere/plan.tif", set, "", {}));
    const std::string out = dir / "moved.pdf";
    Result r = RunCldtool(dir, {"pdf", moved, out, "--unit", "mm"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The size can only come from the picture, 1000 by 500 pixels at 100 dpi, so it shows that
    // plan.tif beside the project was found.
    EXPECT_EQ(pdftest::PageSize(out, 1), "720 x 360 pts");
}
