#include "toolkit/platform.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tulvo::tk {

double SystemClock::Now() {
  using namespace std::chrono;
  // Local wall time: the report shows times of day.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm lt{};
  localtime_r(&t, &lt);
  double secs = double(duration_cast<microseconds>(now.time_since_epoch()).count()) / 1e6 + double(lt.tm_gmtoff);
  return 25569.0 + secs / 86400.0;  // 25569: days from 30 Dec 1899 to 1 Jan 1970
}

uint64_t SystemClock::Ticks() {
  return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);  // a successful exec closes it: the parent then reads nothing
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // Child: detach into a grandchild so that no zombie stays behind, report exec failure by the pipe.
    close(fds[0]);
    pid_t g = fork();
    if (g != 0) _exit(g < 0 ? 1 : 0);
    setsid();
    execvp(program.c_str(), argv.data());
    char c = 1;
    ssize_t w = write(fds[1], &c, 1);
    (void)w;
    _exit(127);
  }
  close(fds[1]);
  int st = 0;
  waitpid(pid, &st, 0);
  char c;
  ssize_t n = read(fds[0], &c, 1);
  close(fds[0]);
  return n <= 0 && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

std::optional<MemoryStatus> ReadMemoryStatus() {
  std::ifstream in("/proc/meminfo");
  if (!in) return std::nullopt;
  MemoryStatus m;
  std::string key;
  uint64_t kb;
  std::string unit;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    if (!(ls >> key >> kb)) continue;
    if (key == "MemTotal:") m.totalPhysical = kb * 1024;
    else if (key == "MemAvailable:") m.availablePhysical = kb * 1024;
    else if (key == "SwapTotal:") m.totalSwap = kb * 1024;
    else if (key == "SwapFree:") m.availableSwap = kb * 1024;
  }
  if (m.totalPhysical > 0)
    m.memoryLoad = int(100 - (m.availablePhysical * 100) / m.totalPhysical);
  m.totalVirtual = uint64_t(1) << 47;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < m.totalVirtual)
    m.totalVirtual = uint64_t(limit.rlim_cur);
  uint64_t mapped = 0;
  std::ifstream status("/proc/self/status");
  while (std::getline(status, line)) {
    std::istringstream ls(line);
    if ((ls >> key >> kb) && key == "VmSize:") mapped = kb * 1024;
  }
  m.availableVirtual = mapped < m.totalVirtual ? m.totalVirtual - mapped : 0;
  return m;
}

std::string MakeTempFile(const std::string& dir, const std::string& prefix) {
  std::string pattern = dir + "/" + prefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) return {};
  close(fd);
  return std::string(buf.data());
}

bool DirectoryExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  if (getcwd(buf.data(), buf.size()) == nullptr) return ".";
  return std::string(buf.data());
}

NumberSeparators LocaleSeparators() {
  NumberSeparators s;
  std::setlocale(LC_NUMERIC, "");
  const std::lconv* lc = std::localeconv();
  if (lc != nullptr) {
    if (lc->decimal_point && lc->decimal_point[0]) s.decimal = lc->decimal_point[0];
    if (lc->thousands_sep && lc->thousands_sep[0]) s.thousands = lc->thousands_sep[0];
  }
  std::setlocale(LC_NUMERIC, "C");
  return s;
}

}  // namespace tulvo::tk
