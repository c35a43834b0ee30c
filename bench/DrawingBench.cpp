// One frame of the image window at 1920 x 1080: a new black bitmap, the image
// copied in, 50 distance lines with markers and labels, a dashed grid, and the
// copy to the screen, as every pointer move makes it.

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/Pen.h"
#include "platform/PixelBuffer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void DrawOverlays(CDC& dc) {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&red);
    for (int i = 0; i < 50; ++i) {
        int x = 20 + i * 37, y = 40 + (i * 53) % 1000;
        POINT marker[] = {{x, y}, {x - 3, y - 6}, {x + 3, y - 6}, {x, y}};
        dc.Polyline(marker, 4);
        dc.MoveTo(x, y);
        dc.LineTo(x + 120, y + 45);
        dc.TextOut(x + 120, y + 45, "123.456mm");
    }
    CPen grid(PS_DASH, 1, RGB(100, 100, 100));
    dc.SelectObject(&grid);
    for (int y = 0; y < kHeight; y += 50) {
        dc.MoveTo(0, y);
        dc.LineTo(kWidth, y);
    }
    for (int x = 0; x < kWidth; x += 50) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, kHeight);
    }
    dc.SelectObject(old);
}

void BM_RenderFrame(benchmark::State& state) {
    std::vector<std::uint32_t> image(static_cast<size_t>(kWidth) * kHeight, 0xFF336699u);
    PixelBuffer source{image.data(), kWidth, kHeight, kWidth * 4};
    CDC screen;
    CBitmap screenBitmap;
    screen.CreateCompatibleDC(nullptr);
    screenBitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
    CBitmap* screenOld = screen.SelectObject(&screenBitmap);
    CDC frame;
    frame.CreateCompatibleDC(&screen);
    CBitmap* initial = nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    for (auto _ : state) {
        auto next = std::make_unique<CBitmap>();
        next->CreateCompatibleBitmap(&screen, kWidth, kHeight);
        CBitmap* previous = frame.SelectObject(next.get());
        if (!initial) {
            initial = previous;
        }
        bitmap = std::move(next);
        DrawPixelBuffer(frame.GetSafeHdc(), 0, 0, source);
        DrawOverlays(frame);
        screen.BitBlt(0, 0, kWidth, kHeight, &frame, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(screen.GetPixel(10, 10));
    }
    frame.SelectObject(initial);
    screen.SelectObject(screenOld);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// A 1920 x 1080 memory frame to draw into.
class Frame {
public:
    Frame() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        initial = dc.SelectObject(&bitmap);
    }
    ~Frame() { dc.SelectObject(initial); }
    CDC dc;

private:
    CBitmap bitmap;
    CBitmap* initial = nullptr;
};

// 200 lines between random points of a view twice the frame's size, as the
// distance lines of a zoomed image: most cross the frame or leave it.
void BM_RandomLines(benchmark::State& state) {
    Frame frame;
    CPen pen(static_cast<int>(state.range(0)), 1, RGB(255, 0, 0));
    frame.dc.SelectObject(&pen);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-kWidth / 2, kWidth * 3 / 2);
    std::uniform_int_distribution<int> y(-kHeight / 2, kHeight * 3 / 2);
    std::vector<POINT> ends(400);
    for (POINT& p : ends)
        p = POINT{x(random), y(random)};
    for (auto _ : state) {
        for (size_t i = 0; i < ends.size(); i += 2) {
            frame.dc.MoveTo(ends[i]);
            frame.dc.LineTo(ends[i + 1]);
        }
        benchmark::DoNotOptimize(frame.dc.GetPixel(10, 10));
    }
}
BENCHMARK(BM_RandomLines)->Arg(PS_SOLID)->Arg(PS_DASH)->Unit(benchmark::kMicrosecond);

// 200 labels of distance lines, each with its own length, drawn every frame.
void BM_Labels(benchmark::State& state) {
    Frame frame;
    std::vector<CString> labels;
    for (int i = 0; i < 200; ++i)
        labels.push_back(CString(std::to_string(100 + i * 7.25).substr(0, 6) + "mm"));
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            frame.dc.TextOut(20 + (i * 97) % 1800, 10 + (i * 53) % 1050, labels[i]);
        benchmark::DoNotOptimize(frame.dc.GetPixel(10, 10));
    }
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
