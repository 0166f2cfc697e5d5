#include "toolkit/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace tulvo::tk {

namespace {
int forcedThreads = 0;
thread_local int threadLimit = 0;  // ScopedThreadLimit; 0: none

int CountOfCores() {
  if (forcedThreads > 0) return forcedThreads;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  unsigned h = std::thread::hardware_concurrency();
  return h > 0 ? int(h) : 1;
}

}  // namespace

int ThreadCount() {
  const int count = CountOfCores();
  return threadLimit > 0 ? std::min(count, threadLimit) : count;
}

ScopedThreadLimit::ScopedThreadLimit(int most) : saved_(threadLimit) {
  const int limit = std::max(most, 1);
  threadLimit = saved_ > 0 ? std::min(saved_, limit) : limit;
}
ScopedThreadLimit::~ScopedThreadLimit() { threadLimit = saved_; }

ScopedThreadCount::ScopedThreadCount(int count) : saved_(forcedThreads) { forcedThreads = count > 0 ? count : 1; }
ScopedThreadCount::~ScopedThreadCount() { forcedThreads = saved_; }

namespace {

// Threads kept between calls of RunTasks: starting a thread costs far more than many a small task takes,
// and a program that splits every read, write and analysis over the cores would start thousands. A call
// takes as many idle threads as it needs and starts more when there are too few, so that every task
// still has a thread of its own (tasks may wait for one another); the threads go back to wait for the
// next call. The keeper is never destroyed: its threads wait until the process ends.
class ThreadKeeper {
 public:
  // The work a call hands out: tasks 1 .. count - 1 of `task`, one per thread; `left` counts those not
  // yet ended.
  struct Batch {
    const std::function<void(int)>* task = nullptr;
    std::vector<std::exception_ptr>* errors = nullptr;
    std::mutex mutex;
    std::condition_variable done;
    int left = 0;
  };

  static ThreadKeeper& Get() {
    static ThreadKeeper* keeper = new ThreadKeeper;
    return *keeper;
  }

  // Hands task k to a kept thread (started if none is idle); false when no thread can be had.
  bool Hand(Batch& batch, int k) {
    Worker* w = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!idle_.empty()) {
        w = idle_.back();
        idle_.pop_back();
      }
    }
    if (w == nullptr) {
      auto made = std::make_unique<Worker>();
      try {
        made->thread = std::thread([this, m = made.get()] { Serve(*m); });
      } catch (...) {
        return false;
      }
      w = made.get();
      std::lock_guard<std::mutex> lock(mutex_);
      all_.push_back(std::move(made));
    }
    {
      std::lock_guard<std::mutex> lock(w->mutex);
      w->batch = &batch;
      w->k = k;
    }
    w->wake.notify_one();
    return true;
  }

 private:
  struct Worker {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    Batch* batch = nullptr;
    int k = 0;
  };

  void Serve(Worker& w) {
    for (;;) {
      Batch* batch;
      int k;
      {
        std::unique_lock<std::mutex> lock(w.mutex);
        w.wake.wait(lock, [&] { return w.batch != nullptr; });
        batch = w.batch;
        k = w.k;
        w.batch = nullptr;
      }
      try {
        (*batch->task)(k);
      } catch (...) {
        (*batch->errors)[size_t(k)] = std::current_exception();
      }
      // Idle again before the caller learns that the task ended, so that its next call finds the thread.
      {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(&w);
      }
      std::lock_guard<std::mutex> lock(batch->mutex);
      if (--batch->left == 0) batch->done.notify_one();
    }
  }

  std::mutex mutex_;
  std::vector<Worker*> idle_;
  std::vector<std::unique_ptr<Worker>> all_;
};

}  // namespace

void RunTasks(int tasks, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  if (tasks == 1) {
    task(0);
    return;
  }
  std::vector<std::exception_ptr> errors(static_cast<size_t>(tasks));
  auto run = [&](int k) {
    try {
      task(k);
    } catch (...) {
      errors[size_t(k)] = std::current_exception();
    }
  };
  ThreadKeeper& keeper = ThreadKeeper::Get();
  ThreadKeeper::Batch batch;
  batch.task = &task;
  batch.errors = &errors;
  batch.left = tasks - 1;
  for (int k = 1; k < tasks; ++k) {
    if (!keeper.Hand(batch, k)) {  // no thread to be had: the task runs here
      run(k);
      std::lock_guard<std::mutex> lock(batch.mutex);
      --batch.left;
    }
  }
  run(0);
  {
    std::unique_lock<std::mutex> lock(batch.mutex);
    batch.done.wait(lock, [&] { return batch.left == 0; });
  }
  for (std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

void RunTasksPulled(int tasks, int threads, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  threads = std::max(1, std::min(threads, tasks));
  if (threads == 1) {
    for (int k = 0; k < tasks; ++k) task(k);
    return;
  }
  std::atomic<int> next{0};
  RunTasks(threads, [&](int) {
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < tasks; k = next.fetch_add(1, std::memory_order_relaxed))
      task(k);
  });
}

// A team's steps follow each other within microseconds: between two steps its members wait for the next
// one by watching the step count for a short while (100 microseconds) before they sleep on the
// condition variable, and the caller watches the count of finished tasks the same way, so that a step of
// an iteration costs no sleep and wake-up of every member. A step ends when its tasks are done, not when
// every member has looked in: a member that the machine's other work keeps from running holds up no step
// it took no task of. The tasks are taken through one counter that holds the step's number beside the
// next task, so that a member late for a step takes nothing of the next.
namespace {

constexpr auto kTeamWatch = std::chrono::microseconds(100);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins of the watch before it yields the core between its looks.
constexpr int kTeamSpins = 256;

// Watches until done() holds or the watch is over; whether done() held. After its first few
// microseconds the watch yields the core between its looks: on a machine busier than its cores, a
// member that waits then leaves its core to the member whose task the step waits for, or to other
// programs, instead of spending its time slice on the watch.
template <class Done>
bool Watch(const Done& done) {
  const auto until = std::chrono::steady_clock::now() + kTeamWatch;
  for (int spin = 1;; ++spin) {
    if (done()) return true;
    if (spin <= kTeamSpins) {
      Relax();
      continue;
    }
    std::this_thread::yield();
    if (std::chrono::steady_clock::now() > until) return done();
  }
}

}  // namespace

struct ThreadTeam::Shared {
  std::mutex mutex;
  std::condition_variable start, done;
  std::atomic<uint32_t> generation{0};  // the current step's number; changed under the mutex
  bool quit = false;                    // under the mutex
  std::atomic<int> tasks{0};
  std::atomic<const std::function<void(int)>*> task{nullptr};
  std::atomic<uint64_t> claim{0};  // the step's number << 32 | the next task not yet taken
  std::atomic<int> finished{0};    // tasks of the current step done
  std::exception_ptr error;        // under the mutex
  std::vector<std::thread> threads;

  // Takes tasks of step g until none is left (or another step has begun).
  void Work(uint32_t g) {
    uint64_t c = claim.load(std::memory_order_acquire);
    for (;;) {
      if (uint32_t(c >> 32) != g) return;
      const int k = int(uint32_t(c));
      const int count = tasks.load(std::memory_order_relaxed);
      if (k >= count) return;
      if (!claim.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
      // Step g is still the current one: its task and count stand until its tasks are done.
      try {
        (*task.load(std::memory_order_relaxed))(k);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
      }
      if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
        std::lock_guard<std::mutex> lock(mutex);
        done.notify_one();
      }
      c = claim.load(std::memory_order_acquire);
    }
  }

  void Member() {
    uint32_t seen = 0;
    for (;;) {
      const bool ready = Watch([&] { return generation.load(std::memory_order_acquire) != seen; });
      if (ready) {
        seen = generation.load(std::memory_order_acquire);
      } else {
        std::unique_lock<std::mutex> lock(mutex);
        start.wait(lock, [&] { return quit || generation.load(std::memory_order_relaxed) != seen; });
        if (quit) return;
        seen = generation.load(std::memory_order_relaxed);
      }
      Work(seen);
    }
  }
};

ThreadTeam::ThreadTeam(int threads) : size_(std::max(1, threads)), shared_(std::make_unique<Shared>()) {
  for (int k = 1; k < size_; ++k) {
    try {
      shared_->threads.emplace_back([s = shared_.get()] { s->Member(); });
    } catch (...) {  // no more threads to be had: the team is smaller
      break;
    }
  }
  size_ = int(shared_->threads.size()) + 1;
}

ThreadTeam::~ThreadTeam() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->quit = true;
  }
  shared_->start.notify_all();
  for (std::thread& t : shared_->threads) t.join();
}

void ThreadTeam::Run(int tasks, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  Shared& s = *shared_;
  if (size_ == 1 || tasks == 1) {
    for (int k = 0; k < tasks; ++k) task(k);
    return;
  }
  uint32_t g;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    g = s.generation.load(std::memory_order_relaxed) + 1;
    s.tasks.store(tasks, std::memory_order_relaxed);
    s.task.store(&task, std::memory_order_relaxed);
    s.finished.store(0, std::memory_order_relaxed);
    s.error = nullptr;
    s.claim.store(uint64_t(g) << 32, std::memory_order_release);
    s.generation.store(g, std::memory_order_release);
  }
  s.start.notify_all();
  s.Work(g);
  const bool over = Watch([&] { return s.finished.load(std::memory_order_acquire) == tasks; });
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!over) s.done.wait(lock, [&] { return s.finished.load(std::memory_order_acquire) == tasks; });
    error = s.error;
    s.error = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace tulvo::tk
