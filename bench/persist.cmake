# The project and settings files: large projects and small hostile files.
mensora_add_bench(bench_persist SOURCES ${CMAKE_CURRENT_LIST_DIR}/PersistBench.cpp
    LIBS mensora_persist)
