// The menu: N changes the area code, P shows the prices, Q ends the door with exit code 4.
#pragma once

void RunMenu();
