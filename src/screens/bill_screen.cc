#include "screens/bill_screen.h"
void DrawBillScreen() {}
