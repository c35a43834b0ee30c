// A pointer move in an image window while measuring: an A0 sheet scanned at
// 400 dpi as a bilevel G4 TIFF with distance lines and their labels, the grid
// and two rulers; the window shows the frame and draws the rubber band with
// its live length. The window is real, on the offscreen platform, 1920 × 1080
// client pixels, driven by WM_MOUSEMOVE. Reported: the median time of one move
// (goal: at most 5 ms) at the fitted zoom, at 1 and at 4, with 200 to 20 000
// lines spread over the middle of the sheet, over the whole sheet, or
// clustered in one screen; and the time of a whole Render with those lines
// (what a zoom or a pan costs on top of the image).
//
// Built with MENSORA_BENCH_DEVICE_RATIO (bench_image_window_hidpi), the same
// runs on a screen of that device pixel ratio: the window keeps its 1920 ×
// 1080 client pixels and its frame has ratio² as many device pixels.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchInputs.h"
#include "model/ImageRecord.h"
#include "platform/ClientDC.h"
#include "platform/Wnd.h"
#include "view/ImageWnd.h"

namespace {

// Counts the paints, to show that every move really painted.
int g_nPaints = 0;

class CCountingImageWnd : public CImageWnd {
public:
    using CImageWnd::CImageWnd;
    void OnPaint() override {
        ++g_nPaints;
        CImageWnd::OnPaint();
    }
};

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;

// Where the lines lie: over the middle of the sheet (where every zoom shows
// some of them), over the whole sheet, or all in the screen's worth of sheet
// around the centre that zoom 1 shows.
enum Layout { kMiddle = 0, kSheet = 1, kCluster = 2 };

// The window system's queued events (exposure, resizing) are delivered, so
// that the window paints when asked to.
void DeliverEvents() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Resizes a top-level window until its client area has the wanted size.
void SetClientSize(CWnd& wnd, int cx, int cy) {
    CRect window;
    wnd.GetWindowRect(window);
    int w = cx;
    int h = cy;
    for (int i = 0; i < 3; ++i) {
        wnd.MoveWindow(window.left, window.top, w, h);
        CRect client;
        wnd.GetClientRect(client);
        w += cx - client.Width();
        h += cy - client.Height();
    }
}

void AddLines(CMeasurementSet& set, int count, int layout) {
    std::mt19937 random(5);
    const double cx = kA0Width / 2, cy = kA0Height / 2;
    const double rx = layout == kSheet ? cx : layout == kMiddle ? 1200 : kClientWidth / 2;
    const double ry = layout == kSheet ? cy : layout == kMiddle ? 700 : kClientHeight / 2;
    std::uniform_real_distribution<double> x(cx - rx, cx + rx);
    std::uniform_real_distribution<double> y(cy - ry, cy + ry);
    // Lines of a few hundred pixels, as measured on a drawing.
    std::uniform_real_distribution<double> step(-300, 300);
    while (set.GetLines().size() < static_cast<size_t>(count)) {
        const double x0 = x(random), y0 = y(random);
        set.AddPoint(C2DVector(x0, y0));
        set.AddPoint(C2DVector(std::clamp(x0 + step(random), cx - rx, cx + rx),
                               std::clamp(y0 + step(random), cy - ry, cy + ry)));
        if (!set.CommitPendingLine())
            set.ClearPoints();
    }
}

RulerEntry Ruler(bool vertical, double x, double y) {
    RulerEntry r;
    r.m_dLength = 100.0;  // millimetres
    r.m_dTick = 1.0;
    r.m_nUnit = 2;
    r.m_bVertical = vertical;
    r.m_dX = x;
    r.m_dY = y;
    return r;
}

// The window is made once: decoding the sheet takes longer than the runs.
CImageWnd* Window() {
    static CImageWnd* wnd = [] {
        const std::string path = A0SheetG4();
        auto* w = new CCountingImageWnd(path.c_str(), "a0.tif", nullptr, false, "");
        if (path.empty() || !w->Create(CImageWnd::kTemplateId, nullptr) || !w->IsLoaded()) {
            std::fprintf(stderr, "the sheet could not be opened: %s\n",
                         w->GetLoadError().GetString());
            std::exit(1);
        }
        w->ShowWindow(SW_SHOW);
        SetClientSize(*w, kClientWidth, kClientHeight);
        CClientDC dc(w);
        std::fprintf(stderr, "device pixel ratio %g\n", dc.GetDeviceRatio());
        CImageRecord& record = *w->GetRecord();
        record.SetUnit(2);
        record.SetDecimals(2);
        record.SetRulers({Ruler(false, -300, 80), Ruler(true, 150, -200)});
        w->ToggleRulers();
        w->ToggleGrid();
        DeliverEvents();
        return w;
    }();
    return wnd;
}

// The window's measurement set as loaded, without lines.
CMeasurementSet& EmptySet() {
    static CMeasurementSet set = Window()->GetRecord()->GetMeasurementSet();
    return set;
}

// Sets the window's lines and view: range(0) the zoom in per cent (0:
// fitted), range(1) the number of lines, range(2) their layout.
void PrepareWindow(benchmark::State& state, CImageWnd* wnd) {
    CMeasurementSet& set = wnd->GetRecord()->GetMeasurementSet();
    set = EmptySet();
    AddLines(set, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const double zoom = state.range(0) / 100.0;
    wnd->FitToWindow();
    if (zoom > 0) {
        wnd->SetView(zoom, 0.0, 0.0);
    }
    static const char* const kLayouts[] = {"middle", "sheet", "cluster"};
    state.SetLabel((zoom > 0 ? "zoom " + std::to_string(state.range(0) / 100) : "fitted zoom") +
                   ", " + std::to_string(state.range(1)) + " lines, " + kLayouts[state.range(2)]);
}

void Report(benchmark::State& state, std::vector<double>& times, CImageWnd* wnd) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
    state.counters["zoom"] = wnd->GetZoom();
}

void PointerMove(benchmark::State& state) {
    CImageWnd* wnd = Window();
    PrepareWindow(state, wnd);
    CMeasurementSet& set = wnd->GetRecord()->GetMeasurementSet();
    set.ClearPoints();
    set.AddPoint(C2DVector(kA0Width / 2 - 40, kA0Height / 2 + 30));

    const CRect view = wnd->GetViewRect();
    const POINT centre{view.Width() / 2, view.Height() / 2};
    std::vector<double> times;
    int i = 0;
    g_nPaints = 0;
    for (auto _ : state) {
        POINT pointer{centre.x + (i % 40) * 3 - 60, centre.y + (i % 17) * 2 - 17};
        ++i;
        POINT screen = pointer;
        wnd->ClientToScreen(screen);
        SetCursorPos(screen.x, screen.y);
        const auto start = std::chrono::steady_clock::now();
        wnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x, pointer.y));
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["paints_per_move"] = times.empty() ? 0.0 : double(g_nPaints) / times.size();
    Report(state, times, wnd);
    set.ClearPoints();
}

// A whole frame, as every change of the view renders it.
void RenderFrame(benchmark::State& state) {
    CImageWnd* wnd = Window();
    PrepareWindow(state, wnd);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        wnd->Render();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    Report(state, times, wnd);
}

void LineCases(benchmark::internal::Benchmark* b) {
    for (int zoom : {0, 100, 400}) {
        for (int lines : {200, 1000, 1100, 2000})
            b->Args({zoom, lines, kMiddle});
        b->Args({zoom, 20000, kSheet});
        b->Args({zoom, 20000, kCluster});
    }
}

BENCHMARK(PointerMove)
    ->Apply(LineCases)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(RenderFrame)
    ->Apply(LineCases)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace
