#include "app/parvex.h"

int RunParvex(int, char**) { return 0; }
