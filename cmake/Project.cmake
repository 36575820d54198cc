# Shared helpers for the project's targets.

# A precompiled header with the heavy third-party headers, shared by the targets that use them.
set(DOVREL_PCH_HEADERS <nlohmann/json.hpp> <fmt/format.h> <functional> <memory> <string> <vector>
    <optional> <map>)

function(dovrel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_precompile_headers(${name} PRIVATE ${DOVREL_PCH_HEADERS})
endfunction()

# One GoogleTest executable, registered with CTest as one test.
function(dovrel_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(${name} PRIVATE ${DOVREL_PCH_HEADERS} <gtest/gtest.h>)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600
        ENVIRONMENT "DOVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# One Google Benchmark program; CTest runs it once briefly so that CI proves it still runs.
function(dovrel_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    if(NOT DOVREL_SANITIZE)
        add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
        set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 600
            ENVIRONMENT "DOVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
endfunction()

# Appends the test-support libraries that exist to the list named by var.
function(dovrel_append_test_support var)
    foreach(support dovrel_app_test_support dovrel_test_support)
        if(TARGET ${support})
            list(APPEND ${var} ${support})
        endif()
    endforeach()
    set(${var} ${${var}} PARENT_SCOPE)
endfunction()
