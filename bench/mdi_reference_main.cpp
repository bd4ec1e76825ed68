// The bare Qt MDI window as a program of its own, for the whole-process start-up figures.
#include "bench/startup_reference.h"

int main(int argc, char** argv) { return startup_reference::RunBareMdiProgram(argc, argv); }
