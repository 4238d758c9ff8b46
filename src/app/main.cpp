// ulvo: a calculator for air-cored coils. Reads a coil description on
// standard input and writes the results to standard output.
#include <cstdio>
#include <iostream>

#include "app/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return ulvo::run_program(argc, argv, std::cin, stdout, stderr);
}
