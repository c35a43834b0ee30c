# Fuzzers of the two file readers.
mensora_add_fuzzer(project_reader_fuzzer
    SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/project_reader_fuzzer.cpp
    LIBS mensora_persist)
mensora_add_fuzzer(settings_reader_fuzzer
    SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/settings_reader_fuzzer.cpp
    LIBS mensora_persist)
