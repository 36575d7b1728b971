# 32-bit ARM Linux with hardware floating point, Debian's armhf: ARMv7 and newer (a Raspberry Pi 2, 3,
# 4, 5 or Zero 2 W on a 32-bit OS). Debian's armhf compiler builds for ARMv7 (Thumb-2, VFPv3-D16), so
# the programs do not run on the ARMv6 boards (Raspberry Pi 1, Zero, Zero W).
#   cmake -S . -B build-armhf --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake
# Needs g++-arm-linux-gnueabihf and qemu-user-static (see DebianCross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(BKZOEMER_TARGET_TRIPLE arm-linux-gnueabihf)
set(BKZOEMER_QEMU qemu-arm)
# g++ notes for ARM that the passing of some arguments changed in GCC 7.1: no older objects come in.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
