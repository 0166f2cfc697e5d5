// A program told to end by SIGTERM, SIGINT or SIGHUP while it writes a replacement removes the scratch
// file and ends by that signal; the file it would have replaced keeps its old contents. The program is
// this test executable run again as a child in the mode of the second test.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.h"
#include "toolkit/platform.h"
#include "toolkit/scratch.h"

namespace tulvo {
namespace {

constexpr const char* kChildDir = "TULVO_END_SIGNALS_DIR";
constexpr int kReadyFd = 3;  // the child writes its scratch file's name there

// The names in the directory, sorted.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The child's end: its wait status, or -1 when it did not end within the safety bound (it is then
// killed).
int WaitForEnd(pid_t pid) {
  for (int tenth = 0; tenth < 600; ++tenth) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return st;
    usleep(100000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST(EndSignals, RemoveTheScratchFilesOfReplacementsInProgress) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    testing::TempDir dir;
    testing::WriteFile(dir / "old.net", "old");
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const std::string filter = "--gtest_filter=EndSignalsChild.WritesAReplacementUntilEnded";
    const std::string env = std::string(kChildDir) + "=" + dir.path();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child gets the signals' usual actions whatever this run was given (nohup ignores SIGHUP).
      for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (fds[1] == kReadyFd) fcntl(kReadyFd, F_SETFD, 0);
      else dup2(fds[1], kReadyFd);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      char* argv[] = {const_cast<char*>("child"), const_cast<char*>(filter.c_str()), nullptr};
      char* envp[] = {const_cast<char*>(env.c_str()), nullptr};
      execve("/proc/self/exe", argv, envp);
      _exit(127);
    }
    close(fds[1]);
    std::string scratch;
    pollfd ready{fds[0], POLLIN, 0};
    // A bound for safety only: the child writes its line as soon as it runs.
    while (scratch.find('\n') == std::string::npos && poll(&ready, 1, 60000) == 1) {
      char buf[512];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      scratch.append(buf, size_t(n));
    }
    close(fds[0]);
    ASSERT_FALSE(scratch.empty()) << "signal " << sig;
    scratch.pop_back();
    EXPECT_TRUE(std::filesystem::exists(scratch)) << scratch;
    EXPECT_EQ(Names(dir.path()).size(), 2u);
    kill(pid, sig);
    const int st = WaitForEnd(pid);
    ASSERT_NE(st, -1) << "signal " << sig;
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << "signal " << sig << " status " << st;
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"old.net"}) << "signal " << sig;
    EXPECT_EQ(testing::ReadFile(dir / "old.net"), "old");
  }
}

// The child: a replacement half written, its scratch file's name on the ready descriptor, then a wait
// for the signal (bounded, so that a child that is never signalled ends too).
TEST(EndSignalsChild, WritesAReplacementUntilEnded) {
  const char* dir = std::getenv(kChildDir);
  if (dir == nullptr) GTEST_SKIP() << "the child of the test above";
  tk::RemovePendingReplacementsOnEndSignals();
  std::string scratch;
  std::FILE* f = tk::CreateReplacement(std::string(dir) + "/old.net", scratch);
  if (f == nullptr) _exit(2);
  std::fputs("half", f);
  std::fflush(f);
  const std::string line = scratch + "\n";
  if (write(kReadyFd, line.data(), line.size()) != ssize_t(line.size())) _exit(2);
  for (int tenth = 0; tenth < 600; ++tenth) usleep(100000);
  _exit(3);
}

}  // namespace
}  // namespace tulvo
