# Shared compile settings: every target of ours links vizor_options.
add_library(vizor_options INTERFACE)
target_compile_options(vizor_options INTERFACE -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
target_compile_definitions(vizor_options INTERFACE QT_NO_KEYWORDS)
if(VIZOR_SANITIZE)
    target_compile_options(vizor_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
    target_link_options(vizor_options INTERFACE -fsanitize=address,undefined)
endif()

# vizor_library(name SOURCES ... DEPENDS ...): one static library per subsystem.
function(vizor_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC vizor_options ${ARG_DEPENDS})
endfunction()

# Tests that need a display get their own Xvfb server, so they can run in parallel.
function(vizor_add_test name)
    cmake_parse_arguments(ARG "DISPLAY" "" "COMMAND;LABELS" ${ARGN})
    if(ARG_DISPLAY)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb ${ARG_COMMAND})
    else()
        add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM_PLUGIN_PATH=;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1;OMP_THREAD_LIMIT=1"
        LABELS "${ARG_LABELS}" TIMEOUT 300)
endfunction()
