// The annotated PDF export of an A0 sheet scanned at 600 dpi (19 866 ×
// 28 087 pixels, bilevel, CCITT G4) with distance lines, two rulers and the
// grid, as cldtool pdf runs it: the image window's object without a window,
// on the offscreen platform. Goal: at most 5 s, and a peak memory of at most
// 1.5 times what the image keeps (its pixels and their pyramid).
//
// Reported per run: the time (the benchmark's own), the image's kept
// megabytes, the process's resident megabytes before the export and at its
// peak during it (the peak is reset just before), the peak over the kept
// memory, and the PDF's megabytes. Run it on one core with
//     taskset -c 0 build-bench/bench/bench_export
// and on all of them without taskset.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchInputs.h"
#include "model/ImageRecord.h"
#include "platform/WinApp.h"
#include "view/ImageExport.h"
#include "view/ImageWnd.h"

namespace {

constexpr int kWidth = 19866;   // 841 mm at 600 dpi
constexpr int kHeight = 28087;  // 1189 mm
constexpr double kDpi = 600.0;

std::string A0Sheet600() {
    const std::string path = BenchInputDir() + "/a0_600dpi_g4.tif";
    if (BenchInputExists(path))
        return path;
    const std::string partial = path + ".part";
    WriteSheetG4(partial, kWidth, kHeight, kDpi);
    return std::rename(partial.c_str(), path.c_str()) == 0 ? path : std::string();
}

// A field of /proc/self/status in megabytes.
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::string(field).size()) / 1024.0;
    return 0.0;
}

// From here on VmHWM counts the peak anew.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double FileMegabytes(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size / 1048576.0 : 0.0;
}

CDistanceLine Line(int id, double x1, double y1, double x2, double y2) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)),
                    std::hypot(x2 - x1, y2 - y1) / kDpi * 25.4);
    return line;
}

void BM_ExportA0Bilevel600(benchmark::State& state) {
    const std::string sheet = A0Sheet600();
    if (sheet.empty()) {
        state.SkipWithError("cannot write the A0 sheet");
        return;
    }
    CImageWnd wnd(sheet.c_str(), "a0.tif", nullptr, true, "");
    if (!wnd.LoadWithoutWindow(sheet.c_str(), "a0.tif")) {
        state.SkipWithError("cannot load the A0 sheet");
        return;
    }
    CImageRecord& record = *wnd.GetRecord();
    for (int i = 0; i < 40; ++i)
        record.GetMeasurementSet().AddLine(
            i + 1, Line(i + 1, 500 + i * 450, 1000 + i * 600, 3000 + i * 400, 2500 + i * 620));
    record.SetRulers({RulerEntry{100, 10, UNIT_MM, false, 0, 0, false},
                      RulerEntry{200, 10, UNIT_MM, true, -4000, -6000, false}});
    wnd.ToggleRulers();
    wnd.ToggleGrid();
    const std::string out = BenchInputDir() + "/a0_600dpi_export.pdf";
    const double kept = wnd.GetImage()->GetPixelBytes() / 1048576.0;
    double before = 0.0, peak = 0.0;
    for (auto _ : state) {
        before = StatusMegabytes("VmRSS:");
        ResetPeak();
        if (ExportPdf(wnd, out.c_str(), nullptr) != ExportResult::Done) {
            state.SkipWithError("the export failed");
            return;
        }
        peak = StatusMegabytes("VmHWM:");
    }
    state.counters["kept_MB"] = kept;
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["peak_per_kept"] = peak / kept;
    state.counters["pdf_MB"] = FileMegabytes(out);
    std::remove(out.c_str());
}
BENCHMARK(BM_ExportA0Bilevel600)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    AfxStartPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
