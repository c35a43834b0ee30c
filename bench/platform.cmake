# The drawing of the platform layer: a whole frame as the image window renders it.
find_package(Qt6 REQUIRED COMPONENTS Gui)
mensora_add_bench(bench_drawing SOURCES ${CMAKE_CURRENT_LIST_DIR}/DrawingBench.cpp
    LIBS mensora_platform Qt6::Gui)
