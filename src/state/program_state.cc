#include "state/program_state.h"

ProgramState gProgram;

void ResetProgramState() {
  gProgram = ProgramState{};
}
