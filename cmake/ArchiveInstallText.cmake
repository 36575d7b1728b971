# cmake -DIN=INSTALL.in -DOUT=INSTALL -DOBJDUMP=objdump -DPROGRAMS="a;b" -DVERSION=V -DPROCESSOR=P
#       -DARCHIVE_NAME=N -P ArchiveInstallText.cmake
# Writes the archive's INSTALL text, with the oldest glibc the programs run on: the newest GLIBC_
# symbol version that their dynamic symbols (objdump -T) ask for.
set(OLDEST_GLIBC "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -T ${program} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" versions "${symbols}")
  foreach(version IN LISTS versions)
    string(REPLACE "GLIBC_" "" version ${version})
    if(OLDEST_GLIBC STREQUAL "" OR version VERSION_GREATER OLDEST_GLIBC)
      set(OLDEST_GLIBC ${version})
    endif()
  endforeach()
endforeach()
if(OLDEST_GLIBC STREQUAL "")
  message(FATAL_ERROR "no GLIBC_ symbol versions found in ${PROGRAMS}")
endif()
configure_file(${IN} ${OUT} @ONLY)
