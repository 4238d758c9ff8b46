// The fast engine against the straightforward reference, side by side in one
// run: each benchmark times both on the same input and reports the ratio.
//
//   make bench        (or build/bench/ulvo_bench --benchmark_min_time=...)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run.h"
#include "coil/engine/fast_calculator.h"
#include "coil/reference_quantities.h"
#include "lang/lexer.h"
#include "lang/statements.h"

namespace ulvo {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_of(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times reference and engine once per iteration and reports both and their
// ratio as counters.
template <typename Reference, typename Engine>
void side_by_side(benchmark::State& state, Reference reference, Engine engine) {
  // Both sides run within one iteration, so the time the library prints for a benchmark covers the
  // pair together; only these separate sums tell the two apart.
  double reference_seconds = 0, engine_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    reference();
    reference_seconds += seconds_of(start);
    start = Clock::now();
    engine();
    engine_seconds += seconds_of(start);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["reference_ms"] = reference_seconds / n * 1e3;
  state.counters["engine_ms"] = engine_seconds / n * 1e3;
  // The iteration count cancels here, so totals are enough: 0.6 s of reference against 0.2 s of
  // engine gives 3, and a value above 1 means the engine is faster.
  state.counters["ratio"] = reference_seconds / engine_seconds;
}

struct Parsed {
  explicit Parsed(const std::string& input) : evaluator(model) {
    define_builtins(model);
    std::istringstream in(input);
    Lexer lexer(in);
    read_statements(lexer, model);
  }
  // Members are built in the order of declaration, and evaluator is constructed from model, so
  // model has to stay first.
  Model model;
  Evaluator evaluator;
};

void BM_SelfUniformSolenoid(benchmark::State& state) {
  Parsed parsed("A { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 }");
  // A reference into parsed.model, so parsed has to outlive both lambdas.
  const Coil& coil = parsed.model.coils[0];
  side_by_side(
      state, [&] { benchmark::DoNotOptimize(reference::self_inductance(parsed.evaluator, coil)); },
      [&] {
        FastCalculator fast(parsed.evaluator);  // a fresh engine remembers nothing
        benchmark::DoNotOptimize(fast.self_inductance(coil));
      });
}

void BM_SelfFlatSpiralOneThread(benchmark::State& state) {
  Parsed parsed("P { radius1 0.08 radius2 0.2 height 0 turns 10 conductor 3 mm }");
  const Coil& coil = parsed.model.coils[0];
  side_by_side(
      state, [&] { benchmark::DoNotOptimize(reference::self_inductance(parsed.evaluator, coil)); },
      [&] {
        // Built inside the timed call, so its construction counts as engine time and nothing it
        // computed carries over to the next iteration.
        FastCalculator fast(parsed.evaluator, 1);
        benchmark::DoNotOptimize(fast.self_inductance(coil));
      });
}

std::string read_example(const char* name) {
  std::ifstream file(std::string(ULVO_SOURCE_DIR) + "/examples/" + name);
  std::stringstream text;
  // A file that cannot be opened leaves the text empty instead of failing here.
  text << file.rdbuf();
  return text.str();
}

std::string replace_once(std::string text, const std::string& from, const std::string& to) {
  // Only the first match changes. If there is none, find returns npos and replace throws
  // std::out_of_range, so a missing or reworded example stops the benchmark instead of timing an
  // unchanged input.
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A whole run of the program on an input, output thrown away.
void run_whole(const std::string& input, EngineChoice engine) {
  // The run consumes its stream, so every call wraps the text in a new one.
  std::istringstream in(input);
  std::FILE* sink = std::fopen("/dev/null", "w");
  const char* argv[] = {"ulvo"};
  int status = run_program(1, argv, in, sink, sink, engine);
  std::fclose(sink);
  // A failed run may end early, and its time would distort the ratio.
  if (status != 0) std::abort();
}

void whole_run_side_by_side(benchmark::State& state, const std::string& input,
                            unsigned threads) {
  // The thread count goes to the engine alone while the reference keeps 1, so the ratio includes
  // what the engine gains from threads.
  side_by_side(
      state, [&] { run_whole(input, {CalculationMode::REFERENCE, 1, true}); },
      [&] { run_whole(input, {CalculationMode::FAST, threads}); });
}

void BM_PrimaryTurnsSweep100Rows(benchmark::State& state) {
  // The newline in the pattern ends the number, so a longer one such as "turns 1000" cannot match.
  std::string input = replace_once(read_example("resonant_transformer.in"),
                                   "turns 10\n", "turns [from 1 to 100 step 1]\n");
  // A count of 0 leaves the choice to the run, which reads ULVO_THREADS.
  whole_run_side_by_side(state, input, 0);
}

void BM_SecondaryHeightSweep20RowsTwoCores(benchmark::State& state) {
  // Both ends count: (800 - 420) / 20 + 1 = 20 rows.
  std::string input = replace_once(read_example("resonant_transformer.in"),
                                   "height2 620 mm", "height2 [from 420 to 800 step 20] mm");
  whole_run_side_by_side(state, input, 2);
}

void BM_FieldPlot16TurnsTwoCores(benchmark::State& state) {
  std::string input =
      "C { radius 0.1 height1 0 height2 0.2 turns 16 conductor 1 mm }\nFIELD C\n";
  whole_run_side_by_side(state, input, 2);
}

BENCHMARK(BM_SelfUniformSolenoid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfFlatSpiralOneThread)->Unit(benchmark::kMillisecond);
// The fixed count keeps the library from repeating a slow whole run, so the ratio rests on a
// single pair of timings.
BENCHMARK(BM_PrimaryTurnsSweep100Rows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SecondaryHeightSweep20RowsTwoCores)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldPlot16TurnsTwoCores)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ulvo

// The main of the whole ulvo_bench program: the other bench files just register their benchmarks,
// and a second main would fail to link.
BENCHMARK_MAIN();
