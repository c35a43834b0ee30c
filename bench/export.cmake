find_package(TIFF REQUIRED)
mensora_add_bench(bench_export
    SOURCES ExportBench.cpp BenchInputs.cpp
    LIBS mensora_view TIFF::TIFF)
