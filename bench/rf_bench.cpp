// The radio-frequency functions on a winding that is not a solenoid, whose
// proximity losses come from the ring fields: a sweep over frequency
// computes the fields once and then costs O(rings) per row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/run.h"

namespace ulvo {
namespace {

// 200 turns on a cone, 100 frequencies from 100 kHz to 10 MHz.
const char* const kConeSweep =
    "F = [from 1e5 to 10e6 step 1e5]\n"
    "CONE { radius1 40 mm radius2 80 mm height1 0 height2 60 mm turns 200 conductor 0.1 mm }\n"
    "SHOW F heading f format \"9.0\"\n"
    "SHOW ACRESISTANCE(CONE, F) heading R format \"9.4\"\n";

void run_whole(const std::string& input) {
  std::istringstream in(input);
  std::FILE* sink = std::fopen("/dev/null", "w");
  const char* argv[] = {"ulvo"};
  int status = run_program(1, argv, in, sink, sink, EngineChoice{});
  std::fclose(sink);
  if (status != 0) std::abort();
}

void BM_AcResistanceConeSweep100Rows(benchmark::State& state) {
  for (auto _ : state) run_whole(kConeSweep);
}

BENCHMARK(BM_AcResistanceConeSweep100Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace ulvo
