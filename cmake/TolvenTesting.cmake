# tolven_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>]
#                 [STRESS] [JUCE_MAIN] [USER_FOLDERS] [LABELS <labels...>] [TIMEOUT <seconds>])
#
# One GoogleTest executable registered as one CTest test.
#   STRESS     a multi-threaded stress test: also built and run in the
#              ThreadSanitizer configuration (label "stress").
#   ASAN       also built and run in the AddressSanitizer configuration
#              (label "asan"): tests of code that reads buffers handed in from
#              outside.
#   JUCE_MAIN  use the JUCE-initialising main (message manager on the test's
#              main thread) instead of gtest_main; link the JUCE library yourself.
#              The main is built on the JUCE copy the test links: tolven_juce, or
#              tolven_juce_host when LIBS names it (the two never meet in one
#              executable).
#   USER_FOLDERS  the program touches the preset folders or the settings file: it
#              stops at start unless HOME (and XDG_CONFIG_HOME, when absolute) is
#              inside the build or a temporary folder (CTest gives every test its own
#              HOME and XDG_CONFIG_HOME in the build folder).
#   XVFB       runs under xvfb-run, on an X server of its own (tests that put
#              windows on the desktop).
# In the sanitizer configurations only the tests that belong there are built.
function(tolven_add_test)
    cmake_parse_arguments(T "STRESS;ASAN;JUCE_MAIN;USER_FOLDERS;XVFB" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(TOLVEN_SANITIZER STREQUAL "fuzz")
        return()
    endif()
    if(TOLVEN_SANITIZER STREQUAL "thread" AND NOT T_STRESS)
        return()
    endif()
    if(TOLVEN_SANITIZER STREQUAL "address" AND NOT T_ASAN)
        return()
    endif()

    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest tolven_warnings)
    target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    if(T_USER_FOLDERS)
        target_sources(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/UserFoldersGuard.cpp")
        target_compile_definitions(${T_NAME} PRIVATE TOLVEN_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
    endif()
    if(T_JUCE_MAIN AND "tolven_juce_host" IN_LIST T_LIBS)
        target_link_libraries(${T_NAME} PRIVATE tolven_juce_host_test_main)
    elseif(T_JUCE_MAIN)
        target_link_libraries(${T_NAME} PRIVATE tolven_juce_test_main)
    else()
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()

    if(T_XVFB)
        find_program(TOLVEN_XVFB_RUN xvfb-run)
        if(NOT TOLVEN_XVFB_RUN)
            message(FATAL_ERROR "xvfb-run not found (scripts/deps.sh test installs xvfb and xauth)")
        endif()
        add_test(NAME ${T_NAME} COMMAND ${TOLVEN_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set(labels ${T_LABELS})
    if(T_STRESS)
        list(APPEND labels stress)
    endif()
    if(T_ASAN)
        list(APPEND labels asan)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/.config")
    if(labels)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}")
    endif()
endfunction()

# tolven_add_fuzzer(NAME <name> SOURCES <files...> [LIBS <targets...>]
#                   [CORPUS <seed folders...>] [SECONDS <n>] [USER_FOLDERS])
#
# A libFuzzer target, only in the 'fuzz' configuration. The CTest test runs it
# for a bounded time over a working copy of the seed corpus and fails on any
# crash, sanitizer report or leak. USER_FOLDERS as for tolven_add_test: the
# program stops at start unless HOME (and an absolute XDG_CONFIG_HOME) is inside
# the build or a temporary folder.
function(tolven_add_fuzzer)
    cmake_parse_arguments(F "USER_FOLDERS" "NAME;SECONDS" "SOURCES;LIBS;CORPUS" ${ARGN})
    if(NOT TOLVEN_SANITIZER STREQUAL "fuzz")
        return()
    endif()
    if(NOT F_SECONDS)
        set(F_SECONDS 60)
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_include_directories(${F_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    if(F_USER_FOLDERS)
        target_sources(${F_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/UserFoldersGuard.cpp")
        target_compile_definitions(${F_NAME} PRIVATE TOLVEN_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
    endif()

    set(work "${CMAKE_BINARY_DIR}/fuzz-corpus/${F_NAME}")
    add_test(NAME ${F_NAME}
        COMMAND ${CMAKE_COMMAND} -E env
            "HOME=${CMAKE_BINARY_DIR}/test-home/${F_NAME}"
            "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${F_NAME}/.config"
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
            "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
            $<TARGET_FILE:${F_NAME}> -max_total_time=${F_SECONDS} -timeout=10
            -rss_limit_mb=4096 -print_final_stats=1 ${work} ${F_CORPUS})
    set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 900)
    file(MAKE_DIRECTORY "${work}")
endfunction()
