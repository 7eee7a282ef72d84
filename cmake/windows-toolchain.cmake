# Cross compiling for 64-bit Windows with Debian's mingw-w64 compilers (posix threads, which
# std::thread and Qt need). Libraries and headers are looked up only in the mingw-w64 root and in
# the dependency cache that scripts/windows-build fills (VIZOR_WINDOWS_PREFIX); programs (moc, rcc,
# makensis) come from the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VIZOR_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VIZOR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIZOR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VIZOR_MINGW}-windres)
set(CMAKE_AR ${VIZOR_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VIZOR_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VIZOR_WINDOWS_PREFIX)
    set(VIZOR_WINDOWS_PREFIX $ENV{VIZOR_WINDOWS_PREFIX})
endif()
if(NOT VIZOR_WINDOWS_PREFIX)
    set(VIZOR_WINDOWS_PREFIX /var/cache/vizor-windows/prefix) # scripts/windows-build's default cache
endif()
# try_compile projects run with a fresh cache: hand the prefix down to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIZOR_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VIZOR_MINGW} ${VIZOR_WINDOWS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${VIZOR_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the cache's .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${VIZOR_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
