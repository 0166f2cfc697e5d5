#include "toolkit/platform.h"
#include "toolkit/scratch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
  return StartProgram(ProgramLaunch{program, args, {}, {}});
}

bool StartProgram(const ProgramLaunch& launch) {
  const std::string& program = launch.program;
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (auto& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The child's environment is made here: after the fork only plain system calls are safe.
  std::vector<std::string> envStore;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view v(*e);
    bool replaced = false;
    for (const std::string& add : launch.environment) {
      const size_t eq = add.find('=');
      if (eq != std::string::npos && v.size() > eq && v.substr(0, eq + 1) == std::string_view(add).substr(0, eq + 1))
        replaced = true;
    }
    if (!replaced) envStore.emplace_back(v);
  }
  for (const std::string& add : launch.environment)
    if (add.find('=') != std::string::npos && add.find('=') > 0) envStore.push_back(add);
  std::vector<char*> envp;
  for (std::string& v : envStore) envp.push_back(v.data());
  envp.push_back(nullptr);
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
    // The program's own signal mask is not the started program's.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (launch.workingDir.empty() || chdir(launch.workingDir.c_str()) == 0)
      execvpe(program.c_str(), argv.data(), envp.data());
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

namespace {

// Counts the forks: a child opens the files of /proc/self again (the parent's would describe the parent).
std::atomic<uint32_t> forkGeneration{0};

// A small file of the system (/proc, /sys) that the memory checks read before every large allocation:
// opened once and kept open, without a stream; each reading from its start gives the file as the system
// has it then. A file that cannot be opened is tried again at the next reading.
class KeptSystemFile {
 public:
  explicit KeptSystemFile(std::string path) : path_(std::move(path)) {
    static const bool counted = pthread_atfork(nullptr, nullptr, [] { ++forkGeneration; }) == 0;
    (void)counted;
  }
  KeptSystemFile(const KeptSystemFile&) = delete;
  KeptSystemFile& operator=(const KeptSystemFile&) = delete;

  // The whole file (up to `size` bytes); empty when it cannot be read.
  std::string_view Read(char* buf, size_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    const uint32_t generation = forkGeneration.load();
    if (fd_ >= 0 && generation != generation_) {
      close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) {
      fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      generation_ = generation;
    }
    if (fd_ < 0) return {};
    size_t got = 0;
    while (got < size) {
      const size_t want = size - got;
      const ssize_t n = pread(fd_, buf + got, want, off_t(got));
      if (n <= 0) break;
      got += size_t(n);
      // A short read is the end: the system makes such a file whole at each reading from its start.
      if (size_t(n) < want) break;
    }
    return std::string_view(buf, got);
  }

 private:
  const std::string path_;
  std::mutex lock_;
  int fd_ = -1;
  uint32_t generation_ = 0;
};

// The kept file of that name (the control group's files are named by the group the process is in). The
// files stay open while the process runs, for threads that still check the memory while it ends.
KeptSystemFile& Kept(const std::string& path) {
  static std::mutex lock;
  static auto* files = new std::map<std::string, std::unique_ptr<KeptSystemFile>>;
  std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<KeptSystemFile>& f = (*files)[path];
  if (!f) f = std::make_unique<KeptSystemFile>(path);
  return *f;
}

// For each of the keys, the number that follows it at the start of a line of `text` (after blanks), as
// in "MemTotal:  123 kB": the first line that starts with the key and has a number counts. One walk over
// the text for all of them, which ends where the last of them is found.
template <size_t N>
std::array<std::optional<uint64_t>, N> LineNumbers(std::string_view text, const std::array<std::string_view, N>& keys) {
  std::array<std::optional<uint64_t>, N> found;
  size_t at = 0, missing = N;
  while (at < text.size() && missing > 0) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    for (size_t k = 0; k < N; ++k) {
      if (found[k] || line.substr(0, keys[k].size()) != keys[k]) continue;
      size_t i = keys[k].size();
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      uint64_t v = 0;
      const auto [stop, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
      if (ec == std::errc() && stop != line.data() + i) {
        found[k] = v;
        --missing;
      }
    }
  }
  return found;
}

// A "Key:   123 kB" entry of /proc/self/status, in bytes.
std::optional<uint64_t> StatusBytes(std::string_view wanted) {
  static KeptSystemFile& status = Kept("/proc/self/status");
  char buf[16384];
  if (auto kb = LineNumbers<1>(status.Read(buf, sizeof buf), {wanted})[0]) return *kb * 1024;
  return std::nullopt;
}

// The first word of a file of one number ("max": none).
std::optional<uint64_t> FileNumber(const std::string& path) {
  char buf[64];
  std::string_view text = Kept(path).Read(buf, sizeof buf);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  text = text.substr(0, text.find_first_of(" \t\r\n"));
  uint64_t v = 0;
  const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || stop == text.data()) return std::nullopt;
  return v;
}

// The page faults this process has taken, minor and major; empty when the system does not tell.
std::optional<uint64_t> PageFaults() {
  rusage use{};
  if (getrusage(RUSAGE_SELF, &use) != 0) return std::nullopt;
  return uint64_t(use.ru_minflt) + uint64_t(use.ru_majflt);
}

// The most memory that one page fault can have given this process: a huge page of the size that one
// page table maps (a transparent huge page), which is more than a page and more than the neighbours that
// a fault on a mapped file brings in with it.
uint64_t MostBytesPerFault() {
  static const uint64_t bytes = [] {
    const long page = sysconf(_SC_PAGESIZE);
    const uint64_t p = page > 0 ? uint64_t(page) : 4096;
    return p * (p / 8);
  }();
  return bytes;
}

// A reading of figures that fall as memory is taken (the system's available memory, what the control
// group may still take), which the memory checks make before every large allocation. The last reading is
// given again while it is younger than kRecent and this process has taken at most kFewFaults pages since
// (its count of page faults): then less, by `lessen`, the most memory those faults can have given it, so
// that the figures leave it no room that a new reading would not. Else (and when that would take all the
// figures leave, or in a child after a fork, or when asked for a fresh one) it is read again.
template <class T>
class RecentReading {
 public:
  // `counted`: the process's page faults counted just before, when the caller has them (two readings
  // checked one after the other need one count).
  template <class Read, class Lessen>
  T Get(Read read, Lessen lessen, bool fresh, const std::optional<uint64_t>* counted = nullptr) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto now = std::chrono::steady_clock::now();
    const uint32_t generation = forkGeneration.load();
    if (!fresh && valid_ && generation == generation_ && now - at_ < kRecent && faults_) {
      const std::optional<uint64_t> faults = counted != nullptr ? *counted : PageFaults();
      if (faults && *faults >= *faults_ && *faults - *faults_ <= kFewFaults) {
        T given = value_;
        if (*faults == *faults_ || lessen(given, (*faults - *faults_) * MostBytesPerFault())) return given;
      }
    }
    value_ = read();
    // Counted after the reading: a page that the reading itself took is no memory the program holds.
    faults_ = PageFaults();
    at_ = std::chrono::steady_clock::now();
    generation_ = generation;
    valid_ = true;
    return value_;
  }

 private:
  // The sanitizers' allocator takes a few new pages for nearly every file read: a reading stands across
  // those, not across memory the program took for an object.
  static constexpr uint64_t kFewFaults = 64;
  static constexpr std::chrono::milliseconds kRecent{50};
  std::mutex lock_;
  T value_{};
  bool valid_ = false;
  uint32_t generation_ = 0;
  std::optional<uint64_t> faults_;
  std::chrono::steady_clock::time_point at_;
};

std::optional<MemoryStatus> ReadSystemMemory() {
  static KeptSystemFile& meminfo = Kept("/proc/meminfo");
  char buf[16384];
  const std::string_view info = meminfo.Read(buf, sizeof buf);
  if (info.empty()) return std::nullopt;
  MemoryStatus m;
  const auto kb = LineNumbers<4>(info, {"MemTotal:", "MemAvailable:", "SwapTotal:", "SwapFree:"});
  m.totalPhysical = kb[0].value_or(0) * 1024;
  m.availablePhysical = kb[1].value_or(0) * 1024;
  m.totalSwap = kb[2].value_or(0) * 1024;
  m.availableSwap = kb[3].value_or(0) * 1024;
  if (m.totalPhysical > 0)
    m.memoryLoad = int(100 - (m.availablePhysical * 100) / m.totalPhysical);
  return m;
}

// The control group (version 2): its memory.max less what it uses now; empty when it sets no limit.
std::optional<uint64_t> GroupMemoryRoom() {
  std::optional<uint64_t> room;
  static KeptSystemFile& cgroup = Kept("/proc/self/cgroup");
  char buf[4096];
  std::string_view groups = cgroup.Read(buf, sizeof buf);
  while (!groups.empty()) {
    const size_t end = std::min(groups.find('\n'), groups.size());
    const std::string_view line = groups.substr(0, end);
    groups.remove_prefix(std::min(end + 1, groups.size()));
    if (line.substr(0, 3) != "0::") continue;
    const std::string dir = "/sys/fs/cgroup" + std::string(line.substr(3));
    // What the group uses is read only where it has a limit (the root group has neither file).
    if (const auto max = FileNumber(dir + "/memory.max")) {
      const auto current = FileNumber(dir + "/memory.current");
      const uint64_t r = current && *current < *max ? *max - *current : 0;
      room = room ? std::min(*room, r) : r;
    }
  }
  return room;
}

}  // namespace

namespace {

// What the process took since a reading came from its physical memory, or when that is gone from swap.
bool LessenSystem(std::optional<MemoryStatus>& m, uint64_t bytes) {
  if (!m) return true;
  if (bytes >= m->availablePhysical + m->availableSwap) return false;
  const uint64_t physical = std::min(bytes, m->availablePhysical);
  m->availablePhysical -= physical;
  m->availableSwap -= bytes - physical;
  if (m->totalPhysical > 0) m->memoryLoad = int(100 - (m->availablePhysical * 100) / m->totalPhysical);
  return true;
}

// The checks before allocations take a recent reading of the system's memory. Kept while the process
// ends, as the files are.
std::optional<MemoryStatus> RecentSystemMemory(bool fresh, const std::optional<uint64_t>* counted) {
  static auto& recent = *new RecentReading<std::optional<MemoryStatus>>;
  return recent.Get(ReadSystemMemory, LessenSystem, fresh, counted);
}

std::optional<uint64_t> ProcessRoom(bool fresh, const std::optional<uint64_t>* counted) {
  std::optional<uint64_t> room;
  auto keep = [&](uint64_t r) { room = room ? std::min(*room, r) : r; };
  auto limited = [&](int resource, const char* usedKey) {
    struct rlimit rl{};
    if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return;
    uint64_t used = StatusBytes(usedKey).value_or(0);
    keep(rl.rlim_cur > used ? uint64_t(rl.rlim_cur) - used : 0);
  };
  limited(RLIMIT_AS, "VmSize:");
  limited(RLIMIT_DATA, "VmData:");
  static auto& recent = *new RecentReading<std::optional<uint64_t>>;
  auto lessen = [](std::optional<uint64_t>& room, uint64_t bytes) {
    if (!room) return true;
    if (bytes >= *room) return false;
    *room -= bytes;
    return true;
  };
  if (const std::optional<uint64_t> group = recent.Get(GroupMemoryRoom, lessen, fresh, counted)) keep(*group);
  return room;
}

}  // namespace

std::optional<MemoryStatus> ReadMemoryStatus(bool withAddressSpace, bool fresh) {
  // The full status (Info > Memory) is always read anew; the checks before allocations take a recent one.
  std::optional<MemoryStatus> read = withAddressSpace ? ReadSystemMemory() : RecentSystemMemory(fresh, nullptr);
  if (!read || !withAddressSpace) return read;
  MemoryStatus& m = *read;
  m.totalVirtual = uint64_t(1) << 47;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < m.totalVirtual)
    m.totalVirtual = uint64_t(limit.rlim_cur);
  const uint64_t mapped = StatusBytes("VmSize:").value_or(0);
  m.availableVirtual = mapped < m.totalVirtual ? m.totalVirtual - mapped : 0;
  return read;
}

std::optional<uint64_t> ProcessMemoryRoom(bool fresh) { return ProcessRoom(fresh, nullptr); }

MemoryFigures ReadMemoryFigures(bool fresh) {
  // One count of the page faults for both recent readings (none is needed for fresh ones).
  const std::optional<uint64_t> faults = fresh ? std::nullopt : PageFaults();
  MemoryFigures f;
  f.system = RecentSystemMemory(fresh, &faults);
  f.process = ProcessRoom(fresh, &faults);
  return f;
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

std::FILE* OpenRegularFile(const std::string& path, uint64_t* size) {
  // Non-blocking, so that opening a named pipe does not wait for a writer; the test follows on the open
  // descriptor.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  // Blocking again: of the flags that can change, the open set O_NONBLOCK alone.
  fcntl(fd, F_SETFL, 0);
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    close(fd);
    return nullptr;
  }
  if (size != nullptr) *size = uint64_t(st.st_size);
  return f;
}

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {

// The scratch files made and not yet renamed. A writer that drops its scratch file removes it itself;
// its name is forgotten here once the file is gone. A scratch file is made and noted, and renamed and
// forgotten, under one hold of the lock, so that an end of the program that removes the noted files
// (while it holds the lock) never misses one.
std::mutex pendingLock;
std::set<std::string> pendingScratch;

void NotePending(const std::string& scratch) {
  for (auto it = pendingScratch.begin(); it != pendingScratch.end();) {
    struct stat st{};
    it = lstat(it->c_str(), &st) != 0 ? pendingScratch.erase(it) : std::next(it);
  }
  pendingScratch.insert(scratch);
}

void RemovePendingLocked() {
  for (const std::string& scratch : pendingScratch) unlink(scratch.c_str());
  pendingScratch.clear();
}

}  // namespace

void RemovePendingReplacements() {
  std::lock_guard<std::mutex> hold(pendingLock);
  RemovePendingLocked();
}

void RemovePendingReplacementsOnEndSignals() {
  // A signal that was ignored when the program started (a run under nohup) stays ignored.
  sigset_t set;
  sigemptyset(&set);
  bool any = false;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction now{};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
      sigaddset(&set, sig);
      any = true;
    }
  }
  if (!any) return;
  // Blocked here, before any other thread is made, the signals stay blocked in every thread, and only
  // the waiting thread below takes them. It runs as ordinary code, not in a signal handler, so it may
  // take the lock of the pending names like any writer.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  std::thread([set] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    // The lock stays held: no scratch file is made or renamed any more before the process ends.
    pendingLock.lock();
    RemovePendingLocked();
    // The program then ends as the signal ends it, so that its caller sees which signal it was.
    std::signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
  }).detach();
}

std::FILE* CreateReplacement(const std::string& target, std::string& scratch, int* error) {
  scratch.clear();
  std::string pattern = DirectoryOf(target) + "/." + BaseName(target) + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  std::lock_guard<std::mutex> hold(pendingLock);
  int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    unlink(buf.data());
    return nullptr;
  }
  scratch = buf.data();
  NotePending(scratch);
  return f;
}

bool CommitReplacement(const std::string& scratch, const std::string& target) {
  // The old file's permissions when there is one (a link in its place is replaced, not followed),
  // else what a newly created file gets under the process's mask.
  struct stat st{};
  mode_t mode;
  if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  std::lock_guard<std::mutex> hold(pendingLock);
  pendingScratch.erase(scratch);
  if (chmod(scratch.c_str(), mode) != 0 || std::rename(scratch.c_str(), target.c_str()) != 0) {
    unlink(scratch.c_str());
    return false;
  }
  return true;
}

std::FILE* CreateExclusive(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) close(fd);
  return f;
}

namespace {

// A regular file opened for appending (made when missing), a link in its place not followed; -1 else.
int OpenAppendDescriptor(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::FILE* OpenAppendNoFollow(const std::string& path) {
  int fd = OpenAppendDescriptor(path);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "ab");
  if (f == nullptr) close(fd);
  return f;
}

bool AppendToFile(const std::string& path, std::string_view text) {
  int fd = OpenAppendDescriptor(path);
  if (fd < 0) return false;
  bool ok = true;
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    text.remove_prefix(size_t(n));
  }
  return close(fd) == 0 && ok;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  if (getcwd(buf.data(), buf.size()) == nullptr) return ".";
  return std::string(buf.data());
}

NumberSeparators LocaleSeparators() {
  // Looked up once: the environment's locale does not change while the program runs, and switching the
  // process's numeric locale for each number (a table export asks for millions) would be slow and would
  // change, for that moment, how every other thread reads and writes numbers.
  static const NumberSeparators separators = [] {
    NumberSeparators s;
    std::setlocale(LC_NUMERIC, "");
    const std::lconv* lc = std::localeconv();
    if (lc != nullptr) {
      if (lc->decimal_point && lc->decimal_point[0]) s.decimal = lc->decimal_point[0];
      if (lc->thousands_sep && lc->thousands_sep[0]) s.thousands = lc->thousands_sep[0];
    }
    std::setlocale(LC_NUMERIC, "C");
    return s;
  }();
  return separators;
}

}  // namespace tulvo::tk
