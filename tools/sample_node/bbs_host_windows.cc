#include "sample_node/bbs_host.h"

namespace samplenode {

const BbsHost& ThisHost() {
  static const BbsHost windows{.name = "Windows",
                               .synchronetVersion = "Synchronet BBS for Win32  Version 3.22a",
                               .synchronetLineEnd = "\r\n",
                               .synchronetLineEndName = "CR LF",
                               .wwivLineEnd = "\r\n",
                               .wwivChainLine20End = "\r\n",
                               .wwivDoor32HasTheSocket = true,
                               .dataDirectory = "C:\\BBS\\DATA\\",
                               .textDirectory = "C:\\BBS\\TEXT\\",
                               .gfilesDirectory = "C:\\BBS\\GFILES\\",
                               .logFile = "C:\\BBS\\DATA\\BBS.LOG"};
  return windows;
}

}  // namespace samplenode
