#include "toolkit/parallel.h"

#include <algorithm>
#include <atomic>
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
}

int ThreadCount() {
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

ScopedThreadCount::ScopedThreadCount(int count) : saved_(forcedThreads) { forcedThreads = count > 0 ? count : 1; }
ScopedThreadCount::~ScopedThreadCount() { forcedThreads = saved_; }

void RunTasks(int tasks, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  if (tasks == 1) {
    task(0);
    return;
  }
  std::vector<std::exception_ptr> errors(static_cast<size_t>(tasks));
  std::vector<std::thread> threads;
  threads.reserve(size_t(tasks) - 1);
  auto run = [&](int k) {
    try {
      task(k);
    } catch (...) {
      errors[size_t(k)] = std::current_exception();
    }
  };
  for (int k = 1; k < tasks; ++k) {
    try {
      threads.emplace_back(run, k);
    } catch (...) {  // no thread to be had: the task runs here
      run(k);
    }
  }
  run(0);
  for (std::thread& t : threads) t.join();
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

struct ThreadTeam::Shared {
  std::mutex mutex;
  std::condition_variable start, done;
  uint64_t generation = 0;  // one more for every Run
  bool quit = false;
  int tasks = 0;
  const std::function<void(int)>* task = nullptr;
  std::atomic<int> next{0};
  int busy = 0;  // members still working on the current Run
  std::exception_ptr error;
  std::vector<std::thread> threads;

  // Takes tasks until none is left.
  void Work() {
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < tasks; k = next.fetch_add(1, std::memory_order_relaxed)) {
      try {
        (*task)(k);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
      }
    }
  }

  void Member() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        start.wait(lock, [&] { return quit || generation != seen; });
        if (quit) return;
        seen = generation;
      }
      Work();
      std::lock_guard<std::mutex> lock(mutex);
      if (--busy == 0) done.notify_one();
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
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.tasks = tasks;
    s.task = &task;
    s.next.store(0, std::memory_order_relaxed);
    s.busy = int(s.threads.size());
    s.error = nullptr;
    ++s.generation;
  }
  s.start.notify_all();
  s.Work();
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.done.wait(lock, [&] { return s.busy == 0; });
    error = s.error;
    s.error = nullptr;
    s.task = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace tulvo::tk
