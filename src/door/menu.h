// The menu: N changes the area code, P shows the prices, Q ends the door with exit code 4; any other
// key is dropped and the meter goes on.
#pragma once

void RunMenu();
