// The radio-frequency functions on a winding that is not a solenoid, whose
// proximity losses come from the ring fields: a sweep over frequency
// computes the fields once and then costs O(rings) per row. And the
// eddy-current solve of any winding at 1 MHz, on two threads, from a fresh
// solver (the matrix built and solved each time):
//
//   taskset -c 0,1 build/bench/ulvo_bench --benchmark_filter=EddySolve
//
// And the self-resonance of the turn network (what RESONANCE reports: the
// two-terminal mode, from a fresh solver each time), on two threads:
//
//   taskset -c 0,1 build/bench/ulvo_bench --benchmark_filter=SelfResonance
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/run.h"
#include "coil/engine/chunk_runner.h"
#include "coil/rf/eddy_solve.h"
#include "coil/rf/self_resonance.h"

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

// The rings of a winding from (r1, z1) to (r2, z2), as the accurate
// calculations place them: turn k at S = (k + 1/2) / N.
std::vector<CoilRing> winding_rings(int turns, double r1, double r2, double z1, double z2) {
  std::vector<CoilRing> rings;
  for (int k = 0; k < turns; ++k) {
    double s = (k + 0.5) / turns;
    rings.push_back(CoilRing{s, 1.0, r1 + s * (r2 - r1), z1 + s * (z2 - z1), 1.0});
  }
  return rings;
}

constexpr double kCopper = 1.72e-8;

// R at `points` frequencies from 1 MHz in steps of 10 kHz.
void eddy_solve(benchmark::State& state, const std::vector<CoilRing>& rings, double conductor,
                int points) {
  if (!eddy_solve_available()) {
    state.SkipWithError("built without Eigen: no eddy-current solve");
    return;
  }
  ChunkRunner runner(2);
  int iterations = 0;
  for (auto _ : state) {
    EddySolver solver(rings, conductor, {}, &runner);
    for (int point = 0; point < points; ++point)
      benchmark::DoNotOptimize(solver.at_frequency(1e6 + 1e4 * point, kCopper));
    iterations = solver.last_iterations();
  }
  state.counters["gmres_products"] = iterations;
}

void BM_EddySolveSolenoid100Turns(benchmark::State& state) {
  eddy_solve(state, winding_rings(100, 0.025, 0.025, 0, 0.1), 0.00025, 1);
}

void BM_EddySolveSolenoid1000Turns(benchmark::State& state) {
  eddy_solve(state, winding_rings(1000, 0.025, 0.025, 0, 1.0), 0.00025, 1);
}

void BM_EddySolveSolenoid10000Turns(benchmark::State& state) {
  eddy_solve(state, winding_rings(10000, 0.05, 0.05, 0, 1.0), 0.000025, 1);
}

void BM_EddySolveSpiral10Turns(benchmark::State& state) {
  eddy_solve(state, winding_rings(10, 0.02, 0.04, 0, 0), 0.0005, 1);
}

void BM_EddySolveCone200Turns(benchmark::State& state) {
  eddy_solve(state, winding_rings(200, 0.04, 0.08, 0, 0.06), 0.0001, 1);
}

void BM_EddySolveCone1000Turns(benchmark::State& state) {
  eddy_solve(state, winding_rings(1000, 0.04, 0.08, 0, 0.06), 0.00002, 1);
}

void BM_EddySolveSolenoid100TurnsSweep100Points(benchmark::State& state) {
  eddy_solve(state, winding_rings(100, 0.025, 0.025, 0, 0.1), 0.00025, 100);
}

BENCHMARK(BM_EddySolveSolenoid100Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EddySolveSolenoid1000Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EddySolveSolenoid10000Turns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EddySolveSpiral10Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EddySolveCone200Turns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EddySolveCone1000Turns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EddySolveSolenoid100TurnsSweep100Points)->Unit(benchmark::kMillisecond);

// The coils of the self-resonance check values.
void self_resonance(benchmark::State& state, const std::vector<CoilRing>& rings, double conductor,
                    bool grounded) {
  if (!self_resonance_available()) {
    state.SkipWithError("built without Eigen: no self-resonance solve");
    return;
  }
  ChunkRunner runner(2);
  for (auto _ : state) {
    SelfResonanceSolver solver("bench", rings, conductor, {}, &runner);
    benchmark::DoNotOptimize(solver.two_terminal());
    if (grounded) benchmark::DoNotOptimize(solver.grounded());
  }
}

void BM_SelfResonanceSolenoid40Turns(benchmark::State& state) {
  self_resonance(state, winding_rings(40, 0.05, 0.05, 0, 0.1), 0.625e-3, false);
}

void BM_SelfResonanceSpiral10Turns(benchmark::State& state) {
  self_resonance(state, winding_rings(10, 0.08, 0.2, 0, 0), 3e-3, false);
}

void BM_SelfResonanceSecondary1000Turns(benchmark::State& state) {
  self_resonance(state, winding_rings(1000, 0.05, 0.05, 0, 0.5), 0.2e-3, false);
}

void BM_SelfResonanceSecondary1000TurnsBothModes(benchmark::State& state) {
  self_resonance(state, winding_rings(1000, 0.05, 0.05, 0, 0.5), 0.2e-3, true);
}

// 100 rows: the 40-turn solenoid's length from 60 to 159 mm.
void BM_SelfResonanceSolenoid40TurnsLengthSweep100Rows(benchmark::State& state) {
  if (!self_resonance_available()) {
    state.SkipWithError("built without Eigen: no self-resonance solve");
    return;
  }
  ChunkRunner runner(2);
  for (auto _ : state) {
    for (int row = 0; row < 100; ++row) {
      double length = 0.06 + 0.001 * row;
      SelfResonanceSolver solver("bench", winding_rings(40, 0.05, 0.05, 0, length), 0.625e-3, {},
                                 &runner);
      benchmark::DoNotOptimize(solver.two_terminal());
    }
  }
}

BENCHMARK(BM_SelfResonanceSolenoid40Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfResonanceSpiral10Turns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfResonanceSecondary1000Turns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelfResonanceSecondary1000TurnsBothModes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelfResonanceSolenoid40TurnsLengthSweep100Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same questions as whole runs of the language (reading the input,
// placing the rings, the solve, the table), RESONANCE as a user asks it:
//
//   taskset -c 0,1 build/bench/ulvo_bench --benchmark_filter=ResonanceRun
void BM_ResonanceRun(benchmark::State& state, const char* input) {
  for (auto _ : state) run_whole(input);
}

BENCHMARK_CAPTURE(BM_ResonanceRun, Solenoid40Turns,
                  "A { radius 50 mm height1 0 height2 100 mm turns 40 conductor 0.625 mm }\n"
                  "SHOW RESONANCE(A) heading f format SI\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResonanceRun, Spiral10Turns,
                  "P { radius1 80 mm radius2 200 mm height 0 turns 10 conductor 3 mm }\n"
                  "SHOW RESONANCE(P) heading f format SI\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResonanceRun, Secondary1000Turns,
                  "S { radius 50 mm height1 0 height2 500 mm turns 1000 conductor 0.2 mm }\n"
                  "SHOW RESONANCE(S) heading f format SI\n")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// 100 rows, the length from 60 to 159 mm: a new winding, so a new solve, in
// every row.
BENCHMARK_CAPTURE(BM_ResonanceRun, Solenoid40TurnsLengthSweep100Rows,
                  "L = [from 60 to 159 step 1]\n"
                  "A { radius 50 mm height1 0 height2 L mm turns 40 conductor 0.625 mm }\n"
                  "SHOW L heading l format \"3.0\"\n"
                  "SHOW RESONANCE(A) heading f format SI\n")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace ulvo
