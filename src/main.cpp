// Parvex: starts the application object and its event loop.
#include "app/parvex.h"

int main(int argc, char** argv) { return RunParvex(argc, argv); }
