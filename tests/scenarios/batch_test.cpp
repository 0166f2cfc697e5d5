// Batch runs of the program binary: a tulvo.log in the working directory is played at start, and
// without a display the program ends by itself, with status 0 when the log ran to its end and 1 when it
// stopped on an error. The binary is named by TULVO_BINARY; without it these tests are skipped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "fixture.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not end by itself
  std::string err;
};

// Starts the program in the directory with QT_QPA_PLATFORM=offscreen and waits at most a minute.
Outcome RunBatch(const TempDir& dir, const std::vector<std::string>& args = {}) {
#ifndef TULVO_BINARY
  (void)dir;
  (void)args;
  return {};
#else
  const std::string errFile = dir / "stderr.txt";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv{const_cast<char*>(TULVO_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TULVO_BINARY, argv.data());
    _exit(127);
  }
  Outcome out;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      out.err = ReadFile(errFile);
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
  out.err = ReadFile(errFile);
  return out;
#endif
}

const std::string kNet = "*Vertices 2\r\n1 \"p\"\r\n2 \"q\"\r\n*Arcs\r\n2 1 1\r\n";
// What WN with format 3 writes of it.
const std::string kCopy = "*Vertices 2\r\n1 \"p\"\r\n2 \"q\"\r\n*Arcslist\r\n2 1\r\n";

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef TULVO_BINARY
    GTEST_SKIP() << "TULVO_BINARY is not defined";
#endif
    WriteFile(dir / "net.net", kNet);
  }
  TempDir dir;
};

TEST_F(Batch, AStartupLogEndingWithExitEndsTheProgramWithStatusZero) {
  WriteFile(dir / "tulvo.log", "N 1 RDN \"net.net\" (2)\r\nN 1 WN \"copy.net\" 3 (2)\r\nEXIT\r\n");
  Outcome o = RunBatch(dir);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(dir / "copy.net"), kCopy);
}

TEST_F(Batch, AStartupLogThatRunsToItsEndEndsTheProgramWithStatusZero) {
  WriteFile(dir / "tulvo.log", "N 1 RDN \"net.net\" (2)\r\nN 1 WN \"copy.net\" 3 (2)\r\n");
  Outcome o = RunBatch(dir);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(dir / "copy.net"), kCopy);
}

TEST_F(Batch, AnUnknownCommandEndsTheProgramWithStatusOneAndItsMessages) {
  WriteFile(dir / "tulvo.log", "N 1 RDN \"net.net\" (2)\r\nN 1 NOSUCH 3\r\nN 1 WN \"copy.net\" 3 (2)\r\n");
  Outcome o = RunBatch(dir);
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_NE(o.err.find("Unknown command: N 1 NOSUCH 3"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("Abnormal termination of running macro file!"), std::string::npos) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.net"));
}

TEST_F(Batch, AFileNamedOnTheCommandLineThatDoesNotLoadEndsTheProgramWithStatusOne) {
  WriteFile(dir / "bad.net", "*Vertices 2\r\n*Arcs\r\n1 x\r\n");
  for (const char* name : {"missing.net", "bad.net", "missing.tuv"}) {
    Outcome o = RunBatch(dir, {name});
    EXPECT_EQ(o.status, 1) << name << ": " << o.err;
  }
  EXPECT_EQ(RunBatch(dir, {"net.net"}).status, 0);
}

TEST_F(Batch, AWriteThatFailsEndsTheProgramWithStatusOne) {
  WriteFile(dir / "tulvo.log", "N 1 RDN \"net.net\" (2)\r\nN 1 WN \"no/such/dir/copy.net\" 3 (2)\r\n");
  Outcome o = RunBatch(dir);
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_NE(o.err.find("It is not possible to write to file no/such/dir/copy.net"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace tulvo
