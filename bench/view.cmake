find_package(TIFF REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)
mensora_add_bench(bench_image_window
    SOURCES ImageWindowBench.cpp BenchInputs.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Core)
mensora_add_bench(bench_measurement_list
    SOURCES MeasurementListBench.cpp BenchInputs.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Core)
