#include "sample_node/bbs_host.h"

namespace samplenode {

const BbsHost& ThisHost() {
  static const BbsHost linux{.name = "Linux",
                             .synchronetVersion = "Synchronet BBS for Linux  Version 3.22a",
                             .synchronetLineEnd = "\n",
                             .synchronetLineEndName = "LF",
                             .wwivLineEnd = "\n",
                             .wwivChainLine20End = "\r\n",
                             .wwivDoor32HasTheSocket = false,
                             .dataDirectory = "/bbs/data/",
                             .textDirectory = "/bbs/text/",
                             .gfilesDirectory = "/bbs/gfiles/",
                             .logFile = "/bbs/data/bbs.log"};
  return linux;
}

}  // namespace samplenode
