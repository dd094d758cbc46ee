# Shared build rules: warnings as errors, the include root, and the per-folder helpers that let a
# module add its libraries and tests in a couple of lines.

add_library(kor_options INTERFACE)
target_compile_options(kor_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(kor_options INTERFACE ${PROJECT_SOURCE_DIR})
if(WIN32)
    target_compile_definitions(kor_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
    target_link_options(kor_options INTERFACE -static)
endif()

# The sanitizer tree (clang; `make test` and `make fuzz`): the portable core and its tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, every finding fatal, and instrumented for
# libFuzzer's coverage so that the fuzz targets see into the libraries they call.
option(KOR_SANITIZE "Build with ASan and UBSan, and build the fuzz targets (clang only)" OFF)
if(KOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

set(KOR_RESULTS ${CMAKE_BINARY_DIR}/results)
if(WIN32)
    set(KOR_RESULTS Z:${KOR_RESULTS})  # as the Windows programs see it: Wine maps / to Z:
endif()

# GoogleTest from Debian's sources, built with this tree's compiler.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# kor_core(NAME SOURCES...): portable core, plain C++ without <windows.h>, built in both trees.
function(kor_core name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC kor_options)
endfunction()

# kor_sse2(NAME [OPTIONS...]): a core library that uses SSE2 in the 32-bit build. Every processor
# that runs the Windows versions we support has SSE2; the stack of a 32-bit Windows thread is only
# 4-byte aligned, so functions that keep SSE values on it realign it.
function(kor_sse2 name)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "i.86")
        target_compile_options(${name} PRIVATE -msse2 -mstackrealign ${ARGN})
    endif()
endfunction()

# kor_win(NAME SOURCES... [LIBS libs...]): the Win32 side of a module, built in the Windows tree only.
function(kor_win name)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(W "" "" "LIBS" ${ARGN})
    add_library(${name} STATIC ${W_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC kor_options ${W_LIBS})
endfunction()

# kor_tests([HOST libs...] [WIN libs...]): one test program per test file of the calling folder.
# *_test.cpp files test the portable core: they run natively in the host tree, and again under Wine
# in the Windows tree, where the target's compiler and runtime must give the same answers.
# *_wintest.cpp files test the Win32 side and exist only in the Windows tree.
function(kor_tests)
    cmake_parse_arguments(T "" "" "HOST;WIN" ${ARGN})
    file(GLOB core_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(file ${core_tests})
        kor_test_program(${file} ${T_HOST})
    endforeach()
    if(WIN32)
        file(GLOB win_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_wintest.cpp)
        foreach(file ${win_tests})
            kor_test_program(${file} ${T_WIN})
        endforeach()
    endif()
endfunction()

function(kor_test_program file)
    get_filename_component(name ${file} NAME_WE)
    add_executable(${name} ${file})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main kor_options)
    add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${KOR_RESULTS}/${name}.xml
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# kor_benches([HOST libs...] [WIN libs...]): one benchmark program per benchmark file of the calling
# folder. *_bench.cpp files run in the Windows tree, under Wine (libraries after WIN, or unnamed);
# *_hostbench.cpp files time the portable core natively, in the host tree. `make bench` runs them
# all (scripts/run-bench.sh).
function(kor_benches)
    cmake_parse_arguments(B "" "" "HOST;WIN" ${ARGN})
    if(WIN32)
        file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
        set(libs ${B_WIN} ${B_UNPARSED_ARGUMENTS})
    else()
        file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_hostbench.cpp)
        set(libs ${B_HOST})
    endif()
    foreach(file ${files})
        get_filename_component(name ${file} NAME_WE)
        add_executable(${name} ${file})
        target_link_libraries(${name} PRIVATE ${libs} kor_options)
    endforeach()
endfunction()

# kor_fuzzers([libs...]): one libFuzzer program per *_fuzz.cpp of the calling folder, in the sanitizer
# tree only; its seeds are the files in corpus/<name>/ beside it. Each is also a test that fuzzes for
# KOR_FUZZ_SMOKE_SECONDS from the seeds alone, into a folder emptied first, so that it takes the same
# time however long `make fuzz` has run (scripts/run-fuzz.sh, which keeps its corpus in
# fuzz/<name>/corpus). What the fuzzer adds goes to the build tree, never to the seeds. libFuzzer
# prints its seed; KOR_SEED in the environment gives it one.
set(KOR_FUZZ_SMOKE_SECONDS 3 CACHE STRING "Seconds each fuzz target runs as a test")
function(kor_fuzzers)
    if(NOT KOR_SANITIZE)
        return()
    endif()
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
    foreach(file ${files})
        get_filename_component(name ${file} NAME_WE)
        add_executable(${name} ${file})
        target_link_libraries(${name} PRIVATE ${ARGN} kor_options)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
        file(MAKE_DIRECTORY ${work}/artifacts)
        add_test(NAME ${name}
                 COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$0\" \${KOR_SEED:+-seed=$KOR_SEED} \"$@\""
                         $<TARGET_FILE:${name}>
                         ${work}/smoke -max_total_time=${KOR_FUZZ_SMOKE_SECONDS} -artifact_prefix=${work}/artifacts/
                         ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
        set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
    endforeach()
endfunction()
