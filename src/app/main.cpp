// ulvo: a calculator for air-cored coils. Reads a coil description on
// standard input and writes the results to standard output.
#include <cstdio>
#include <iostream>

#include "app/run.h"
#include "coil/kernel_call_count.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  int status = ulvo::run_program(argc, argv, std::cin, stdout, stderr);
#if defined(ULVO_COUNT_KERNEL_CALLS)
  std::fprintf(stderr, "kernel calls: %llu\n", ulvo::kernel_call_count.load());
#endif
  return status;
}
