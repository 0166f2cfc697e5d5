// Work split over the cores the process may use. Every caller splits its work so that the result does
// not depend on the number of threads: one thread gives the same result as many.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace tulvo::tk {

// The number of cores the process may run on (its affinity mask), at least 1; a ScopedThreadCount in
// force replaces it, and a ScopedThreadLimit of the calling thread holds it down.
int ThreadCount();

// While it lives, ThreadCount() gives the count (tests and fuzzing: one thread against several).
class ScopedThreadCount {
 public:
  explicit ScopedThreadCount(int count);
  ~ScopedThreadCount();
  ScopedThreadCount(const ScopedThreadCount&) = delete;
  ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;

 private:
  int saved_;
};

// While it lives, ThreadCount() called on the thread that made it gives at most `most` (work that runs
// beside other work of the process, such as a drawing window's repaints beside a layout's iterations,
// keeps to fewer threads). Other threads, those that this thread's calls hand tasks to included, are
// not held down.
class ScopedThreadLimit {
 public:
  explicit ScopedThreadLimit(int most);
  ~ScopedThreadLimit();
  ScopedThreadLimit(const ScopedThreadLimit&) = delete;
  ScopedThreadLimit& operator=(const ScopedThreadLimit&) = delete;

 private:
  int saved_;
};

// Runs task(0) .. task(tasks - 1), each on a thread of its own (task 0 on the calling thread), and
// returns when all are done. An exception of a task is thrown again here, after all have ended.
void RunTasks(int tasks, const std::function<void(int)>& task);

// Runs task(0) .. task(tasks - 1) on `threads` threads that each take the next task not yet taken, so
// that a thread held up (by other programs on the machine) holds up little; returns when all are done.
void RunTasksPulled(int tasks, int threads, const std::function<void(int)>& task);

// Threads kept for a run of many short parallel steps (an iteration that splits every step), so that
// a step costs no thread start. The calling thread works as the team's first member.
class ThreadTeam {
 public:
  explicit ThreadTeam(int threads);  // at least 1
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  int Size() const { return size_; }
  // Runs task(0) .. task(tasks - 1), each task taken by the next free member; returns when all are done.
  // An exception of a task is thrown again here, after all have ended.
  void Run(int tasks, const std::function<void(int)>& task);

 private:
  struct Shared;
  int size_;
  std::unique_ptr<Shared> shared_;
};

// Splits [0, count) into `parts` ranges of nearly equal size: part k is [Begin(k), Begin(k + 1)).
inline size_t PartBegin(size_t count, int parts, int k) {
  return size_t((unsigned __int128)count * unsigned(k) / unsigned(parts));
}

}  // namespace tulvo::tk
