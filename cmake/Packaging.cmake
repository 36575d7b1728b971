# The packages a sysop installs, made by CPack in a build configured with -DBKZOEMER_PACKAGE=ON:
#
#   cmake --build BUILD --target package
#
# gives BUILD/bkzoemer_VERSION_DEBARCH.deb (Debian and its derivatives) and
# BUILD/bkzoemer-VERSION-linux-ARCH.tar.gz (one directory that unpacks anywhere). VERSION is the
# project's version, the one the programs' --version prints.

# The C++ run-time goes into the programs, so that they run on distributions whose libstdc++ is older
# than the builder's; only the C library is left to the system. --gc-sections leaves out the parts of
# the static run-time that the programs never call, and with them their calls into the newest C library
# (std::random_device's arc4random, glibc 2.36).
foreach(program bkzoemer bkzoemer-dat bkzoemer-node)
  target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
endforeach()

set(BKZOEMER_PACKAGE_MAINTAINER "bkzoemer developers <bkzoemer@example.org>"
    CACHE STRING "The Maintainer of the Debian package, and the signature of its changelog")
# The changelog's date: now, or SOURCE_DATE_EPOCH when that is set (string(TIMESTAMP) reads it).
string(TIMESTAMP BKZOEMER_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(BKZOEMER_ARCHIVE_NAME bkzoemer-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})

# The Debian package's own component: Debian keeps configuration in /etc, so the door's two files are
# in /etc/bkzoemer and the door's directory links to them (the door reads a link as the file it names;
# absolute links, as Debian wants them between /usr and /etc). packaging/conffiles makes them dpkg's
# conffiles: an upgrade keeps the sysop's own, a purge removes them. The links are the package's plain
# files: a remove takes them away with the door, a reinstall puts them back.
install(FILES ${PROJECT_SOURCE_DIR}/sample/bkzoemer.ctl ${PROJECT_BINARY_DIR}/bkzoemer.dat
        DESTINATION /etc/bkzoemer COMPONENT debian EXCLUDE_FROM_ALL)
foreach(door_file bkzoemer.ctl bkzoemer.dat)
  install(
    CODE "
    set(door_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BKZOEMER_DOOR_DIR}\")
    file(MAKE_DIRECTORY \"\${door_dir}\")
    file(CREATE_LINK /etc/bkzoemer/${door_file} \"\${door_dir}/${door_file}\" SYMBOLIC)"
    COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${BKZOEMER_GZIP} -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(bkzoemer_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION share/doc/bkzoemer COMPONENT debian EXCLUDE_FROM_ALL)

# The archive's component: the archive's one directory is the door's directory, with the door's own
# two files, and the tools beside the door (bkzoemer-node finds the door there).
# Its INSTALL text names the oldest glibc the programs as built run on.
set(BKZOEMER_PROGRAMS $<TARGET_FILE:bkzoemer> $<TARGET_FILE:bkzoemer-dat> $<TARGET_FILE:bkzoemer-node>)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/INSTALL
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/INSTALL.in -DOUT=${PROJECT_BINARY_DIR}/packaging/INSTALL
          -DOBJDUMP=${CMAKE_OBJDUMP} "-DPROGRAMS=${BKZOEMER_PROGRAMS}" -DVERSION=${PROJECT_VERSION}
          -DPROCESSOR=${CMAKE_SYSTEM_PROCESSOR} -DARCHIVE_NAME=${BKZOEMER_ARCHIVE_NAME}
          -P ${PROJECT_SOURCE_DIR}/cmake/ArchiveInstallText.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/INSTALL.in ${PROJECT_SOURCE_DIR}/cmake/ArchiveInstallText.cmake
          bkzoemer bkzoemer-dat bkzoemer-node
  VERBATIM)
add_custom_target(bkzoemer_archive_install_text ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/INSTALL)
install(TARGETS bkzoemer bkzoemer-dat bkzoemer-node RUNTIME DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/bkzoemer.ctl ${PROJECT_BINARY_DIR}/bkzoemer.dat
              ${PROJECT_BINARY_DIR}/packaging/INSTALL ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${BKZOEMER_MAN_PAGES} DESTINATION man COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${BKZOEMER_SAMPLE_FILES} DESTINATION sample COMPONENT archive EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME bkzoemer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BBS door that shows a caller what the call costs")
# The extended description, as the control file shows it (lines under 80 characters).
set(CPACK_PACKAGE_DESCRIPTION
    "A door for RemoteAccess 2.x compatible BBSes on Linux. It shows the caller
one full-screen bill of what the current telephone call costs under the old
Dutch PTT tariff, in ANSI or AVATAR/0 colours or plain text, refreshed every
second, with a menu to change the area code, show the price table or quit.
It reads the BBS's drop files (EXITINFO.BBS, DORINFO1.DEF or DOOR32.SYS) and
CONFIG.RA, and runs as a stdio door or on a DOOR32.SYS telnet socket.

The door is in /usr/lib/bkzoemer, its two files in /etc/bkzoemer. The tools
bkzoemer-dat (the table of local area codes) and bkzoemer-node (a sample node
to try the door on) come with it.")
set(CPACK_STRIP_FILES ON)

# One package per generator, each of the components named for it in
# cmake/PackagingPerGenerator.cmake.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagingPerGenerator.cmake)
set(CPACK_BKZOEMER_ARCHIVE_NAME ${BKZOEMER_ARCHIVE_NAME})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BKZOEMER_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from the binaries, by dpkg-shlibdeps
# A cross build (cmake/toolchains/) makes the package of the target's Debian architecture (arm64,
# armhf), and dpkg-shlibdeps reads the target's own C library package for Depends: libc6:ARCH,
# installed beside the build machine's (dpkg --add-architecture ARCH; apt-get install libc6:ARCH).
# The cross compiler's copy of the library (libc6-ARCH-cross) would give libc6:ARCH (>= 2.36), a
# dependency that names the architecture and asks for more than the programs need.
if(CMAKE_CROSSCOMPILING)
  find_program(BKZOEMER_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
  execute_process(COMMAND ${BKZOEMER_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE BKZOEMER_DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BKZOEMER_DEBIAN_ARCHITECTURE})
  execute_process(COMMAND dpkg-query -W -f=\${Status} libc6:${BKZOEMER_DEBIAN_ARCHITECTURE}
                  OUTPUT_VARIABLE BKZOEMER_TARGET_LIBC_STATUS ERROR_QUIET)
  if(NOT BKZOEMER_TARGET_LIBC_STATUS MATCHES "install ok installed")
    message(FATAL_ERROR "The Debian package's Depends comes from the target's C library package, and "
                        "libc6:${BKZOEMER_DEBIAN_ARCHITECTURE} is not installed: dpkg --add-architecture "
                        "${BKZOEMER_DEBIAN_ARCHITECTURE} && apt-get update && apt-get install "
                        "libc6:${BKZOEMER_DEBIAN_ARCHITECTURE}")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
