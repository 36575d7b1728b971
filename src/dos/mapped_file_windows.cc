// Windows maps no log (see kFilesCanBeMapped): every log is read with ordinary reads, with sharing modes
// that let the BBS go on writing and cutting it.
#include "dos/mapped_file.h"

namespace dos {

MappedFile::~MappedFile() {
  Unmap();
}

bool MappedFile::Map(long, std::uint64_t) {
  return false;
}

std::uint64_t MappedFile::IntactSize() const {
  return size_;
}

void MappedFile::Unmap() {}

}  // namespace dos
