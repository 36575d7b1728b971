# cmake -DIN=PAGE -DOUT=FILE -DVERSION=V -DGROFF=groff -P ManText.cmake: a man page as a plain text file
# for Windows: the project's version in its header (as ManPage.cmake puts it), set by groff for 78
# columns in plain ASCII (no escape sequences, no bold or underline by overstriking), CR LF line ends.
# ASCII has no square: the one that opens the door's start-up messages (CP437 254) is set as "*".
cmake_minimum_required(VERSION 3.25)  # the policies of the project, for this script of its own
file(READ ${IN} page)
string(REGEX REPLACE "(\n?\\.TH [^\n]*\")bkzoemer [^\"\n]*\"" "\\1bkzoemer ${VERSION}\"" page "${page}")
set(versioned ${OUT}.1)
file(WRITE ${versioned} ".char \\[u25A0] *\n${page}")
execute_process(COMMAND ${GROFF} -t -man -Tascii -P-cbou -rLL=78n -rLT=78n ${versioned}
                OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${versioned})
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
