// Work split over threads: every task of a call has a thread of its own, call after call, also when the
// threads are kept from one call to the next.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "toolkit/parallel.h"

namespace tulvo::tk {
namespace {

// Tasks that each wait until all of them have started: they end only when each has a thread of its own.
void MeetAll(int tasks, std::vector<std::thread::id>& ids) {
  std::mutex mutex;
  std::condition_variable all;
  int started = 0;
  ids.assign(size_t(tasks), std::thread::id());
  RunTasks(tasks, [&](int k) {
    ids[size_t(k)] = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex);
    if (++started == tasks) all.notify_all();
    all.wait(lock, [&] { return started == tasks; });
  });
}

TEST(RunTasks, EveryTaskHasAThreadOfItsOwnCallAfterCall) {
  // Growing and shrinking calls: the threads of an earlier call serve the later ones.
  for (int tasks : {2, 5, 3, 8, 1, 8, 2}) {
    std::vector<std::thread::id> ids;
    MeetAll(tasks, ids);
    EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), size_t(tasks)) << tasks;
    EXPECT_EQ(ids[0], std::this_thread::get_id()) << "task 0 runs on the calling thread";
  }
}

TEST(RunTasks, ATaskMaySplitItsOwnWork) {
  std::atomic<int> sum{0};
  RunTasks(3, [&](int k) {
    std::vector<std::thread::id> ids;
    MeetAll(4, ids);
    RunTasks(2, [&](int j) { sum += 10 * k + j; });
  });
  EXPECT_EQ(sum.load(), (0 + 1) + (10 + 11) + (20 + 21));
}

TEST(RunTasks, AnExceptionComesBackAfterEveryTaskEnded) {
  for (int round = 0; round < 3; ++round) {
    std::vector<int> ran(6, 0);
    EXPECT_THROW(RunTasks(6,
                          [&](int k) {
                            ran[size_t(k)] = 1;
                            if (k == 2 || k == 4) throw std::runtime_error("task");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>(6, 1)) << round;
  }
  // The threads that threw serve the next call.
  std::vector<std::thread::id> ids;
  MeetAll(6, ids);
  EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), 6u);
}

TEST(RunTasksPulled, EveryTaskRunsOnce) {
  for (int threads : {1, 3, 20}) {
    std::vector<std::atomic<int>> runs(50);
    RunTasksPulled(50, threads, [&](int k) { ++runs[size_t(k)]; });
    for (int k = 0; k < 50; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << threads << " " << k;
  }
}

}  // namespace
}  // namespace tulvo::tk
