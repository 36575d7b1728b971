# 64-bit Windows (Windows 7 and newer on x86-64), built on Debian with mingw-w64 and run on the build
# machine under wine:
#   cmake -S . -B build-windows --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake
# Needs g++-mingw-w64-x86-64-posix (GCC with POSIX threads, for std::thread and std::mutex) and wine64.
#
# The programs are linked statically (-static): the C and C++ run-times and the thread library go into
# each .exe, so the door needs no DLL beyond Windows' own. CMake starts the programs of the build
# through CMAKE_CROSSCOMPILING_EMULATOR (wine64): bkzoemer-dat when the build compiles the sample's
# bkzoemer.dat, and the tests. Wine keeps its Windows in a prefix directory of its own, made on the
# first run: the build's one is BKZOEMER_WINEPREFIX (in the build directory unless set), so that no
# build touches the user's ~/.wine, and WINEDEBUG=-all keeps wine's own notes off the programs'
# standard error.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(BKZOEMER_TARGET_TRIPLE x86_64-w64-mingw32)

if(NOT DEFINED CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${BKZOEMER_TARGET_TRIPLE}-gcc-posix)
endif()
if(NOT DEFINED CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${BKZOEMER_TARGET_TRIPLE}-g++-posix)
endif()
set(CMAKE_RC_COMPILER ${BKZOEMER_TARGET_TRIPLE}-windres)

# Libraries and headers of the target only; programs (cmake, gzip, groff) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BKZOEMER_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian's wine64 package puts wine64 in /usr/lib/wine, off the PATH.
find_program(BKZOEMER_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(BKZOEMER_WINE64 NAMES wine64 wine)
if(NOT BKZOEMER_WINE64)
  message(FATAL_ERROR "wine64 is not installed (Debian: wine64): the build runs bkzoemer-dat, and the tests "
                      "run the programs, through it")
endif()
if(NOT DEFINED BKZOEMER_WINEPREFIX)
  set(BKZOEMER_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
endif()
set(BKZOEMER_WINEPREFIX ${BKZOEMER_WINEPREFIX} CACHE PATH "The wine prefix that the build's programs run in")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${BKZOEMER_WINEPREFIX} WINEDEBUG=-all ${BKZOEMER_WINE64})
