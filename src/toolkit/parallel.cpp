#include "toolkit/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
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

}  // namespace tulvo::tk
