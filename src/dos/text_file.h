// DOS text files opened for reading, as the DOS run-time reads them.
//
// A line ends at a carriage return (13), a line feed (10) or the pair CR LF, which counts as one line
// end; character 26 ends the file. (Files written by Unix tools end their lines with a bare LF, and a
// bare LF must end a line there too.) Files are read through a buffer of 64 KiB.
//
// Opening never fails by itself: a failed open is kept and reported, with the open's error number, by
// the first operation that follows it, as the DOS run-time does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_file.h"

namespace dos {

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  void Open(std::string_view dosPath);
  // Reads the characters up to the next line end or end-of-file mark, keeping at most `maxLength` of
  // them; the rest of the line and its line end are skipped. Returns 0 or the DOS error number.
  int ReadLine(std::string& line, std::size_t maxLength);
  // True at the end of the file or before its character 26. Returns 0 or the DOS error number.
  int Eof(bool& atEnd);
  int Close();

 private:
  int Fill();           // refills the buffer; 0 or an error number
  int Peek(int& byte);  // next byte or -1 at the physical end, without taking it

  HostHandle fd_ = kNoHandle;
  int openError_ = 0;    // kept from a failed open
  bool opened_ = false;  // an Open was attempted
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atPhysicalEnd_ = false;
};

}  // namespace dos
