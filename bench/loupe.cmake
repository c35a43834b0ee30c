find_package(TIFF REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
mensora_add_bench(bench_loupe
    SOURCES LoupeBench.cpp BenchInputs.cpp WindowBenchMain.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Widgets)
# The same on a screen of device pixel ratio 2.
mensora_add_bench(bench_loupe_hidpi
    SOURCES LoupeBench.cpp BenchInputs.cpp WindowBenchMain.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Widgets)
target_compile_definitions(bench_loupe_hidpi PRIVATE MENSORA_BENCH_DEVICE_RATIO="2")
