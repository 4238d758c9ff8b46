#include "report/row_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "report/result_rows.h"
#include "report/sweep.h"

namespace ulvo {

namespace {

// Blocks are small enough that every thread gets several (a slow thread
// holds up few rows) and large enough that taking one costs little against
// its rows; at most this many rows.
constexpr std::uint64_t kBlocksPerThread = 8;
constexpr std::uint64_t kMostRowsPerBlock = 64;
// How many blocks may be computed ahead of the first not yet handed on, per
// thread: enough to keep every thread busy while one block is slow, few
// enough that the rows waiting take little memory.
constexpr std::uint64_t kBlocksAheadPerThread = 4;

constexpr std::uint64_t kNoBlock = std::numeric_limits<std::uint64_t>::max();

// Thrown within a thread's sweep once the run has ended: its rows are no
// longer wanted.
struct Abandoned {};

// The rows of one block, as the thread that computed it left them.
struct Block {
  std::uint64_t rows_done = 0;  // complete rows, from the block's first
  std::vector<double> values;
  std::vector<int> lengths;
  std::string texts;
  std::exception_ptr failure;  // what ended the block after rows_done rows
  bool finished = false;

  void clear() {
    rows_done = 0;
    values.clear();
    lengths.clear();
    texts.clear();
    failure = nullptr;
    finished = false;
  }
};

// Which blocks are taken, finished and handed on. Blocks are taken in row
// order; a block's slot is written only by the thread that took it until it
// is finished, then read only by the thread handing it on, and used again
// for a later block once handed on.
class BlockSchedule {
 public:
  BlockSchedule(std::uint64_t first_index, std::uint64_t rows, std::uint64_t run_rows,
                unsigned threads)
      : first_index_(first_index), end_index_(first_index + rows), base_(first_index) {
    block_rows_ = std::clamp<std::uint64_t>(rows / (threads * kBlocksPerThread), 1,
                                            kMostRowsPerBlock);
    // The rows of one run of the last range share the values of every other
    // range, and often sums a thread remembers (of a coil that follows only
    // the outer ranges): a block holds whole runs, where that still gives
    // every thread two blocks, and starts where a run starts.
    if (run_rows > 1 && (run_rows <= block_rows_ || rows / run_rows >= 2 * threads)) {
      block_rows_ = std::max<std::uint64_t>(block_rows_ / run_rows, 1) * run_rows;
      base_ = first_index - first_index % block_rows_;
    }
    blocks_ = (end_index_ - base_ + block_rows_ - 1) / block_rows_;
    slots_.resize(std::min<std::uint64_t>(blocks_, threads * kBlocksAheadPerThread));
  }

  std::uint64_t first_row(std::uint64_t block) const {
    return std::max(first_index_, base_ + block * block_rows_);
  }
  std::uint64_t last_row(std::uint64_t block) const {
    return std::min(end_index_, base_ + (block + 1) * block_rows_) - 1;
  }
  Block& block(std::uint64_t block) { return slots_[block % slots_.size()]; }

  // The next block to compute, or kNoBlock when none is left (or the run
  // has ended or failed before it). Waits, when `wait`, while every slot
  // holds a block not yet handed on; otherwise returns kNoBlock then too,
  // with `full` set.
  std::uint64_t take(bool wait, bool* full = nullptr) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (stopped_ || next_ >= blocks_ || next_ > failed_) return kNoBlock;
      if (next_ < handed_on_ + slots_.size()) break;
      if (!wait) {
        if (full != nullptr) *full = true;
        return kNoBlock;
      }
      changed_.wait(lock);
    }
    const std::uint64_t taken = next_++;
    block(taken).clear();
    return taken;
  }

  void finish(std::uint64_t taken) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Block& done = block(taken);
      done.finished = true;
      if (done.failure) failed_ = std::min(failed_, taken);
    }
    changed_.notify_all();
  }

  // The next block to hand on, once finished: kNoBlock when every block has
  // been handed on, or when `wait` is false and it is not finished yet.
  std::uint64_t next_finished(bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (handed_on_ >= blocks_) return kNoBlock;
      if (handed_on_ < next_ && block(handed_on_).finished) return handed_on_;
      if (!wait) return kNoBlock;
      changed_.wait(lock);
    }
  }

  void handed_on() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      block(handed_on_).finished = false;
      ++handed_on_;
    }
    changed_.notify_all();
  }

  // No more blocks are taken, and the threads computing stop at their next
  // row.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
      stopping_.store(true, std::memory_order_relaxed);
    }
    changed_.notify_all();
  }
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }

 private:
  std::uint64_t first_index_;
  std::uint64_t end_index_;  // one past the last row
  std::uint64_t base_;       // where block 0 would start, whole
  std::uint64_t block_rows_;
  std::uint64_t blocks_;
  std::vector<Block> slots_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t next_ = 0;       // the next block to take
  std::uint64_t handed_on_ = 0;  // blocks handed on, from the first
  std::uint64_t failed_ = kNoBlock;
  bool stopped_ = false;
  std::atomic<bool> stopping_{false};
};

// Computes one row of the replica at its current combination into a block.
class RowStore {
 public:
  RowStore(RowReplica& replica, StoredRowKind kind, InductanceText style)
      : model_(replica.model()),
        evaluator_(replica.evaluator()),
        kind_(kind),
        computer_(evaluator_, model_, style),
        objective_(model_.maximise_expr != nullptr ? model_.maximise_expr
                                                   : model_.minimise_expr) {}

  void store(Block& block) {
    if (kind_ == StoredRowKind::CELLS) {
      const ResultRow row = computer_.compute_row();
      for (const ResultCell& cell : row.cells) {
        block.values.push_back(cell.value);
        block.lengths.push_back(cell.length);
        block.texts.append(cell.text, static_cast<std::size_t>(cell.length));
      }
    } else {
      block.values.push_back(evaluator_.evaluate(objective_));
    }
    for (const Range& range : model_.ranges) block.values.push_back(range.value);
    ++block.rows_done;
  }

  Model& model() { return model_; }
  Evaluator& evaluator() { return evaluator_; }

 private:
  Model& model_;
  Evaluator& evaluator_;
  StoredRowKind kind_;
  RowComputer computer_;
  const ExprNode* objective_;
};

// A thread's work: block `taken`, then each block `take_next` gives, by one
// sweep of the replica that walks on from block to block. A failing row
// ends the block (and this thread's work) with the failure kept in it.
// `after_row`, when given, runs after every row; what it throws (and what
// take_next throws) comes out of here.
void compute_blocks(BlockSchedule& schedule, RowStore& store, std::uint64_t taken,
                    const std::function<std::uint64_t()>& take_next,
                    const std::function<void()>& after_row) {
  bool passing_on = false;
  Sweep sweep(store.model(), store.evaluator());
  sweep.limit_to(schedule.first_row(taken), schedule.last_row(taken));
  sweep.then_continue([&](std::uint64_t& first, std::uint64_t& last) {
    schedule.finish(taken);
    passing_on = true;
    taken = take_next();
    passing_on = false;
    if (taken == kNoBlock) return false;
    first = schedule.first_row(taken);
    last = schedule.last_row(taken);
    return true;
  });
  try {
    sweep.sweep_ranges([&] {
      if (schedule.stopping()) throw Abandoned{};
      store.store(schedule.block(taken));
      if (after_row) {
        passing_on = true;
        after_row();
        passing_on = false;
      }
    });
  } catch (const Abandoned&) {
    return;
  } catch (...) {
    if (passing_on) throw;
    schedule.block(taken).failure = std::current_exception();
    schedule.finish(taken);
    return;
  }
  // The sweep ended before the block did: it has no more rows.
  if (taken != kNoBlock && !schedule.block(taken).finished) schedule.finish(taken);
}

// A replica for a block just taken; a failure to make one is the block's.
std::unique_ptr<RowReplica> make_replica(const RowReplicas& replicas, BlockSchedule& schedule,
                                         std::uint64_t taken) {
  try {
    return replicas.make();
  } catch (...) {
    schedule.block(taken).failure = std::current_exception();
    schedule.finish(taken);
    return nullptr;
  }
}

}  // namespace

void compute_rows_apart(const RowReplicas& replicas, StoredRowKind kind,
                        InductanceText style, std::uint64_t first_index,
                        std::uint64_t rows, std::uint64_t run_rows,
                        const std::function<void(const StoredRow&)>& hand_on) {
  if (rows == 0) return;
  const unsigned threads = replicas.runner.threads();
  BlockSchedule schedule(first_index, rows, run_rows, threads);

  auto hand_on_block = [&](std::uint64_t number) {
    Block& block = schedule.block(number);
    const std::size_t rows_done = static_cast<std::size_t>(block.rows_done);
    const std::size_t per_row = rows_done == 0 ? 0 : block.values.size() / rows_done;
    const std::size_t cells = rows_done == 0 ? 0 : block.lengths.size() / rows_done;
    const std::size_t leading = kind == StoredRowKind::CELLS ? cells : 1;
    const char* text = block.texts.data();
    for (std::size_t row = 0; row < rows_done; ++row) {
      const std::span<const double> values =
          std::span<const double>(block.values).subspan(row * per_row, per_row);
      StoredRow stored;
      stored.values = values.first(leading);
      stored.range_values = values.subspan(leading);
      stored.lengths = std::span<const int>(block.lengths).subspan(row * cells, cells);
      stored.texts = text;
      for (int length : stored.lengths) text += length;
      hand_on(stored);
    }
    if (block.failure) std::rethrow_exception(block.failure);
    schedule.handed_on();
  };
  // Every finished block in order, as far as they go.
  auto hand_on_finished = [&] {
    for (std::uint64_t number; (number = schedule.next_finished(false)) != kNoBlock;)
      hand_on_block(number);
  };
  // This thread's next block: when every slot is full it hands blocks on
  // (waiting for the first, which another thread is computing) until one
  // is free.
  auto take_here = [&] {
    hand_on_finished();
    for (;;) {
      bool full = false;
      const std::uint64_t taken = schedule.take(false, &full);
      if (!full) return taken;
      const std::uint64_t number = schedule.next_finished(true);
      if (number != kNoBlock) hand_on_block(number);
    }
  };

  auto on_this_thread = [&] {
    struct StopAtEnd {
      BlockSchedule& schedule;
      ~StopAtEnd() { schedule.stop(); }
    } stop_at_end{schedule};
    std::unique_ptr<RowReplica> replica;
    std::optional<RowStore> store;
    for (std::uint64_t taken; (taken = take_here()) != kNoBlock;) {
      if (!replica) {
        replica = make_replica(replicas, schedule, taken);
        if (!replica) break;
        store.emplace(*replica, kind, style);
      }
      // After a failing row no later block is taken: what is left to hand
      // on is the other threads'.
      compute_blocks(schedule, *store, taken, take_here, hand_on_finished);
    }
    for (std::uint64_t number; (number = schedule.next_finished(true)) != kNoBlock;)
      hand_on_block(number);
  };

  auto on_worker = [&](int) {
    const std::uint64_t taken = schedule.take(true);
    if (taken == kNoBlock) return;
    std::unique_ptr<RowReplica> replica = make_replica(replicas, schedule, taken);
    if (!replica) return;
    RowStore store(*replica, kind, style);
    compute_blocks(schedule, store, taken, [&] { return schedule.take(true); }, nullptr);
  };

  replicas.runner.run(static_cast<int>(threads), on_worker, on_this_thread);
}

}  // namespace ulvo
