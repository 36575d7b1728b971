#include "screens/prices_screen.h"
void ShowPrices() {}
