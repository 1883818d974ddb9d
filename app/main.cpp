/*
 * Hands the arguments to RunProgram and returns its exit code.
 */
#include "app/program.h"

int main(int argc, char** argv) {
  return numchart::RunProgram(argc, argv);
}
