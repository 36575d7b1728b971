// The door's program file: everything else is in the library, so that tests run the same code.
#include "door/main_block.h"

int main(int argc, char** argv) {
  return BkzoemerMain(argc, argv);
}
