find_package(TIFF REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)
mensora_add_bench(bench_image_window
    SOURCES ImageWindowBench.cpp BenchInputs.cpp WindowBenchMain.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Core)
# The same on a screen of device pixel ratio 2, as a high-density screen has.
mensora_add_bench(bench_image_window_hidpi
    SOURCES ImageWindowBench.cpp BenchInputs.cpp WindowBenchMain.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Core)
target_compile_definitions(bench_image_window_hidpi PRIVATE MENSORA_BENCH_DEVICE_RATIO="2")
mensora_add_bench(bench_measurement_list
    SOURCES MeasurementListBench.cpp BenchInputs.cpp WindowBenchMain.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Core)
