// The loupe over the A0 sheet (400 dpi, bilevel G4): its appearance when
// Shift is pressed over the image, and one pointer move while it is shown.
// The owner is a real image window on the offscreen platform, 1920 × 1080
// client pixels at its fitted zoom; keys arrive as Qt key events, so that
// they are translated, pre-translated and dispatched as the keyboard's are.
// Reported: the median time from Shift's press to the loupe's first painted
// frame, and of one pointer move with the loupe shown: over the loupe (the
// loupe's render and paint, and the owner's paint of what it uncovers) and
// over the owner (the owner's render and paint, then the loupe's).
// Built with MENSORA_BENCH_DEVICE_RATIO (bench_loupe_hidpi), the same on a
// screen of that device pixel ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchInputs.h"
#include "platform/Keys.h"
#include "platform/qt/WindowGlue.h"
#include "view/ImageWnd.h"
#include "view/LoupeWnd.h"

namespace {

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;

void HandlePendingEvents() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window is made once: decoding the sheet takes longer than the runs.
CImageWnd* Owner() {
    static CImageWnd* wnd = [] {
        const std::string path = A0SheetG4();
        auto* w = new CImageWnd(path.c_str(), "a0.tif", nullptr, false, "");
        if (path.empty() || !w->Create(CImageWnd::kTemplateId, nullptr) || !w->IsLoaded()) {
            std::fprintf(stderr, "the sheet could not be opened\n");
            std::exit(1);
        }
        w->ShowWindow(SW_SHOW);
        CRect client;
        for (int i = 0; i < 3; ++i) {
            CRect window;
            w->GetWindowRect(window);
            w->GetClientRect(client);
            w->MoveWindow(window.left, window.top,
                          window.Width() + kClientWidth - client.Width(),
                          window.Height() + kClientHeight + w->GetStatusBarHeight() -
                              client.Height());
        }
        w->FitToWindow();
        HandlePendingEvents();
        return w;
    }();
    return wnd;
}

// The pointer at a client point of the owner, in screen pixels.
void PointAt(CImageWnd* owner, POINT client) {
    owner->ClientToScreen(client);
    SetCursorPos(client.x, client.y);
}

void SendShift(CImageWnd* owner, bool down) {
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Shift,
                    down ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(platform_qt::WidgetOf(owner->GetSafeHwnd()), &event);
}

double Median(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
}

POINT ViewCentre(CImageWnd* owner) {
    const CRect view = owner->GetViewRect();
    return POINT{view.Width() / 2, view.Height() / 2};
}

void LoupeAppearance(benchmark::State& state) {
    CImageWnd* owner = Owner();
    PointAt(owner, ViewCentre(owner));
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SendShift(owner, true);
        CLoupeWnd* loupe = owner->GetLoupe();
        if (loupe)
            loupe->UpdateWindow();
        const auto end = std::chrono::steady_clock::now();
        if (!loupe) {
            state.SkipWithError("no loupe appeared");
            break;
        }
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        state.PauseTiming();
        SendShift(owner, false);
        // What the window system queued for the loupe is handled, as the
        // event loop would between two presses.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(times);
}

// One pointer step with the loupe shown; moveOwner: the owner takes the move
// too (its render and paint) before the loupe follows, as when the pointer
// is over the owner; otherwise the pointer is over the loupe, which follows
// it, and the owner paints what the loupe uncovered from its frame.
void PointerStep(benchmark::State& state, bool moveOwner) {
    CImageWnd* owner = Owner();
    const POINT centre = ViewCentre(owner);
    PointAt(owner, centre);
    SendShift(owner, true);
    CLoupeWnd* loupe = owner->GetLoupe();
    if (!loupe) {
        state.SkipWithError("no loupe appeared");
        return;
    }
    std::vector<double> times;
    std::vector<double> loupeTimes;
    int i = 0;
    for (auto _ : state) {
        const POINT pointer{centre.x + (i % 40) * 3 - 60, centre.y + (i % 17) * 2 - 17};
        ++i;
        PointAt(owner, pointer);
        const auto start = std::chrono::steady_clock::now();
        if (moveOwner)
            owner->SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(pointer.x, pointer.y));
        const auto between = std::chrono::steady_clock::now();
        loupe->SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(CLoupeWnd::kSize / 2, CLoupeWnd::kSize / 2));
        loupe->UpdateWindow();
        if (!moveOwner) {
            owner->Invalidate(FALSE);
            owner->UpdateWindow();
        }
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        loupeTimes.push_back(std::chrono::duration<double>(end - between).count());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(times);
    state.counters["after_owner_median_ms"] = Median(loupeTimes);
    state.counters["owner_zoom"] = owner->GetZoom();
    SendShift(owner, false);
}

void PointerMoveOverLoupe(benchmark::State& state) {
    PointerStep(state, false);
}

void PointerMoveOverOwnerWithLoupe(benchmark::State& state) {
    PointerStep(state, true);
}

BENCHMARK(LoupeAppearance)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PointerMoveOverLoupe)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PointerMoveOverOwnerWithLoupe)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
