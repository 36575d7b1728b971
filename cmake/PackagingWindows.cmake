# The package of a Windows build, made by CPack in a build configured with -DBKZOEMER_PACKAGE=ON:
#
#   cmake --build BUILD --target package
#
# gives BUILD/bkzoemer-VERSION-windows-x64.zip: one directory, bkzoemer-VERSION-windows-x64\, that is the
# door's directory as cmake/InstallWindows.cmake lays it out. The programs are linked statically (the
# toolchain file's -static) and stripped, so the door needs no DLL beyond Windows' own.

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME bkzoemer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME bkzoemer-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
