// The nodes of the helix integral's peak parts (coil/exact/helix_self.h),
// remembered between helices. Half turn k's nodes (x on the map
// x = w sinh(u), cos x, sin^2(x/2)) depend only on the peak's width
// w = m p / s, m = ceil(k / 2), that is on the pitch p and the wire scale
// s = sqrt(a^2 + (p / 2 pi)^2), and so come out the same, bit for bit, for
// every helix of the same p and s, whatever its number of turns or wire
// radius: the rows of a sweep over the wire, or over turns and length
// together, compute their sines and cosines once. A helix is remembered
// the second time its pitch and wire scale are asked for, so that rows
// whose every helix is new (a sweep over the length) fill no tables.
// Which tables stay decides only what is computed again, never a value.
// One cache may serve several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "model/same_bits.h"

namespace ulvo {

// The peak parts' nodes of a helix's first whole half turns: half turn
// k's (counted from 0) at nodes [first[k], first[k + 1]), each node four
// words: x, cos x, sin^2(x/2) and dx/du.
struct HelixPeakNodes {
  static constexpr int kWordsPerNode = 4;
  std::vector<int> first;
  std::vector<double> half_span;  // of u, a half turn's
  std::vector<double> words;
  int half_turns() const { return static_cast<int>(half_span.size()); }
};

class HelixNodeCache {
 public:
  // The nodes of at least `half_turns` half turns for this pitch and wire
  // scale: remembered ones, or build(half_turns) remembered when the key
  // was asked for before; null when neither (or when they would not fit).
  template <typename Build>
  std::shared_ptr<const HelixPeakNodes> nodes(double pitch, double wire_scale, int half_turns,
                                              Build build) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++clock_;
      Entry* entry = find(pitch, wire_scale);
      if (entry != nullptr && entry->nodes->half_turns() >= half_turns) {
        entry->last_use = clock_;
        return entry->nodes;
      }
      if (entry == nullptr && !seen_before(pitch, wire_scale)) return nullptr;
    }
    std::shared_ptr<const HelixPeakNodes> built =
        std::make_shared<const HelixPeakNodes>(build(half_turns));
    std::lock_guard<std::mutex> lock(mutex_);
    store(pitch, wire_scale, built);
    return built;
  }

 private:
  static constexpr int kMaxTables = 8;
  static constexpr std::size_t kMaxWords = std::size_t(1) << 20;  // 8 MB
  static constexpr std::size_t kSeenKeys = 16;

  struct Entry {
    double pitch, wire_scale;
    std::shared_ptr<const HelixPeakNodes> nodes;
    std::uint64_t last_use;
  };

  Entry* find(double pitch, double wire_scale) {
    for (Entry& entry : tables_)
      if (same_bits(entry.pitch, pitch) && same_bits(entry.wire_scale, wire_scale)) return &entry;
    return nullptr;
  }

  // Notes the key when it is new; true when it had been noted.
  bool seen_before(double pitch, double wire_scale) {
    for (const auto& [seen_pitch, seen_scale] : seen_)
      if (same_bits(seen_pitch, pitch) && same_bits(seen_scale, wire_scale)) return true;
    if (seen_.size() == kSeenKeys) seen_.erase(seen_.begin());
    seen_.emplace_back(pitch, wire_scale);
    return false;
  }

  // Replaces the key's table (a shorter one) or adds it, the least recently
  // used making room while the tables hold too much.
  void store(double pitch, double wire_scale, std::shared_ptr<const HelixPeakNodes> nodes) {
    if (nodes->words.size() > kMaxWords) return;
    ++clock_;
    if (Entry* entry = find(pitch, wire_scale)) {
      if (entry->nodes->half_turns() < nodes->half_turns()) entry->nodes = std::move(nodes);
      entry->last_use = clock_;
      return;
    }
    tables_.push_back({pitch, wire_scale, std::move(nodes), clock_});
    auto words = [&] {
      std::size_t total = 0;
      for (const Entry& entry : tables_) total += entry.nodes->words.size();
      return total;
    };
    while (static_cast<int>(tables_.size()) > kMaxTables || words() > kMaxWords) {
      auto least_recent = tables_.begin();
      for (auto it = tables_.begin(); it != tables_.end(); ++it)
        if (it->last_use < least_recent->last_use) least_recent = it;
      tables_.erase(least_recent);
    }
  }

  std::mutex mutex_;
  std::vector<Entry> tables_;
  std::vector<std::pair<double, double>> seen_;
  std::uint64_t clock_ = 0;
};

}  // namespace ulvo
