find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(TIFF REQUIRED)
find_package(JPEG REQUIRED)
mensora_add_bench(bench_imaging
    SOURCES ImagingBench.cpp BenchInputs.cpp
    LIBS mensora_imaging Qt6::Gui TIFF::TIFF JPEG::JPEG)
