# 64-bit file offsets and a 64-bit time_t everywhere, also on 32-bit targets (armhf), where glibc's
# defaults are 32 bits: with them a program cannot stat or open a file of 2 GiB or more, reads no
# directory entry whose inode number or position does not fit 32 bits, and its clock ends in January
# 2038. glibc 2.34 and later give both with these two definitions (_TIME_BITS=64 needs
# _FILE_OFFSET_BITS=64); on 64-bit targets they change nothing. The files the door reads and writes
# are fixed byte layouts built byte by byte, so neither size enters them.
add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)

# An older C library would ignore _TIME_BITS without a word: stop here rather than build a program
# whose clock ends in 2038.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_DEFINITIONS -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64)
check_cxx_source_compiles(
  "#include <sys/types.h>
   #include <ctime>
   static_assert(sizeof(off_t) == 8 && sizeof(std::time_t) == 8);
   int main() { return 0; }"
  BKZOEMER_HAVE_64_BIT_OFF_T_AND_TIME_T)
unset(CMAKE_REQUIRED_DEFINITIONS)
if(NOT BKZOEMER_HAVE_64_BIT_OFF_T_AND_TIME_T)
  message(FATAL_ERROR "The C library gives no 64-bit off_t and time_t with _FILE_OFFSET_BITS=64 and "
                      "_TIME_BITS=64 (glibc 2.34 or newer does)")
endif()
