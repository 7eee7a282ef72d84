# Shared compile settings: every target of ours links vizor_options.
# Warnings fail the build only where the project builds for itself (the test, tsan and fuzz presets):
# a release or package build made with another compiler warns without failing.
option(VIZOR_WERROR "Treat compiler warnings as errors" OFF)
add_library(vizor_options INTERFACE)
target_compile_options(vizor_options INTERFACE -Wall -Wextra)
if(VIZOR_WERROR)
    target_compile_options(vizor_options INTERFACE -Werror -Wno-error=deprecated-declarations)
endif()
# What Debian's dpkg-buildflags give a package: checked buffer functions, a stack protector, and a
# read-only relocation table resolved at start.
# Windows programs have no such table; there the loader's address randomisation and no-execute data are
# asked for.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND WIN32)
    target_link_options(vizor_options INTERFACE -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
elseif(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT VIZOR_FUZZ)
    target_compile_options(vizor_options INTERFACE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
    target_link_options(vizor_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
target_compile_definitions(vizor_options INTERFACE QT_NO_KEYWORDS)
if(VIZOR_SANITIZE)
    target_compile_options(vizor_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
    target_link_options(vizor_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz preset: every library carries the fuzzer's coverage hooks and the sanitizers; the fuzz
# targets add libFuzzer's main (fuzz/CMakeLists.txt).
option(VIZOR_FUZZ "Build the libFuzzer targets under fuzz/ (clang only)" OFF)
if(VIZOR_FUZZ)
    if(VIZOR_SANITIZE)
        message(FATAL_ERROR "VIZOR_FUZZ brings its own sanitizers; leave VIZOR_SANITIZE off")
    endif()
    target_compile_options(vizor_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(vizor_options INTERFACE -fsanitize=address,undefined)
endif()
option(VIZOR_SANITIZE_THREAD "Build with ThreadSanitizer (the tsan preset)" OFF)
if(VIZOR_SANITIZE_THREAD)
    if(VIZOR_SANITIZE)
        message(FATAL_ERROR "VIZOR_SANITIZE and VIZOR_SANITIZE_THREAD exclude each other")
    endif()
    target_compile_options(vizor_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(vizor_options INTERFACE -fsanitize=thread)
endif()

# vizor_library(name SOURCES ... DEPENDS ...): one static library per subsystem.
function(vizor_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    # Each library publishes only its own folder: build/include/vizor_ocr/ocr -> src/ocr. A library
    # therefore finds the headers of itself and of the libraries it depends on, and an include of a
    # library above it does not compile.
    string(REPLACE "vizor_" "" folder ${name})
    set(published ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${published})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${published}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${published})
    target_link_libraries(${name} PUBLIC vizor_options ${ARG_DEPENDS})
endfunction()

# Tests that need a display get their own Xvfb server, so they can run in parallel; ATSPI ones get a
# whole desktop session (display, session bus, accessibility bus, Turkish keyboard layout).
function(vizor_add_test name)
    cmake_parse_arguments(ARG "DISPLAY;ATSPI" "" "COMMAND;LABELS" ${ARGN})
    if(ARG_ATSPI)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-atspi ${ARG_COMMAND})
    elseif(ARG_DISPLAY)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb ${ARG_COMMAND})
    else()
        add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    endif()
    # Leaks fail a test unless cmake/sanitizers/lsan.supp names them; races fail it (exit code 66 at the
    # end) unless cmake/sanitizers/tsan.supp does. QProcess starts its child with a clone that shares the
    # parent's memory until exec; once a library's thread pool exists (OpenCV's), ThreadSanitizer takes that
    # for a fork of a threaded process and would kill the parent at its next new thread: die_after_fork=0.
    set(supp ${PROJECT_SOURCE_DIR}/cmake/sanitizers)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM_PLUGIN_PATH=;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0;TSAN_OPTIONS=suppressions=${supp}/tsan.supp:ignore_noninstrumented_modules=1:print_suppressions=0:second_deadlock_stack=1:die_after_fork=0;UBSAN_OPTIONS=print_stacktrace=1;OMP_THREAD_LIMIT=1"
        LABELS "${ARG_LABELS}" TIMEOUT 300)
endfunction()
