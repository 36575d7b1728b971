# cmake -DIN=FILE -DOUT=FILE [-DVERSION=V] -P WindowsText.cmake: copies a text file with CR LF line ends
# (whatever its own were), @VERSION@ filled in.
cmake_minimum_required(VERSION 3.25)  # the policies of the project, for this script of its own
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(DEFINED VERSION)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
endif()
file(WRITE ${OUT} "${text}")
