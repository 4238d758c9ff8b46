/*
 * Holds the real matrix that couples the surface nodes of all rings, split into blocks so that far
 * groups of rings are stored as two thin factors instead of every entry. The constructor first
 * cuts the ring list against itself into pairs of runs, then fills each block, either entry by
 * entry or by cross approximation, which falls back to whole storage when the rank grows too
 * large. After that apply() only reads the blocks and sums their products. Each ring's block on
 * itself is also kept separately, outside that sum.
 */
#include "coil/rf/hierarchical_surface.h"

#ifdef ULVO_HAVE_EIGEN

#include <algorithm>
#include <cmath>
#include <functional>

#include <Eigen/Dense>

#include "coil/loop_mutual_maxwell.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// A run of consecutive rings and the box round their centres.
struct Run {
  // The box bounds ring centres, not wire surfaces, so distances taken from it must still allow
  // for the wire radius.
  int first, count;
  double r_min, r_max, z_min, z_max;
};

// Needs count of at least 1, because the box starts from rings[first].
Run make_run(const std::vector<CoilRing>& rings, int first, int count) {
  Run run{first, count, rings[first].radius, rings[first].radius, rings[first].height,
          rings[first].height};
  for (int i = first; i < first + count; ++i) {
    run.r_min = std::min(run.r_min, rings[i].radius);
    run.r_max = std::max(run.r_max, rings[i].radius);
    run.z_min = std::min(run.z_min, rings[i].height);
    run.z_max = std::max(run.z_max, rings[i].height);
  }
  return run;
}

struct Partition {
  const std::vector<CoilRing>& rings;
  double rho;
  double unrefined_gap;  // the least gap at which the trapezoid rule needs no finer grid
  std::vector<std::pair<Run, Run>> whole, low_rank;

  // True when the pair may be stored in low rank. Taking 2 rho off the box distance leaves the
  // clearance between wire surfaces, which must reach both unrefined_gap and the smaller run's
  // size. With equal radii, a pitch of 3 rho and 16 nodes, rings 0-7 and 16-23 are 27 rho apart:
  // the gap of 25 rho passes 2.5 rho and the size of 23 rho. Adjacent runs have a gap of only rho
  // and are split further.
  bool admissible(const Run& a, const Run& b) const {
    double dr = std::max({0.0, a.r_min - b.r_max, b.r_min - a.r_max});
    double dz = std::max({0.0, a.z_min - b.z_max, b.z_min - a.z_max});
    double gap = std::hypot(dr, dz) - 2.0 * rho;
    double size_a = std::hypot(a.r_max - a.r_min, a.z_max - a.z_min) + 2.0 * rho;
    double size_b = std::hypot(b.r_max - b.r_min, b.z_max - b.z_min) + 2.0 * rho;
    return gap >= unrefined_gap && gap >= std::min(size_a, size_b);
  }

  // Puts every ring pair of target x source into exactly one block, since the halves cover a run
  // without overlap. A run against itself has a gap of -2 rho, so it is never admissible and each
  // ring's own block ends in `whole`.
  void split(const Run& target, const Run& source) {
    if (admissible(target, source)) {
      low_rank.emplace_back(target, source);
      return;
    }
    bool target_leaf = target.count <= HierarchicalSurface::kLeafTurns;
    bool source_leaf = source.count <= HierarchicalSurface::kLeafTurns;
    if (target_leaf && source_leaf) {
      whole.emplace_back(target, source);
      return;
    }
    // An odd run splits unevenly, 5 into 2 and 3. The boxes are computed afresh, so they tighten
    // and the halves may pass where the parent failed.
    auto halves = [&](const Run& run) {
      int half = run.count / 2;
      return std::make_pair(make_run(rings, run.first, half),
                            make_run(rings, run.first + half, run.count - half));
    };
    if (!target_leaf && !source_leaf) {
      auto [t1, t2] = halves(target);
      auto [s1, s2] = halves(source);
      split(t1, s1);
      split(t1, s2);
      split(t2, s1);
      split(t2, s2);
    } else if (!target_leaf) {
      auto [t1, t2] = halves(target);
      split(t1, source);
      split(t2, source);
    } else {
      auto [s1, s2] = halves(source);
      split(target, s1);
      split(target, s2);
    }
  }
};

// Cross approximation with partial pivoting of the rows x columns matrix
// whose entries entry(row, column) gives: a row of the remainder, its
// largest entry's column, that column of the remainder; the next row where
// the new column is largest. Stops when the last cross is below
// kCrossTolerance of the approximation's Frobenius norm, and gives the
// crosses u_q v_q^T in `us`, `vs`; false when the rank reached `most`
// first.
template <class Entry>
bool cross_approximation(int rows, int columns, int most, const Entry& entry,
                         std::vector<std::vector<double>>& us,
                         std::vector<std::vector<double>>& vs) {
  std::vector<char> row_used(rows, 0);
  double norm2 = 0.0;
  int row = 0;
  while (static_cast<int>(us.size()) < most) {
    row_used[row] = 1;
    // The remainder is never formed as a matrix: its row is the true row less the crosses found so
    // far, so only the rows and columns visited are evaluated.
    std::vector<double> r(columns);
    for (int c = 0; c < columns; ++c) {
      double value = entry(row, c);
      for (std::size_t q = 0; q < us.size(); ++q) value -= us[q][row] * vs[q][c];
      r[c] = value;
    }
    int pivot = 0;
    for (int c = 1; c < columns; ++c)
      if (std::fabs(r[c]) > std::fabs(r[pivot])) pivot = c;
    if (r[pivot] == 0.0) return true;  // the remainder vanishes on this row: nothing is left
    std::vector<double> v(columns), u(rows);
    // Scaling makes v equal 1 at the pivot, so with u the remainder's pivot column, the cross u
    // v^T reproduces both the pivot row and the pivot column, leaving zeros there.
    for (int c = 0; c < columns; ++c) v[c] = r[c] / r[pivot];
    for (int t = 0; t < rows; ++t) {
      double value = entry(t, pivot);
      for (std::size_t q = 0; q < us.size(); ++q) value -= us[q][t] * vs[q][pivot];
      u[t] = value;
    }
    double u2 = 0.0, v2 = 0.0;
    for (double value : u) u2 += value * value;
    for (double value : v) v2 += value * value;
    // Updates the squared Frobenius norm of the sum of crosses without forming it: the new cross
    // adds |u|^2 |v|^2 plus twice its inner product with each earlier cross, (u_q . u)(v_q . v).
    double cross = 0.0;
    for (std::size_t q = 0; q < us.size(); ++q) {
      double uu = 0.0, vv = 0.0;
      for (int t = 0; t < rows; ++t) uu += us[q][t] * u[t];
      for (int c = 0; c < columns; ++c) vv += vs[q][c] * v[c];
      cross += uu * vv;
    }
    norm2 += u2 * v2 + 2.0 * cross;
    us.push_back(std::move(u));
    vs.push_back(std::move(v));
    if (u2 * v2 <= HierarchicalSurface::kCrossTolerance * HierarchicalSurface::kCrossTolerance *
                       norm2)
      return true;
    // Used rows are skipped because their remainder is already zero but for rounding, and a pivot
    // taken there would be noise.
    int next = -1;
    for (int t = 0; t < rows; ++t)
      if (!row_used[t] && (next < 0 || std::fabs(us.back()[t]) > std::fabs(us.back()[next])))
        next = t;
    if (next < 0) return true;
    row = next;
  }
  return false;
}

// Each index of [0, count) once, on the runner's threads when there is one.
void for_each_index(const ChunkRunner* runner, int count, const std::function<void(int)>& work) {
  if (runner != nullptr) {
    runner->run(count, work);
  } else {
    for (int index = 0; index < count; ++index) work(index);
  }
}

}  // namespace

HierarchicalSurface::HierarchicalSurface(const std::vector<CoilRing>& rings,
                                         const SurfaceKernel& kernel, const ChunkRunner* runner)
    : nodes_(kernel.nodes()), size_(static_cast<int>(rings.size()) * kernel.nodes()),
      blocks_(partition(rings, kernel)), own_(rings.size()) {
  // Blocks can be filled in parallel without a lock because blocks_ already has its final length
  // and each index writes only its own block.
  for_each_index(runner, static_cast<int>(blocks_.size()), [&](int index) {
    Block& block = blocks_[index];
    if (block.low_rank) {
      fill_low_rank(block, rings, kernel);
    } else {
      fill_whole(block, rings, kernel);
    }
  });
  for_each_index(runner, static_cast<int>(rings.size()), [&](int ring) {
    own_[ring].assign(static_cast<std::size_t>(nodes_) * nodes_, 0.0);
    kernel.block(rings[ring].radius, rings[ring].height, rings[ring].radius, rings[ring].height,
                 true, own_[ring].data());
  });
}

std::vector<HierarchicalSurface::Block> HierarchicalSurface::partition(
    const std::vector<CoilRing>& rings, const SurfaceKernel& kernel) {
  const int count = static_cast<int>(rings.size());
  const double rho = kernel.rho();
  // upsampling_factor is 1 from a gap of 40 rho / n on.
  Partition tree{rings, rho, 40.0 * rho / kernel.nodes(), {}, {}};
  // The tree starts from the whole winding against itself, so the blocks together tile the full
  // matrix. They leave here with their extents but no values.
  Run all = make_run(rings, 0, count);
  tree.split(all, all);
  std::vector<Block> blocks;
  auto add = [&blocks](const Run& target, const Run& source, bool low_rank) {
    blocks.push_back(
        Block{target.first, target.count, source.first, source.count, low_rank, 0, {}, {}});
  };
  for (const auto& [target, source] : tree.whole) add(target, source, false);
  for (const auto& [target, source] : tree.low_rank) add(target, source, true);
  return blocks;
}

// Stores the block row by row, node l of source ring b in column b n + l. With n = 16 and two
// source rings, a = 1, k = 2, b = 0, l = 3 lands at 18 * 32 + 3 = 579. The weight belongs to the
// source ring, so the matrix is not symmetric where weights differ; a ring on itself counts once.
void HierarchicalSurface::fill_whole(Block& block, const std::vector<CoilRing>& rings,
                                     const SurfaceKernel& kernel) {
  const int n = kernel.nodes();
  const int rows = block.target_count * n, columns = block.source_count * n;
  block.u.assign(static_cast<std::size_t>(rows) * columns, 0.0);
  std::vector<double> pair(static_cast<std::size_t>(n) * n);
  for (int a = 0; a < block.target_count; ++a) {
    for (int b = 0; b < block.source_count; ++b) {
      const int i = block.target_first + a, j = block.source_first + b;
      kernel.block(rings[i].radius, rings[i].height, rings[j].radius, rings[j].height, i == j,
                   pair.data());
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
          block.u[static_cast<std::size_t>(a * n + k) * columns + b * n + l] =
              (i == j ? 1.0 : rings[j].weight) * pair[k * n + l];
    }
  }
}

// A block whose rank would make it larger than whole is stored whole.
void HierarchicalSurface::fill_low_rank(Block& block, const std::vector<CoilRing>& rings,
                                        const SurfaceKernel& kernel) {
  const int n = kernel.nodes();
  const double rho = kernel.rho();
  const int rows = block.target_count * n, columns = block.source_count * n;
  const int row_base = block.target_first * n, column_base = block.source_first * n;
  // The kernel between node k of ring i and node l of ring j, times the
  // source's node length and weight, for two rings whose grids need no
  // refining.
  auto entry = [&](int row, int column) {
    // No case for a ring on itself is needed, since admissible blocks never contain one. The plain
    // node-to-node value serves because the gap test has already excluded pairs that need a finer
    // grid.
    const CoilRing &target = rings[(row_base + row) / n],
                   &source = rings[(column_base + column) / n];
    int k = (row_base + row) % n, l = (column_base + column) % n;
    double mutual = loop_mutual_maxwell(
        target.radius + rho * kernel.node_cos(k), source.radius + rho * kernel.node_cos(l),
        target.height + rho * kernel.node_sin(k) - (source.height + rho * kernel.node_sin(l)));
    return source.weight * kernel.node_length() * (mutual / kMu0Exact);
  };
  std::vector<std::vector<double>> us, vs;
  // Factors of rank k take k (rows + columns) values against rows * columns whole, which sets the
  // cap: 32 for a 64 x 64 block. On failure the flag must be cleared, as apply() uses it to decide
  // how to read u.
  if (!cross_approximation(rows, columns, rows * columns / (rows + columns), entry, us, vs)) {
    block.low_rank = false;
    fill_whole(block, rings, kernel);
    return;
  }
  block.rank = static_cast<int>(us.size());
  block.u.assign(static_cast<std::size_t>(rows) * block.rank, 0.0);
  block.v.assign(static_cast<std::size_t>(block.rank) * columns, 0.0);
  // Both factors are laid out row-major, u as rows x rank and v as rank x columns, to match the
  // maps in apply().
  for (int q = 0; q < block.rank; ++q) {
    for (int t = 0; t < rows; ++t) block.u[static_cast<std::size_t>(t) * block.rank + q] = us[q][t];
    for (int c = 0; c < columns; ++c) block.v[static_cast<std::size_t>(q) * columns + c] = vs[q][c];
  }
}

// The stored values are real, so the real and imaginary parts are multiplied separately. x is
// copied before anything is written and y is filled last, so the two may be the same array.
void HierarchicalSurface::apply(const std::complex<double>* x, std::complex<double>* y) const {
  using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  Eigen::VectorXd real(size_), imag(size_), out_real = Eigen::VectorXd::Zero(size_),
                                            out_imag = Eigen::VectorXd::Zero(size_);
  for (int i = 0; i < size_; ++i) {
    real(i) = x[i].real();
    imag(i) = x[i].imag();
  }
  const int n = nodes_;
  for (const Block& block : blocks_) {
    const int rows = block.target_count * n, columns = block.source_count * n;
    const int row_base = block.target_first * n, column_base = block.source_first * n;
    // Applying v first and then u costs about rank (rows + columns) multiplications; forming u v
    // first would lose the saving. Results are added because several blocks share the same target
    // rows.
    if (block.low_rank) {
      Eigen::Map<const RowMajor> u(block.u.data(), rows, block.rank);
      Eigen::Map<const RowMajor> v(block.v.data(), block.rank, columns);
      Eigen::VectorXd t_real = v * real.segment(column_base, columns);
      Eigen::VectorXd t_imag = v * imag.segment(column_base, columns);
      out_real.segment(row_base, rows).noalias() += u * t_real;
      out_imag.segment(row_base, rows).noalias() += u * t_imag;
    } else {
      Eigen::Map<const RowMajor> whole(block.u.data(), rows, columns);
      out_real.segment(row_base, rows).noalias() += whole * real.segment(column_base, columns);
      out_imag.segment(row_base, rows).noalias() += whole * imag.segment(column_base, columns);
    }
  }
  for (int i = 0; i < size_; ++i) y[i] = std::complex<double>(out_real(i), out_imag(i));
}

// Counts the numbers held in the blocks, both factors for a low-rank one; the separate copies in
// own_ are not included.
double HierarchicalSurface::stored_values() const {
  double total = 0.0;
  for (const Block& block : blocks_) total += double(block.u.size() + block.v.size());
  return total;
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
