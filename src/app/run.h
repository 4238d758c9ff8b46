// The whole program as one call: options, input, one run mode, exit status.
// main() hands it the standard streams; tests and the fuzzer hand it
// strings and memory streams.
#pragma once

#include <cstdio>
#include <istream>

namespace ulvo {

int run_program(int argc, const char* const* argv, std::istream& input,
                std::FILE* out, std::FILE* err);

}  // namespace ulvo
