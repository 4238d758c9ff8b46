// Whole runs on inputs that once took quadratic or exponential time, or
// crashed: many ranges in one expression, a chain of definitions, a chain of
// definitions doubling a coil function, and a chain of coils each using the
// one before at every S. Each should take milliseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/run.h"

namespace ulvo {
namespace {

void run_input(benchmark::State& state, const std::string& input) {
  for (auto _ : state) {
    std::istringstream in(input);
    std::FILE* sink = std::fopen("/dev/null", "w");
    const char* argv[] = {"ulvo"};
    const int status = run_program(1, argv, in, sink, sink);
    std::fclose(sink);
    if (status != 0) std::abort();
  }
}

// prefix and number, as a name: D12.
std::string named(const char* prefix, int number) {
  std::string name(prefix);
  name += std::to_string(number);
  return name;
}

const char kCoil[] = "C1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n";

// SHOW 0 + [from 1 to 1 step 1] + ... with 110,000 ranges: one row.
void BM_Ranges110000(benchmark::State& state) {
  std::string input = std::string(kCoil) + "SHOW 0";
  for (int i = 0; i < 110000; ++i) input += "\n+[from 1 to 1 step 1]";
  run_input(state, input + "\nheading X\n");
}

// D1 = D0 + 1, ..., D59999.
void BM_DefinitionChain60000(benchmark::State& state) {
  std::string input = std::string(kCoil) + "D0 = 0\n";
  for (int k = 1; k < 60000; ++k)
    input += named("D", k) + " = " + named("D", k - 1) + " + 1\n";
  run_input(state, input + "SHOW D59999 heading D\n");
}

// X0 = SELF(C1), Xk = X(k-1) + X(k-1), 100 lines.
void BM_CoilFunctionChain100(benchmark::State& state) {
  std::string input = std::string(kCoil) + "X0 = SELF(C1)\n";
  for (int k = 1; k < 100; ++k) {
    const std::string previous = named("X", k - 1);
    input += named("X", k) + " = " + previous + " + " + previous + "\n";
  }
  run_input(state, input + "SHOW X99 heading X\n");
}

// 60 coils, each radius 0.1 + S*0*SELF(the coil before).
void BM_CoilChainThroughS60(benchmark::State& state) {
  std::string input = "K1 { radius 0.1 + S*0 height 0 turns 10 conductor 1 mm }\n";
  for (int k = 2; k <= 60; ++k)
    input += named("K", k) + " { radius 0.1 + S*0*SELF(" + named("K", k - 1) +
             ") height 0 turns 10 conductor 1 mm }\n";
  run_input(state, input + "SHOW SELF(K60) heading L\n");
}

BENCHMARK(BM_Ranges110000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinitionChain60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoilFunctionChain100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoilChainThroughS60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ulvo
