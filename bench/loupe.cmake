find_package(TIFF REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
mensora_add_bench(bench_loupe
    SOURCES LoupeBench.cpp BenchInputs.cpp
    LIBS mensora_view TIFF::TIFF Qt6::Widgets)
