# cmake -DIN=PAGE -DOUT=FILE -DVERSION=V -P ManPage.cmake: copies a man page with the project's version
# in the source field of its .TH line ("bkzoemer 4.0.0"), so an installed page names the version built.
file(READ ${IN} page)
string(REGEX REPLACE "(\n?\\.TH [^\n]*\")bkzoemer [^\"\n]*\"" "\\1bkzoemer ${VERSION}\"" page "${page}")
file(WRITE ${OUT} "${page}")
