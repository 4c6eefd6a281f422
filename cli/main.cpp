/*
 * Process entry point: returns the status that spusti gives for the arguments.
 */
#include "prikazy.h"

int main(int argc, char** argv) { return kvadrel::cli::spusti(argc, argv); }
