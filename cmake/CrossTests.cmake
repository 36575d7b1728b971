# What the tests need on a cross build (a toolchain file from cmake/toolchains/), and nothing on a
# native one:
#
#   GoogleTest   a native build uses the installed one (libgtest-dev, libgmock-dev); the build
#                machine's libraries cannot be linked into a program for another processor, so a cross
#                build compiles GoogleTest from its source (Debian's googletest package puts it in
#                /usr/src/googletest) with the target's compiler and the project's own flags.
#   the emulator bkzoemer_tests_start_programs_through_emulator(TARGET) tells a test program the words of
#                CMAKE_CROSSCOMPILING_EMULATOR, with which it starts the door and the tools
#                (tests/support/target_emulator.h); ctest runs the test program itself through it.
#                On a Windows build the emulator is wine, and a test program that runs under it starts
#                the other Windows programs as Windows does, through no emulator of its own: it is told
#                none.

if(CMAKE_CROSSCOMPILING)
  set(BKZOEMER_GOOGLETEST_SOURCE /usr/src/googletest
      CACHE PATH "GoogleTest's source, built for the target of a cross build")
  if(NOT EXISTS ${BKZOEMER_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "A cross build compiles GoogleTest for the target from its source, and there is none "
                        "in ${BKZOEMER_GOOGLETEST_SOURCE} (Debian: the googletest package; or "
                        "-DBKZOEMER_GOOGLETEST_SOURCE=DIR; or -DBKZOEMER_TESTS=OFF)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only: never installed with the door")
  add_subdirectory(${BKZOEMER_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

function(bkzoemer_tests_start_programs_through_emulator target)
  set(words "")
  if(CMAKE_CROSSCOMPILING AND NOT WIN32)
    foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
      string(REPLACE "\\" "\\\\" word "${word}")
      string(REPLACE "\"" "\\\"" word "${word}")
      string(APPEND words "\"${word}\",")
    endforeach()
  endif()
  target_compile_definitions(${target} PRIVATE "BKZOEMER_EMULATOR_WORDS=${words}")
endfunction()
