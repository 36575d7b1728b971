# What `cmake --install build --prefix PREFIX` installs, in two components:
#
#   door        the door in PREFIX/lib/bkzoemer, the tools in PREFIX/bin, the man pages (compressed)
#               in PREFIX/share/man/man1, the sample files in PREFIX/share/bkzoemer/sample
#   door_files  the door's two files beside it, installed only where they are missing
#
# The packages (cmake/Packaging.cmake) add components of their own.

set(BKZOEMER_DOOR_DIR lib/bkzoemer)
set(BKZOEMER_SAMPLE_FILES ${PROJECT_SOURCE_DIR}/sample/bkzoemer.ctl ${PROJECT_SOURCE_DIR}/sample/areacodes.txt
                          ${PROJECT_SOURCE_DIR}/sample/README.txt)

# Man pages are installed compressed (gzip -n leaves out the name and time, so a rebuild gives the
# same bytes), with the version built in their .TH line.
find_program(BKZOEMER_GZIP gzip REQUIRED)
set(BKZOEMER_MAN_PAGES)
foreach(page bkzoemer.1 bkzoemer-dat.1 bkzoemer-node.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/docs/${page} -DOUT=${PROJECT_BINARY_DIR}/man/${page}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND ${BKZOEMER_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    VERBATIM)
  list(APPEND BKZOEMER_MAN_PAGES ${compressed})
endforeach()
add_custom_target(bkzoemer_man_pages ALL DEPENDS ${BKZOEMER_MAN_PAGES})

install(TARGETS bkzoemer RUNTIME DESTINATION ${BKZOEMER_DOOR_DIR} COMPONENT door)
install(TARGETS bkzoemer-dat bkzoemer-node RUNTIME DESTINATION bin COMPONENT door)
install(FILES ${BKZOEMER_MAN_PAGES} DESTINATION share/man/man1 COMPONENT door)
install(FILES ${BKZOEMER_SAMPLE_FILES} DESTINATION share/bkzoemer/sample COMPONENT door)

# The door's two files are the sysop's once installed: a reinstall puts them there only when missing.
foreach(door_file bkzoemer.ctl bkzoemer.dat)
  install(
    CODE "
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BKZOEMER_DOOR_DIR}/${door_file}\")
    if(EXISTS \"\${target}\")
      message(STATUS \"Kept: \${target}\")
    else()
      # file(INSTALL) puts DESTDIR in front by itself.
      file(INSTALL \"${PROJECT_BINARY_DIR}/${door_file}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${BKZOEMER_DOOR_DIR}\")
    endif()"
    COMPONENT door_files)
endforeach()
