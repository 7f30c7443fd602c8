/*
 * Passes the process arguments to RunProgram and returns its result as exit code.
 */
#include "app/main/program_start.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
