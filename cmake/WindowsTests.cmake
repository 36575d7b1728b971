# The tests of a Windows build, run under wine (CMAKE_CROSSCOMPILING_EMULATOR). Each wine process costs
# a start of its own, so the test program is not run once a test as gtest_discover_tests would: ctest
# runs it in BKZOEMER_WINDOWS_TEST_SHARDS entries, each one GoogleTest's share of the tests
# (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), side by side under ctest -j. A failing entry names its
# failing tests in its output.
#
# The tests that write the BBS's files thousands of times put them in memory (TempDir::Place::kMemory):
# under wine that is the machine's /dev/shm, which wine's drive Z: (the machine's root) reaches.
#
# The tests of the Windows console (WindowsConsole*) need a console, which wine gives a program only on
# a terminal: their entry runs under script(1), on a pseudo-terminal of its own, and the shards leave
# them out.

set(BKZOEMER_WINDOWS_TEST_SHARDS 8 CACHE STRING "ctest entries that the Windows test program is split into")

function(bkzoemer_add_windows_tests target)
  set(console_tests "WindowsConsole.*")
  set(memory "")
  if(IS_DIRECTORY /dev/shm)
    set(memory ";BKZOEMER_TEST_MEMORY_DIR=Z:\\dev\\shm")
  endif()
  math(EXPR last "${BKZOEMER_WINDOWS_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}.shard${shard} COMMAND ${target})
    set_tests_properties(${target}.shard${shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${BKZOEMER_WINDOWS_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_FILTER=-${console_tests}${memory}"
      TIMEOUT 600)
  endforeach()
  find_program(BKZOEMER_SCRIPT script)
  if(BKZOEMER_SCRIPT)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    add_test(NAME ${target}.console
             COMMAND ${BKZOEMER_SCRIPT} -qec "${emulator} $<TARGET_FILE:${target}> --gtest_filter=${console_tests}"
                     /dev/null)
    set_tests_properties(${target}.console PROPERTIES TIMEOUT 120)
  else()
    message(WARNING "script (util-linux) is not installed: the tests of the Windows console do not run")
  endif()
endfunction()
