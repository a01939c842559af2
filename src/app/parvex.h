#pragma once
// The program's entry: creates the application object and runs its event loop.
int RunParvex(int argc, char** argv);
