# 64-bit ARM Linux, Debian's arm64: a Raspberry Pi 3, 4, 5 or Zero 2 W on a 64-bit OS.
#   cmake -S . -B build-arm64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
# Needs g++-aarch64-linux-gnu and qemu-user-static (see DebianCross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BKZOEMER_TARGET_TRIPLE aarch64-linux-gnu)
set(BKZOEMER_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
