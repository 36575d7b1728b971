#include <windows.h>

#include "dos/host_file.h"
#include "support/system_texts.h"

namespace test {

std::string NoSuchFileText() {
  return dos::SystemErrorText(ERROR_FILE_NOT_FOUND);
}

}  // namespace test
