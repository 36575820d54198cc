# Shared helpers for the project's targets.

# Thin archives: a static library names its objects instead of copying them.
foreach(lang CXX C)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Relative relocations packed: a sanitizer build's executables are a third smaller.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" DOVREL_HAVE_PACKED_RELOCS)
if(DOVREL_HAVE_PACKED_RELOCS)
    add_link_options(LINKER:-z,pack-relative-relocs)
endif()

# The sanitizer build links the project's libraries as shared ones: a test executable copying the
# whole instrumented application weighs 65 MB, and there are some twenty of them. Every unit is
# then position-independent alike, as the shared precompiled headers demand. Test support stays
# static (STATIC), so that GoogleTest has one copy per executable.
if(DOVREL_SANITIZE)
    add_compile_options(-fPIC)
    set(DOVREL_LIBRARY_TYPE SHARED)
else()
    set(DOVREL_LIBRARY_TYPE STATIC)
endif()

# Precompiled headers: what most units include, compiled once per build folder and reused by every
# library and test (a copy per target weighs 130 MB). Tests add GoogleTest to theirs.
# Some packages' flags (pango's) carry -pthread, whose macro the shared header must agree with:
# every unit gets it.
add_compile_options(-pthread)
set(DOVREL_PCH_HEADERS <nlohmann/json.hpp> <functional> <memory> <string> <vector> <optional> <map>)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/PchCarrier.cpp
    CONTENT "// The unit that carries a shared precompiled header.\n")
add_library(dovrel_pch OBJECT ${PROJECT_BINARY_DIR}/pch/PchCarrier.cpp)
target_link_libraries(dovrel_pch PRIVATE nlohmann_json::nlohmann_json)
target_precompile_headers(dovrel_pch PRIVATE ${DOVREL_PCH_HEADERS})
add_library(dovrel_test_pch OBJECT ${PROJECT_BINARY_DIR}/pch/PchCarrier.cpp)
target_link_libraries(dovrel_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest)
target_precompile_headers(dovrel_test_pch PRIVATE ${DOVREL_PCH_HEADERS} <gtest/gtest.h>)

function(dovrel_library name)
    cmake_parse_arguments(ARG "STATIC" "" "SOURCES;DEPS" ${ARGN})
    if(ARG_STATIC)
        add_library(${name} STATIC ${ARG_SOURCES})
    else()
        add_library(${name} ${DOVREL_LIBRARY_TYPE} ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_precompile_headers(${name} REUSE_FROM dovrel_pch)
endfunction()

# One GoogleTest executable, registered with CTest as one test.
function(dovrel_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(${name} REUSE_FROM dovrel_test_pch)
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
