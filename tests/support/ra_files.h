// The BBS's files as bytes, built in code for the tests: CONFIG.RA, EXITINFO.BBS, DORINFO1.DEF,
// DOOR32.SYS. The layouts live in bbsfiles/bbs_file_bytes.h, which the sample-node generator writes
// with too, so that the tests and the generator cannot drift apart.
#pragma once

#include "formats/bbs_file_bytes.h"

namespace test {

using Bytes = bbsfiles::Bytes;

using bbsfiles::PutInt32;
using bbsfiles::PutPascal;
using bbsfiles::PutPascalWithLength;
using bbsfiles::PutWord;

using ConfigRa = bbsfiles::ConfigRa;
using ExitInfo = bbsfiles::ExitInfo;
using Dorinfo = bbsfiles::Dorinfo;
using Door32 = bbsfiles::Door32;

}  // namespace test
