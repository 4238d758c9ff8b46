// Reaching row FROM of -rows: the last of eight parts of a 10^6-row geometry
// sweep (bench/inputs/geometry_sweep_1e6.txt), by the row's number with
// plain bounds, and by walking the ranges when a bound follows another
// range. Neither computes a column.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/loaded_input.h"
#include "report/sweep.h"
#include "report/sweep_count.h"

namespace ulvo {
namespace {

std::string sweep_text() {
  std::ifstream file(ULVO_SOURCE_DIR "/bench/inputs/geometry_sweep_1e6.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

constexpr std::uint64_t kRows = 1000000;
constexpr std::uint64_t kLastPartFirstRow = kRows / 8 * 7 + 1;

void BM_PlaceAtLastPart(benchmark::State& state) {
  std::istringstream input(sweep_text());
  LoadedInput loaded(input, {});
  for (auto _ : state) {
    if (place_at_combination(loaded.model, loaded.evaluator, kLastPartFirstRow - 1) !=
        Placement::PLACED)
      std::abort();
  }
}
BENCHMARK(BM_PlaceAtLastPart)->Unit(benchmark::kMicrosecond);

// The same sweep with the last range's end written as N - N + 150, which
// counts as following another range: the sweep walks 875,000 combinations
// to reach the part, without checks or columns.
void BM_WalkToLastPart(benchmark::State& state) {
  std::string text = sweep_text();
  text.replace(text.find("to 159 step"), 6, "to N - N + 159");
  std::istringstream input(text);
  LoadedInput loaded(input, {});
  for (auto _ : state) {
    Sweep sweep(loaded.model, loaded.evaluator);
    sweep.limit_to(kLastPartFirstRow - 1, kLastPartFirstRow - 1);
    int steps = 0;
    sweep.sweep_ranges([&] { ++steps; });
    if (steps != 1) std::abort();
  }
}
BENCHMARK(BM_WalkToLastPart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ulvo
