# mensora_add_test(NAME SOURCES src... LIBS lib...)
# One GoogleTest executable registered with CTest. Every test program also
# runs in the AddressSanitizer build; LeakSanitizer reports our leaks, and
# those of the libraries below us are suppressed by library in one file.
function(mensora_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(
        ${name}
        PROPERTIES
            ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
    )
endfunction()

# mensora_install_program(TARGET)
# Installs one of the system's programs into bin/; the install-tree test
# checks every program installed this way.
function(mensora_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY MENSORA_INSTALLED_PROGRAMS ${target})
endfunction()
