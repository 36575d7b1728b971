# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE): which components go into which package.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL door debian)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # A cross build's package: dpkg-shlibdeps looks up the libraries of the target's architecture, not
  # the build machine's.
  if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
  endif()
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_COMPONENTS_ALL archive)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_BKZOEMER_ARCHIVE_NAME})
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
