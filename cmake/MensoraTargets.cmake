# mensora_add_test(NAME SOURCES src... LIBS lib... [SANITIZED])
# One GoogleTest executable registered with CTest. SANITIZED tests also run in
# the AddressSanitizer build (`ctest -L sanitized`).
function(mensora_add_test name)
    cmake_parse_arguments(T "SANITIZED" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    if(T_SANITIZED)
        add_test(NAME ${name} COMMAND ${name})
        # LeakSanitizer reports our leaks; those of the libraries below us
        # are suppressed by library in one file.
        set_tests_properties(
            ${name}
            PROPERTIES
                LABELS "sanitized"
                ENVIRONMENT
                "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
        )
        add_dependencies(sanitized_tests ${name})
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
