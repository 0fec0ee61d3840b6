/*
 * Hands the command line to runProgram and returns its result as the exit status.
 */
#include "app/run.h"

int main(int argc, char** argv) { return teeter::runProgram(argc, argv); }
