# What `cmake --install build --prefix DIR` installs on a Windows build: one door directory, as a
# Windows sysop keeps a door (C:\doors\bkzoemer), in one component:
#
#   DIR\bkzoemer.exe, bkzoemer-dat.exe, bkzoemer-node.exe   the door and its tools, side by side
#   DIR\bkzoemer.ctl, bkzoemer.dat                           the door's two files (kept where they exist)
#   DIR\README.txt, copyright.txt                            for the Windows sysop
#   DIR\man\*.txt                                            the man pages as text
#   DIR\sample\                                              the sample files
#
# The text files have CR LF line ends, so that every Windows editor shows them as they are meant. The
# man pages are made with groff (Debian: groff-base), which a Windows build needs for its install.

set(BKZOEMER_SAMPLE_FILES ${PROJECT_SOURCE_DIR}/sample/bkzoemer.ctl ${PROJECT_SOURCE_DIR}/sample/areacodes.txt
                          ${PROJECT_SOURCE_DIR}/sample/README.txt)
find_program(BKZOEMER_GROFF groff REQUIRED)

# A text file with CR LF line ends: cmake -DIN=FILE -DOUT=FILE [-DVERSION=V] -P WindowsText.cmake.
set(BKZOEMER_WINDOWS_TEXTS)
function(bkzoemer_windows_text in out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
    DEPENDS ${in} ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
    VERBATIM)
  set(BKZOEMER_WINDOWS_TEXTS ${BKZOEMER_WINDOWS_TEXTS} ${out} PARENT_SCOPE)
endfunction()

# The man pages as text (ManText.cmake: the version, groff for 78 columns in plain ASCII, CR LF).
set(BKZOEMER_MAN_TEXTS)
foreach(page bkzoemer bkzoemer-dat bkzoemer-node)
  set(text ${PROJECT_BINARY_DIR}/man/${page}.txt)
  add_custom_command(
    OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/docs/${page}.1 -DOUT=${text} -DVERSION=${PROJECT_VERSION}
            -DGROFF=${BKZOEMER_GROFF} -P ${PROJECT_SOURCE_DIR}/cmake/ManText.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page}.1 ${PROJECT_SOURCE_DIR}/cmake/ManText.cmake
    VERBATIM)
  list(APPEND BKZOEMER_MAN_TEXTS ${text})
endforeach()
bkzoemer_windows_text(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in ${PROJECT_BINARY_DIR}/packaging/README.txt)
bkzoemer_windows_text(${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/copyright.txt)
set(BKZOEMER_WINDOWS_SAMPLES)
foreach(sample IN LISTS BKZOEMER_SAMPLE_FILES)
  get_filename_component(name ${sample} NAME)
  bkzoemer_windows_text(${sample} ${PROJECT_BINARY_DIR}/sample/${name})
  list(APPEND BKZOEMER_WINDOWS_SAMPLES ${PROJECT_BINARY_DIR}/sample/${name})
endforeach()
add_custom_target(bkzoemer_windows_texts ALL DEPENDS ${BKZOEMER_WINDOWS_TEXTS} ${BKZOEMER_MAN_TEXTS})

install(TARGETS bkzoemer bkzoemer-dat bkzoemer-node RUNTIME DESTINATION . COMPONENT door)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/packaging/copyright.txt DESTINATION .
        COMPONENT door)
install(FILES ${BKZOEMER_MAN_TEXTS} DESTINATION man COMPONENT door)
install(FILES ${BKZOEMER_WINDOWS_SAMPLES} DESTINATION sample COMPONENT door)
# The door's two files are the sysop's once installed: a reinstall puts them there only when missing.
foreach(door_file bkzoemer.ctl bkzoemer.dat)
  install(
    CODE "
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${door_file}\")
    if(EXISTS \"\${target}\")
      message(STATUS \"Kept: \${target}\")
    else()
      file(INSTALL \"${PROJECT_BINARY_DIR}/${door_file}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    endif()"
    COMPONENT door)
endforeach()
