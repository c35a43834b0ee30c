// The measurement list and undo through a real image window on the
// offscreen platform, with 20 000 distance lines on a 400 dpi sheet.
// Goals: the list opens (made, filled and painted) in at most 200 ms; it
// follows a change in at most 10 ms; the undo of a 20 000-line delete (the
// step, the rendering, the list) in at most 50 ms. A change is timed twice:
// the list's own part (its rows, selection and paint), and the whole path
// of a line committed by Enter, which includes the window's rendering of
// every line and label (timed alone as well, with the list hidden). Each
// benchmark reports the median of one such operation.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchInputs.h"
#include "model/ImageRecord.h"
#include "platform/Keys.h"
#include "view/ImageWnd.h"
#include "view/MeasurementListWnd.h"

namespace {

constexpr int kLines = 20000;
// A sheet small enough that its rendering is not what is measured.
constexpr int kSheetWidth = 4000;
constexpr int kSheetHeight = 3000;

void DeliverEvents() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void AddLines(CMeasurementSet& set, int count) {
    for (int id = 1; set.GetLines().size() < static_cast<size_t>(count); ++id) {
        const double x = (id * 37) % (kSheetWidth - 200) + 0.25;
        const double y = (id * 91) % (kSheetHeight - 50) + 0.5;
        set.AddPoint(C2DVector(x, y));
        set.AddPoint(C2DVector(x + 120 + id % 50, y + 33.75));
        if (!set.CommitPendingLine())
            set.ClearPoints();
    }
}

CImageWnd* Window() {
    static CImageWnd* wnd = [] {
        const std::string path = BenchInputDir() + "/sheet-4000x3000.tif";
        if (!BenchInputExists(path))
            WriteSheetG4(path, kSheetWidth, kSheetHeight);
        auto* w = new CImageWnd(path.c_str(), "sheet.tif", nullptr, false, "");
        if (!w->Create(CImageWnd::kTemplateId, nullptr) || !w->IsLoaded()) {
            std::fprintf(stderr, "the sheet could not be opened\n");
            std::exit(1);
        }
        w->ShowWindow(SW_SHOW);
        w->MoveWindow(0, 0, 1280, 900);
        w->GetRecord()->SetUnit(UNIT_MM);
        w->GetRecord()->SetDecimals(2);
        AddLines(w->GetRecord()->GetMeasurementSet(), kLines);
        w->FitToWindow();
        DeliverEvents();
        return w;
    }();
    return wnd;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, std::vector<double>& times, double goalMs) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
    state.counters["goal_ms"] = goalMs;
}

// Painted at once, as the first exposure paints it.
void PaintList(CMeasurementListWnd& list) {
    list.GetListCtrl().SendMessage(WM_PAINT);
}

// A list made, filled from the window's 20 000 lines, shown and painted.
void ListOpens(benchmark::State& state) {
    CImageWnd* wnd = Window();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto list = std::make_unique<CMeasurementListWnd>(wnd);
        list->CreateHidden();
        list->ShowList();
        PaintList(*list);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (list->GetListCtrl().GetItemCount() != kLines + 1)
            state.SkipWithError("the list does not show every line");
        list.reset();
        QCoreApplication::processEvents();
    }
    Report(state, times, 200);
}
BENCHMARK(ListOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Enter commits a line with the list open: the step, the window's
// rendering, the list's new row and its paint. The line is undone between
// runs, untimed, so that every run sees 20 000 lines.
void ListFollowsACommittedLine(benchmark::State& state) {
    CImageWnd* wnd = Window();
    wnd->ShowMeasurementList();
    CMeasurementListWnd& list = *wnd->GetMeasurementList();
    CMeasurementSet& set = wnd->GetRecord()->GetMeasurementSet();
    std::vector<double> times;
    for (auto _ : state) {
        set.AddPoint(C2DVector(1000.5, 1000.5));
        set.AddPoint(C2DVector(1400.5, 1300.5));
        const auto start = std::chrono::steady_clock::now();
        wnd->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        PaintList(list);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (list.GetListCtrl().GetItemCount() != kLines + 2)
            state.SkipWithError("the list did not follow");
        wnd->Undo();
    }
    Report(state, times, 10);
}
BENCHMARK(ListFollowsACommittedLine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The list's own part of following: a line's selection changed in the
// image, then the list's rows, selection and paint, without the window's
// rendering.
void ListFollowsASelection(benchmark::State& state) {
    CImageWnd* wnd = Window();
    wnd->ShowMeasurementList();
    CMeasurementListWnd& list = *wnd->GetMeasurementList();
    CMeasurementSet& set = wnd->GetRecord()->GetMeasurementSet();
    std::vector<double> times;
    int id = 1;
    for (auto _ : state) {
        set.ClearSelection();
        set.SelectLines({id});
        id = id % kLines + 1;
        const auto start = std::chrono::steady_clock::now();
        list.Follow();
        PaintList(list);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    Report(state, times, 10);
}
BENCHMARK(ListFollowsASelection)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same change without the list: what the window itself costs.
void WindowCommitsALine(benchmark::State& state) {
    CImageWnd* wnd = Window();
    if (CMeasurementListWnd* list = wnd->GetMeasurementList())
        list->ShowWindow(SW_HIDE);
    CMeasurementSet& set = wnd->GetRecord()->GetMeasurementSet();
    std::vector<double> times;
    for (auto _ : state) {
        set.AddPoint(C2DVector(1000.5, 1000.5));
        set.AddPoint(C2DVector(1400.5, 1300.5));
        const auto start = std::chrono::steady_clock::now();
        wnd->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        wnd->Undo();
    }
    Report(state, times, 10);
}
BENCHMARK(WindowCommitsALine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every line selected and deleted (untimed), then Ctrl+Z's undo timed:
// range(0) 1 with the list open, 0 without.
void UndoOfADeleteOfEveryLine(benchmark::State& state) {
    CImageWnd* wnd = Window();
    wnd->ShowMeasurementList();
    CMeasurementListWnd& list = *wnd->GetMeasurementList();
    if (state.range(0) == 0)
        list.ShowWindow(SW_HIDE);
    CMeasurementSet& set = wnd->GetRecord()->GetMeasurementSet();
    std::vector<int> all;
    for (const auto& entry : set.GetLines())
        all.push_back(entry.first);
    std::vector<double> times;
    for (auto _ : state) {
        set.ClearSelection();
        set.SelectLines(all);
        wnd->DeleteSelectedLines();
        if (!set.GetLines().empty())
            state.SkipWithError("the delete left lines");
        const auto start = std::chrono::steady_clock::now();
        wnd->Undo();
        if (state.range(0) != 0)
            PaintList(list);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (set.GetLines().size() != static_cast<size_t>(kLines))
            state.SkipWithError("the undo did not bring every line back");
    }
    state.SetLabel(state.range(0) != 0 ? "list open" : "list hidden");
    Report(state, times, 50);
}
BENCHMARK(UndoOfADeleteOfEveryLine)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
