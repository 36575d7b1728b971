# The part that the toolchain files beside this one share: a cross build with Debian's cross compiler
# for BKZOEMER_TARGET_TRIPLE (g++-TRIPLE, its C library and C++ run-time in /usr/TRIPLE), whose
# programs run on the build machine under qemu-user (Debian's qemu-user or qemu-user-static). CMake starts them
# through CMAKE_CROSSCOMPILING_EMULATOR: the tests, and bkzoemer-dat when the build compiles the
# sample's bkzoemer.dat.
#
# Set before this file: CMAKE_SYSTEM_PROCESSOR (as `uname -m` names it on the target),
# BKZOEMER_TARGET_TRIPLE and BKZOEMER_QEMU (the qemu-user program for the target's processor).
set(CMAKE_SYSTEM_NAME Linux)
set(BKZOEMER_TARGET_ROOT /usr/${BKZOEMER_TARGET_TRIPLE})

# The compilers may be given on the command line (the fuzz targets are built with clang).
if(NOT DEFINED CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${BKZOEMER_TARGET_TRIPLE}-gcc)
endif()
if(NOT DEFINED CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${BKZOEMER_TARGET_TRIPLE}-g++)
endif()
set(CMAKE_C_COMPILER_TARGET ${BKZOEMER_TARGET_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${BKZOEMER_TARGET_TRIPLE})
set(CMAKE_LIBRARY_ARCHITECTURE ${BKZOEMER_TARGET_TRIPLE})

# Libraries and headers of the target only, never the build machine's; programs (cmake, gzip,
# dpkg-shlibdeps) of the build machine.
set(CMAKE_FIND_ROOT_PATH ${BKZOEMER_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-user (Debian's qemu-user) rather than qemu-user-static where both are there: a dynamic
# emulator takes faketime's clock library (LD_PRELOAD) itself and so moves the clock of the program it
# runs, whatever the size of that program's time_t. -U LD_PRELOAD keeps the build machine's preloads
# out of the target program (the target's own libfaketime 0.9.10 fakes no 64-bit time_t on 32 bits).
find_program(BKZOEMER_QEMU_PROGRAM NAMES ${BKZOEMER_QEMU} ${BKZOEMER_QEMU}-static)
if(NOT BKZOEMER_QEMU_PROGRAM)
  message(FATAL_ERROR "${BKZOEMER_QEMU} is not installed (Debian: qemu-user, or qemu-user-static): the build "
                      "runs bkzoemer-dat, and the tests run the programs, through it")
endif()
# The target's run-time: Debian's own packages for the target where they are installed beside the
# build machine's (multiarch: libc6:ARCH, libstdc++6:ARCH), as on the target itself; else the cross
# compiler's copy in /usr/TRIPLE, through qemu's -L. Never the one's loader with the other's C library.
if(EXISTS /lib/${BKZOEMER_TARGET_TRIPLE}/libc.so.6)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BKZOEMER_QEMU_PROGRAM} -U LD_PRELOAD)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BKZOEMER_QEMU_PROGRAM} -U LD_PRELOAD -L ${BKZOEMER_TARGET_ROOT})
endif()
