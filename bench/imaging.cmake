find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(TIFF REQUIRED)
find_package(JPEG REQUIRED)
mensora_add_bench(bench_imaging
    SOURCES ImagingBench.cpp BenchInputs.cpp ${CMAKE_SOURCE_DIR}/tests/imaging/HostileFiles.cpp
    LIBS mensora_imaging Qt6::Gui TIFF::TIFF JPEG::JPEG)
