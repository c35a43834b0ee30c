# The measurement table and the undo history of an image with many lines.
mensora_add_bench(bench_measurement SOURCES ${CMAKE_CURRENT_LIST_DIR}/MeasurementBench.cpp
    LIBS mensora_model)
