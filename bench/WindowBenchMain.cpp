// The start of the benchmarks that drive real windows: Qt's offscreen
// platform (unless a display is asked for), the program's resources, and the
// device pixel ratio of a high-density screen where the build asks for it.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "res/ResourceTables.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef MENSORA_BENCH_DEVICE_RATIO
    setenv("QT_SCALE_FACTOR", MENSORA_BENCH_DEVICE_RATIO, 1);
#endif
    AfxStartPlatform(argc, argv);
    RegisterResources(res::Tables());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
