# Every library and test program of the tree is a folder glob, so adding a source file needs no
# edit here. A library lists the folders it compiles and the libraries it links.

function(easelry_library name)
    cmake_parse_arguments(A "" "EXCLUDE" "DIRS;DEPS;INCLUDES" ${ARGN})
    set(srcs)
    foreach(dir ${A_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    if(A_EXCLUDE AND srcs)
        list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE}")
    endif()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${A_INCLUDES})
        target_link_libraries(${name} PUBLIC ${A_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${A_INCLUDES})
        target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
endfunction()

# One test program per folder of tests/ (or the FILES given), discovered by ctest test by test.
function(easelry_tests name)
    cmake_parse_arguments(A "DEMO_SERVER;SERIAL;FONTS" "" "DIRS;FILES;DEPS;LABELS" ${ARGN})
    set(srcs ${A_FILES})
    foreach(dir ${A_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    if(NOT srcs)
        return()
    endif()
    # FONTS: a program whose tests draw text loads the font configuration before its first test
    # (tests/support/FontsLoadedFirst.cpp).
    if(A_FONTS)
        list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/support/FontsLoadedFirst.cpp)
        list(APPEND A_DEPS PkgConfig::FONTCONFIG)
    endif()
    add_executable(test_${name} ${srcs})
    target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(test_${name} PRIVATE
        EASELRY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        EASELRY_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Only programs that start the demo server as a process wait for it to link.
    if(A_DEMO_SERVER AND TARGET demo_server)
        add_dependencies(test_${name} demo_server)
        target_compile_definitions(test_${name} PRIVATE
            EASELRY_DEMO_SERVER="$<TARGET_FILE:demo_server>")
    endif()
    # SERIAL: a test that loads the machine runs alone, so it slows no other test down.
    set(properties)
    if(A_LABELS)
        list(APPEND properties LABELS "${A_LABELS}")
    endif()
    if(A_SERIAL)
        list(APPEND properties RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(test_${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DISCOVERY_TIMEOUT 60
        # Names from the cases' own name fields or their index, never a dump of their bytes.
        NO_PRETTY_VALUES
        PROPERTIES ${properties} TIMEOUT 300)
endfunction()

function(easelry_bench name)
    cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
    set(srcs)
    foreach(dir ${A_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    if(NOT srcs)
        return()
    endif()
    add_executable(bench_${name} ${srcs})
    target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(bench_${name} PRIVATE EASELRY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
