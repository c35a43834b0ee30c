// A pointer move in an image window while measuring: the window renders a
// whole frame (an A0 sheet scanned at 400 dpi as a bilevel G4 TIFF, 200
// distance lines with their labels, the grid and two rulers), paints it and
// draws the rubber band with its live length. The window is real, on the
// offscreen platform, 1920 × 1080 client pixels, driven by WM_MOUSEMOVE.
// Reported: the median time of one move at the fitted zoom, at 1 and at 4.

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
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "res/ResourceTables.h"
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
constexpr int kLineCount = 200;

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

// 200 lines over the middle of the sheet, where all zooms show some of them.
void AddLines(CMeasurementSet& set) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(kA0Width / 2 - 1200, kA0Width / 2 + 1200);
    std::uniform_real_distribution<double> y(kA0Height / 2 - 700, kA0Height / 2 + 700);
    while (set.GetLines().size() < static_cast<size_t>(kLineCount)) {
        set.AddPoint(C2DVector(x(random), y(random)));
        set.AddPoint(C2DVector(x(random), y(random)));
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
        CImageRecord& record = *w->GetRecord();
        record.SetUnit(2);
        record.SetDecimals(2);
        AddLines(record.GetMeasurementSet());
        record.SetRulers({Ruler(false, -300, 80), Ruler(true, 150, -200)});
        w->ToggleRulers();
        w->ToggleGrid();
        DeliverEvents();
        return w;
    }();
    return wnd;
}

void PointerMove(benchmark::State& state) {
    CImageWnd* wnd = Window();
    const double zoom = state.range(0) / 100.0;
    wnd->FitToWindow();
    if (zoom > 0) {
        wnd->SetView(zoom, 0.0, 0.0);
    }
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
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
    state.counters["zoom"] = wnd->GetZoom();
    state.counters["paints_per_move"] = times.empty() ? 0.0 : double(g_nPaints) / times.size();
    state.SetLabel(zoom > 0 ? "zoom " + std::to_string(state.range(0) / 100) : "fitted zoom");
}

BENCHMARK(PointerMove)
    ->Arg(0)
    ->Arg(100)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    AfxStartPlatform(argc, argv);
    RegisterResources(res::Tables());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
