// The accurate mode ("-exact"): its SELF of a cone and of uniform solenoids
// on two threads, the path integral's SELF of few-turn windings and its
// MUTUAL of two stated windings and of two spirals off the axis (one and a
// sweep of 100 offsets), the banded sum against every pair, and the
// bundled resonant transformer's default table against the 300-filament model's.
//
//   taskset -c 0,1 build/bench/ulvo_bench --benchmark_filter=Exact
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run.h"
#include "coil/engine/ring_sum.h"
#include "coil/exact/exact_calculator.h"
#include "coil/rings.h"
#include "lang/lexer.h"
#include "lang/statements.h"

namespace ulvo {
namespace {

using Clock = std::chrono::steady_clock;

struct Input {
  explicit Input(const std::string& text) {
    define_builtins(model);
    std::istringstream in(text);
    Lexer lexer(in);
    read_statements(lexer, model);
  }
  Model model;
  Evaluator evaluator{model};
};

// SELF of the input's first coil by a fresh calculator (nothing remembered)
// on two threads.
void exact_self(benchmark::State& state, const char* text) {
  Input input(text);
  ChunkRunner runner(2);
  for (auto _ : state) {
    ExactCalculator exact(input.evaluator, runner);
    benchmark::DoNotOptimize(exact.self_inductance(input.model.coils[0]));
  }
}

void BM_ExactSelfCone1000Turns(benchmark::State& state) {
  exact_self(state,
             "C { radius1 50 mm radius2 150 mm height1 0 height2 100 mm turns 1000 "
             "conductor 0.04 mm }");
}

// The same cone's ring sum (what SELF was before it followed the path).
void BM_ExactRingSumCone1000Turns(benchmark::State& state) {
  Input input(
      "C { radius1 50 mm radius2 150 mm height1 0 height2 100 mm turns 1000 conductor 0.04 mm }");
  RingSide side = ring_side(coil_winding(input.evaluator, input.model.coils[0]));
  ChunkRunner runner(2);
  for (auto _ : state) benchmark::DoNotOptimize(ring_self_sum(side, 4e-5, runner));
}

void BM_ExactSelfSpiral10Turns(benchmark::State& state) {
  exact_self(state, "C { radius1 80 mm radius2 200 mm height 0 turns 10 conductor 3 mm }");
}

void BM_ExactSelfCone3Turns(benchmark::State& state) {
  exact_self(state,
             "C { radius1 20 mm radius2 40 mm height1 0 height2 20 mm turns 3 conductor 1 mm }");
}

// MUTUAL of two coaxial 100-turn windings that state their sense and start.
// MUTUAL of the input's first two coils by a fresh calculator on two
// threads.
void exact_mutual(benchmark::State& state, const std::string& text) {
  Input input(text);
  ChunkRunner runner(2);
  for (auto _ : state) {
    ExactCalculator exact(input.evaluator, runner);
    benchmark::DoNotOptimize(
        exact.mutual_inductance(input.model.coils[0], input.model.coils[1]));
  }
}

void BM_ExactPathMutual100Turns(benchmark::State& state) {
  exact_mutual(state,
               "A { radius 50 mm height1 0 height2 100 mm turns 100 conductor 0.2 mm sense right }\n"
               "B { radius 40 mm height1 20 mm height2 120 mm turns 100 conductor 0.2 mm start 90 }\n");
}

// How the path-minus-ring difference of two turns falls with their
// distance: one turn of a helix of radius 50 mm and pitch 1 mm (0.02 radii)
// against another k turns on, along both paths, over the ring pair at the
// middles of the two turns, minus 1 (counters "k2" ... "k500").
void BM_ExactPathMinusRingsByDistance(benchmark::State& state) {
  const int distances[] = {2, 10, 50, 100, 500};
  std::string text;
  for (int k : distances) {
    char coils[400];
    std::snprintf(coils, sizeof coils,
                  "A%d { radius 50 mm height1 0 height2 1 mm turns 1 conductor 0.01 mm sense right }\n"
                  "B%d { radius 50 mm height1 %d mm height2 %d mm turns 1 conductor 0.01 mm start 0 }\n"
                  "C%d { radius 50 mm height1 0 height2 1 mm turns 1 conductor 0.01 mm }\n"
                  "D%d { radius 50 mm height1 %d mm height2 %d mm turns 1 conductor 0.01 mm }\n",
                  k, k, k, k + 1, k, k, k, k + 1);
    text += coils;
  }
  Input input(text);
  ChunkRunner runner(2);
  for (auto _ : state) {
    ExactCalculator exact(input.evaluator, runner);
    const auto& coils = input.model.coils;
    for (std::size_t i = 0; i < std::size(distances); ++i) {
      double path = exact.mutual_inductance(coils[4 * i], coils[4 * i + 1]);
      double rings = exact.mutual_inductance(coils[4 * i + 2], coils[4 * i + 3]);
      char name[16];
      std::snprintf(name, sizeof name, "k%d", distances[i]);
      state.counters[name] = path / rings - 1.0;
    }
  }
}

void BM_ExactSelfSolenoid1000Turns(benchmark::State& state) {
  exact_self(state, "S { radius 55 mm height1 20 mm height2 620 mm turns 1000 conductor 24 awg }");
}

void BM_ExactSelfSolenoid10000Turns(benchmark::State& state) {
  exact_self(state, "S { radius 55 mm height1 0 height2 1200 mm turns 10000 conductor 0.05 mm }");
}

// A 5,000-turn cone: the banded sum against every pair of its rings, and
// how far apart they are (relative, counter "gap").
void BM_ExactBandedCone5000Turns(benchmark::State& state) {
  Input input(
      "C { radius1 50 mm radius2 150 mm height1 0 height2 100 mm turns 5000 conductor 0.008 mm }");
  RingSide side = ring_side(coil_winding(input.evaluator, input.model.coils[0]));
  ChunkRunner runner(2);
  double banded_seconds = 0, plain_seconds = 0, banded = 0, plain = 0;
  for (auto _ : state) {
    side.linear = true;
    auto start = Clock::now();
    banded = ring_self_sum(side, 8e-6, runner);
    banded_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    side.linear = false;  // every pair
    start = Clock::now();
    plain = ring_self_sum(side, 8e-6, runner);
    plain_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["banded_ms"] = banded_seconds / n * 1e3;
  state.counters["every_pair_ms"] = plain_seconds / n * 1e3;
  state.counters["gap"] = (banded - plain) / plain;
}

std::string example(const char* name) {
  std::ifstream file(std::string(ULVO_SOURCE_DIR) + "/examples/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

double whole_run_seconds(const std::string& text, EngineChoice engine) {
  std::istringstream in(text);
  std::FILE* sink = std::fopen("/dev/null", "w");
  const char* argv[] = {"ulvo"};
  auto start = Clock::now();
  int status = run_program(1, argv, in, sink, sink, engine);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::fclose(sink);
  if (status != 0) std::abort();
  return seconds;
}

// The whole run of the bundled example, default table, each mode from a
// fresh start: target no more than 5 times the 300-filament model's.
void BM_ExactResonantTransformerTable(benchmark::State& state) {
  std::string text = example("resonant_transformer.in");
  double filaments = 0, exact = 0;
  for (auto _ : state) {
    filaments += whole_run_seconds(text, {CalculationMode::FAST, 2});
    exact += whole_run_seconds(text, {CalculationMode::EXACT, 2});
  }
  double n = static_cast<double>(state.iterations());
  state.counters["filaments_ms"] = filaments / n * 1e3;
  state.counters["exact_ms"] = exact / n * 1e3;
  state.counters["ratio"] = exact / filaments;
}

// Two 10-turn flat spirals 10 mm apart, the second 40 mm off the axis:
// MUTUAL by the rings in their places (target under 5 ms on 2 cores).
constexpr char kOffsetSpirals[] =
    "A { radius1 20 mm radius2 60 mm height 0 turns 10 conductor 0.5 mm }\n"
    "B { radius1 20 mm radius2 60 mm height 10 mm turns 10 conductor 0.5 mm offset D mm }\n";

void BM_ExactOffsetMutualSpirals10Turns(benchmark::State& state) {
  exact_mutual(state, std::string("D = 40\n") + kOffsetSpirals);
}

// The README's recipe: k of the same spirals against 100 offsets from 0 to
// 148.5 mm, a whole run (target under 0.5 s on 2 cores).
void BM_ExactOffsetSweep100Rows(benchmark::State& state) {
  std::string text = std::string("D = [from 0 to 148.5 step 1.5]\n") + kOffsetSpirals +
                     "SHOW D HEADING \"offset mm\" FORMAT \"6.1\"\n"
                     "SHOW COUPLING(A, B) HEADING \"k\" FORMAT \"7.4\"\n";
  double seconds = 0;
  for (auto _ : state) seconds += whole_run_seconds(text, {CalculationMode::EXACT, 2});
  state.counters["run_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}

BENCHMARK(BM_ExactOffsetMutualSpirals10Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactOffsetSweep100Rows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExactSelfCone1000Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactRingSumCone1000Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactSelfSpiral10Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactSelfCone3Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactPathMutual100Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactPathMinusRingsByDistance)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExactSelfSolenoid1000Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactSelfSolenoid10000Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBandedCone5000Turns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExactResonantTransformerTable)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace ulvo
