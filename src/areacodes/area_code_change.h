// The caller's change of area code.
#pragma once

// Asks for the new area code on row 22, lets the caller edit it, removes the prompt and runs
// LoadLocalAreaCodes.
void ChangeAreaCode();
