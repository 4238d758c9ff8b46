// A few solvers of a winding remembered by geometry (its rings and its
// conductor radius), so that a sweep whose rows leave the winding as it is
// (a frequency, a top load) builds the solver's matrices once: the
// self-resonance's and the eddy-current solve's. `solver` builds one as
// Solver(name, rings, conductor, runner), with `name` the coil's name for its
// messages; `find_or_build` takes any other way of building it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rings.h"

namespace ulvo {

inline bool same_rings(const std::vector<CoilRing>& first, const std::vector<CoilRing>& second) {
  if (first.size() != second.size()) return false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const CoilRing& a = first[i];
    const CoilRing& b = second[i];
    if (a.fraction != b.fraction || a.weight != b.weight || a.radius != b.radius ||
        a.height != b.height || a.current != b.current)
      return false;
  }
  return true;
}

template <typename Solver>
class RingSolverCache {
 public:
  explicit RingSolverCache(ChunkRunner runner = ChunkRunner(1)) : runner_(std::move(runner)) {}

  std::shared_ptr<Solver> solver(const char* name, const std::vector<CoilRing>& rings,
                                 double conductor) {
    return find_or_build(rings, conductor, [&] {
      return std::make_shared<Solver>(name, rings, conductor, &runner_);
    });
  }

  // The solver of this geometry, or the one `build` makes (then kept, the
  // least recently used dropped beyond kCapacity).
  template <typename Build>
  std::shared_ptr<Solver> find_or_build(const std::vector<CoilRing>& rings, double conductor,
                                        Build build) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].conductor == conductor && same_rings(entries_[i].rings, rings)) {
        Entry found = std::move(entries_[i]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        entries_.push_back(std::move(found));
        return entries_.back().solver;
      }
    }
    std::shared_ptr<Solver> built = build();
    if (entries_.size() == kCapacity) entries_.erase(entries_.begin());
    entries_.push_back(Entry{rings, conductor, built});
    return built;
  }

  const ChunkRunner& runner() const { return runner_; }

  static constexpr std::size_t kCapacity = 4;

 private:
  struct Entry {
    std::vector<CoilRing> rings;
    double conductor;
    std::shared_ptr<Solver> solver;
  };
  ChunkRunner runner_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // most recently used last
};

}  // namespace ulvo
