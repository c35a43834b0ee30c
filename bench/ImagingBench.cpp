// Load and Draw of the imaging library on the inputs people measure on: an
// A0 sheet scanned at 400 dpi (bilevel G4), a large colour photo (JPEG), a
// grey scan (LZW TIFF, 64 rows a strip) and a 24-bit BMP. Each Load runs in a
// fresh process, next to Qt's plain decode of the same file, so that peak
// memory is that process's own; LoadRatio takes the two in turns. Draw
// renders a 1920 × 1080 view: at fixed zooms, over every step of the wheel's
// ladder (DrawLadder) and over views that show the image's edges (PanSweep);
// the goal of each view is a median of at most 2 ms. Run under taskset to
// measure one core.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "bench/BenchInputs.h"
#include "imaging/Image.h"
#include "tests/imaging/HostileFiles.h"

namespace {

unsigned char Shade(int x, int y, int c) {
    return static_cast<unsigned char>((x / 7 + y / 11 + c * 85 + ((x ^ y) & 31)) & 255);
}

void MakeGreyLzw(const std::string& path, int w, int h) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<unsigned char> row(w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            row[x] = SheetInk(x, y, w, h) ? 0 : Shade(x, y, 0) / 4 + 190;
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    TIFFClose(t);
}

void MakeJpeg(const std::string& path, int w, int h) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = w, c.image_height = h, c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(w * 3);
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                row[x * 3 + k] = SheetInk(x, y, w, h) ? 20 : Shade(x, y, k);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

void Put(std::ofstream& o, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        o.put(static_cast<char>(v >> (8 * i)));
}

void MakeBmp(const std::string& path, int w, int h) {
    std::ofstream o(path, std::ios::binary);
    const std::uint32_t rowBytes = (w * 3 + 3) / 4 * 4, size = rowBytes * h;
    o << "BM";
    Put(o, 54 + size, 4), Put(o, 0, 4), Put(o, 54, 4), Put(o, 40, 4), Put(o, w, 4), Put(o, h, 4);
    Put(o, 1, 2), Put(o, 24, 2), Put(o, 0, 4), Put(o, size, 4), Put(o, 11811, 4), Put(o, 11811, 4);
    Put(o, 0, 4), Put(o, 0, 4);
    std::vector<char> row(rowBytes);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                row[x * 3 + k] = static_cast<char>(SheetInk(x, y, w, h) ? 0 : Shade(x, y, k));
        o.write(row.data(), rowBytes);
    }
}

struct Input {
    const char* name;
    const char* file;
    int w, h;
    void (*make)(const std::string&, int, int);
    double compactBytesPerPixel;
};

// The zooms every Draw benchmark takes: the pyramid's own levels and enlarged
// views, and two zooms between levels.
constexpr double kDrawZooms[] = {0.05, 0.25, 1.0, 4.0, 256.0, 0.3, 0.7};

int CpusOfProcess() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

const Input kInputs[] = {
    {"a0_g4", "a0_400dpi_g4.tif", kA0Width, kA0Height, WriteSheetG4, 1.0 / 8},
    {"colour_jpeg", "colour_10000x14000.jpg", 10000, 14000, MakeJpeg, 4},
    {"grey_lzw", "grey_10000x14000_lzw.tif", 10000, 14000, MakeGreyLzw, 1},
    {"bmp24", "rgb_8000x6000.bmp", 8000, 6000, MakeBmp, 4},
};

std::string PathOf(const Input& in) {
    return BenchInputDir() + "/" + in.file;
}

void MakeInputs() {
    for (const Input& in : kInputs) {
        const std::string path = PathOf(in);
        if (BenchInputExists(path))
            continue;
        std::fprintf(stderr, "making %s\n", path.c_str());
        in.make(path + ".part", in.w, in.h);
        std::rename((path + ".part").c_str(), path.c_str());
    }
}

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// In a child process: "ours" (CImage::Load) or "qt" (QImageReader::read).
int MeasureInChild(const std::string& what, const std::string& path) {
    const long before = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    bool ok;
    if (what == "ours") {
        CImage image;
        ok = image.Load(path.c_str(), CLoadOption()) != 0;
        if (!ok)
            std::fprintf(stderr, "%s\n", image.GetLastErrorText().GetString());
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%f %ld %ld %llu\n", s, PeakKb(), before, image.GetPixelBytes());
    } else {
        QImageReader reader(QString::fromStdString(path));
        reader.setAllocationLimit(0);
        QImage image;
        ok = reader.read(&image);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%f %ld %ld %llu\n", s, PeakKb(), before, 0ull);
    }
    return ok ? 0 : 1;
}

std::string g_self;

// Runs MeasureInChild in a fresh process; false when it printed no figures.
// loaded tells whether the image loaded.
bool RunChild(const std::string& what, const std::string& path, double& seconds, long& peakKb,
              long& baseKb, unsigned long long& keptBytes, bool& loaded) {
    int fd[2];
    if (pipe(fd) != 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        execl(g_self.c_str(), g_self.c_str(), "--measure", what.c_str(), path.c_str(), nullptr);
        _exit(127);
    }
    close(fd[1]);
    char text[256] = {};
    ssize_t n = read(fd[0], text, sizeof text - 1);
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    loaded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) <= 1 &&
           std::sscanf(text, "%lf %ld %ld %llu", &seconds, &peakKb, &baseKb, &keptBytes) == 4;
}

bool RunChild(const std::string& what, const std::string& path, double& seconds, long& peakKb,
              long& baseKb, unsigned long long& keptBytes) {
    bool loaded = false;
    return RunChild(what, path, seconds, peakKb, baseKb, keptBytes, loaded) && loaded;
}

void LoadBench(benchmark::State& state, const Input* in, std::string what) {
    const double compactMb = in->w * double(in->h) * in->compactBytesPerPixel / (1 << 20);
    double peak = 0, base = 0, keptPerPixel = 0;
    for (auto _ : state) {
        double s = 0;
        long peakKb = 0, baseKb = 0;
        unsigned long long kept = 0;
        if (!RunChild(what, PathOf(*in), s, peakKb, baseKb, kept)) {
            state.SkipWithError("load failed");
            return;
        }
        state.SetIterationTime(s);
        peak = peakKb / 1024.0, base = baseKb / 1024.0;
        keptPerPixel = kept / (double(in->w) * in->h);
    }
    if (what == "ours")
        state.counters["kept_bytes_per_pixel"] = keptPerPixel;  // pyramid included
    // What the load added to the process at its peak (bilevel goal: 0.3).
    state.counters["peak_bytes_per_pixel"] = (peak - base) * (1 << 20) / (double(in->w) * in->h);
    state.counters["peak_MiB"] = peak;
    state.counters["start_MiB"] = base;
    state.counters["compact_MiB"] = compactMb;
    // The goal: peak after Load at most 1.4 (bilevel: 4) times compact + 64 MiB.
    state.counters["peak_goal_MiB"] = (in->compactBytesPerPixel < 1 ? 4 : 1.4) * compactMb + 64;
}

// Load against Qt's plain decode of the same file, each in a fresh process,
// taken in turns five times so that the machine's load falls on both alike:
// the median of the ratios (goal: at most 1.3 on one core, 1.1 on all).
void LoadRatioBench(benchmark::State& state, const Input* in) {
    std::vector<double> ratios, ours, qt;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            double s[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                long peakKb = 0, baseKb = 0;
                unsigned long long kept = 0;
                if (!RunChild(k == 0 ? "qt" : "ours", PathOf(*in), s[k], peakKb, baseKb, kept)) {
                    state.SkipWithError("load failed");
                    return;
                }
            }
            qt.push_back(s[0]), ours.push_back(s[1]), ratios.push_back(s[1] / s[0]);
        }
        std::sort(ours.begin(), ours.end());
        state.SetIterationTime(ours[ours.size() / 2]);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_worst"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["ours_ms"] = median(ours) * 1e3;
    state.counters["qt_ms"] = median(qt) * 1e3;
    state.counters["cpus"] = static_cast<double>(CpusOfProcess());
}

// A small hostile file (tests/imaging/HostileFiles.h), loaded in a fresh
// process: the goal is at most 1 GiB and 5 seconds for each, refused or not.
void HostileBench(benchmark::State& state, const HostileFile* file) {
    // Made anew each run: they are small and quick to make.
    const std::string path = BenchInputDir() + "/hostile-" + file->name;
    const std::vector<std::uint8_t> bytes = file->make();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    double peak = 0, base = 0;
    bool loaded = false;
    for (auto _ : state) {
        double s = 0;
        long peakKb = 0, baseKb = 0;
        unsigned long long kept = 0;
        if (!RunChild("ours", path, s, peakKb, baseKb, kept, loaded)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.SetIterationTime(s);
        peak = peakKb / 1024.0, base = baseKb / 1024.0;
    }
    state.counters["peak_MiB"] = peak;
    state.counters["start_MiB"] = base;
    state.counters["loaded"] = loaded;
}

// One image at a time stays loaded for the drawing benchmarks.
const CImage& Loaded(const Input& in) {
    static std::unique_ptr<CImage> image;
    static const Input* current = nullptr;
    if (current != &in) {
        image.reset();
        image = std::make_unique<CImage>();
        image->Load(PathOf(in).c_str(), CLoadOption());
        current = &in;
    }
    return *image;
}

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// The rectangles of a 1920 × 1080 view at this zoom, with the image's centre
// offset by (offX, offY) image pixels from the view's centre, as the window
// computes them; false when the image lies outside the view.
bool ViewRects(int W, int H, double z, double offX, double offY, RECT& dst, RECT& src) {
    const double vw = kViewWidth, vh = kViewHeight;
    const double ox = vw / 2 + offX * z, oy = vh / 2 + offY * z;
    const double sw = static_cast<int>(W * z), sh = static_cast<int>(H * z);
    const double l = std::max(0.0, ox - sw / 2), t = std::max(0.0, oy - sh / 2);
    const double r = std::min(vw, ox + sw / 2), b = std::min(vh, oy + sh / 2);
    if (l >= vw || t >= vh || ox + sw / 2 < 0 || oy + sh / 2 < 0)
        return false;
    dst = RECT{int(l), int(t), int(r), int(b)};
    src = RECT{int((l - ox) / z + W * 0.5), int((t - oy) / z + H * 0.5),
               int((r - ox) / z + W * 0.5), int((b - oy) / z + H * 0.5)};
    return true;
}

void ViewRects(int W, int H, double z, RECT& dst, RECT& src) {
    ViewRects(W, H, z, 0, 0, dst, src);
}

// A frame of the view to draw into.
struct ViewFrame {
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(kViewWidth * kViewHeight, 0xFF000000u);
    PixelBuffer buffer{pixels.data(), kViewWidth, kViewHeight, kViewWidth * 4};
};

// The median time of `draws` Draws of one view, in milliseconds.
double MedianDrawMs(const CImage& image, ViewFrame& frame, const RECT& dst, const RECT& src,
                    int draws) {
    std::vector<double> ms;
    image.DrawToBuffer(frame.buffer, dst, src);  // warms the caches as a held view would
    for (int i = 0; i < draws; ++i) {
        const auto start = std::chrono::steady_clock::now();
        image.DrawToBuffer(frame.buffer, dst, src);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Per-view medians summed up against the goal of 2 ms a Draw.
struct ViewTally {
    int views = 0;
    int over = 0;
    double worstMs = 0;
    double worstAt = 0;  // what the caller says the worst view was (a zoom, a position)

    void Add(double ms, double at) {
        ++views;
        over += ms > 2.0;
        if (ms > worstMs)
            worstMs = ms, worstAt = at;
    }
    void Report(benchmark::State& state, const char* atName) const {
        state.counters["views"] = views;
        state.counters["over_2ms"] = over;
        state.counters["worst_ms"] = worstMs;
        state.counters[atName] = worstAt;
    }
};

// Every step of the wheel's ladder, zoom 0.01 × 1.1^k up to 256, centred:
// the median Draw of each step, how many are above the 2 ms goal and the worst.
void LadderBench(benchmark::State& state, const Input* in) {
    const CImage& image = Loaded(*in);
    if (!image.m_bHasImage) {
        state.SkipWithError("load failed");
        return;
    }
    ViewFrame frame;
    ViewTally tally;
    for (auto _ : state) {
        tally = ViewTally();
        for (double z = 0.01;; z = std::min(256.0, z * 1.1)) {
            RECT dst, src;
            if (ViewRects(image.m_nWidth, image.m_nHeight, z, 0, 0, dst, src))
                tally.Add(MedianDrawMs(image, frame, dst, src, 9), z);
            if (z == 256.0)
                break;
        }
    }
    tally.Report(state, "worst_zoom");
}

// At one zoom, the view over 5 × 5 positions (the view's centre on the
// image's edges, quarters and middle, so that edges and corners come into the
// view and the source rectangle is cut short), then a drag of 30 steps of
// (23, 17) client pixels that starts with the top-left corner at the view's
// centre. The worst median Draw; worst_at is the position, 0 to 24, or 100 +
// the step of the drag.
void PanSweepBench(benchmark::State& state, const Input* in, double zoom) {
    const CImage& image = Loaded(*in);
    if (!image.m_bHasImage) {
        state.SkipWithError("load failed");
        return;
    }
    const int W = image.m_nWidth, H = image.m_nHeight;
    ViewFrame frame;
    ViewTally tally;
    auto measure = [&](double offX, double offY, double at) {
        RECT dst, src;
        if (ViewRects(W, H, zoom, offX, offY, dst, src))
            tally.Add(MedianDrawMs(image, frame, dst, src, 7), at);
    };
    for (auto _ : state) {
        tally = ViewTally();
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                measure(W * (0.5 - i * 0.25), H * (0.5 - j * 0.25), 5 * j + i);
        for (int step = 0; step < 30; ++step)
            measure(W * 0.5 - step * 23 / zoom, H * 0.5 - step * 17 / zoom, 100 + step);
    }
    tally.Report(state, "worst_at");
}

void DrawBench(benchmark::State& state, const Input* in, double zoom) {
    const CImage& image = Loaded(*in);
    if (!image.m_bHasImage) {
        state.SkipWithError("load failed");
        return;
    }
    std::vector<std::uint32_t> frame(1920 * 1080, 0xFF000000u);
    PixelBuffer buffer{frame.data(), 1920, 1080, 1920 * 4};
    RECT dst, src;
    ViewRects(image.m_nWidth, image.m_nHeight, zoom, dst, src);
    for (auto _ : state) {
        image.DrawToBuffer(buffer, dst, src);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["dst_w"] = dst.right - dst.left;
    state.counters["dst_h"] = dst.bottom - dst.top;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return MeasureInChild(argv[2], argv[3]);
    g_self = "/proc/self/exe";
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) > 0)
        g_self = self;
    MakeInputs();
    for (const Input& in : kInputs) {
        for (const char* what : {"qt", "ours"})
            benchmark::RegisterBenchmark((std::string("Load/") + in.name + "/" + what).c_str(),
                                         LoadBench, &in, std::string(what))
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("LoadRatio/") + in.name).c_str(), LoadRatioBench,
                                     &in)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("DrawLadder/") + in.name).c_str(), LadderBench,
                                     &in)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        for (double zoom : kDrawZooms)
            benchmark::RegisterBenchmark(
                (std::string("PanSweep/") + in.name + "/zoom:" + std::to_string(zoom).substr(0, 5))
                    .c_str(),
                PanSweepBench, &in, zoom)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        for (double zoom : kDrawZooms)
            benchmark::RegisterBenchmark(
                (std::string("Draw/") + in.name + "/zoom:" + std::to_string(zoom).substr(0, 5))
                    .c_str(),
                DrawBench, &in, zoom)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
    }
    for (const HostileFile& file : HostileFiles())
        benchmark::RegisterBenchmark((std::string("Hostile/") + file.name).c_str(), HostileBench,
                                     &file)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
