#include "model/logline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string_view>

#include "model/core.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

// The descriptor that a KeptSessionLog keeps open, for the run that made it (none: nullptr).
struct KeptDescriptor {
  std::mutex lock;
  const Core* run = nullptr;
  std::string path;  // what it was opened as; empty: not open
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;

  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
    path.clear();
  }
  // Whether the name still gives the regular file that the descriptor has open (a link is not followed).
  bool StillNamed(const std::string& name) const {
    struct stat st{};
    return fd >= 0 && name == path && fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode;
  }
  // Opens the name as the plain append does (made when missing, a link in its place not followed, only a
  // regular file); false when it cannot be.
  bool Open(const std::string& name) {
    Close();
    const int d = open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (d < 0) return false;
    struct stat st{};
    if (fstat(d, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(d);
      return false;
    }
    fd = d;
    path = name;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
  }
  void Write(std::string_view text) const {
    while (!text.empty()) {
      const ssize_t n = write(fd, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      text.remove_prefix(size_t(n));
    }
  }
};

KeptDescriptor& Kept() {
  static auto* kept = new KeptDescriptor;  // for lines written while the program ends
  return *kept;
}

}  // namespace

KeptSessionLog::KeptSessionLog(Core& p) {
  KeptDescriptor& k = Kept();
  std::lock_guard<std::mutex> hold(k.lock);
  if (k.run != nullptr) return;
  k.run = &p;
  owner_ = true;
}

KeptSessionLog::~KeptSessionLog() {
  if (!owner_) return;
  KeptDescriptor& k = Kept();
  std::lock_guard<std::mutex> hold(k.lock);
  k.Close();
  k.run = nullptr;
}

void AppendToLog(Core& p, const std::string& line) {
  if (p.state.LogFile.empty()) return;
  std::string clean;
  clean.reserve(line.size() + 2);
  for (char c : line) clean += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
  clean += "\r\n";
  KeptDescriptor& k = Kept();
  {
    std::lock_guard<std::mutex> hold(k.lock);
    if (k.run == &p) {
      if (k.StillNamed(p.state.LogFile) || k.Open(p.state.LogFile)) k.Write(clean);
      return;
    }
  }
  tk::AppendToFile(p.state.LogFile, clean);
}

namespace {

// Longer fixed-point texts (tiny or huge values) are written with an exponent instead.
constexpr size_t kLongestFixed = 24;

// A huge value's hundreds of digits.
bool TooLong(const std::string& fixed, int width) { return fixed.size() > std::max(kLongestFixed, size_t(width)); }

template <class T>
std::string ShortestText(T value, int width) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc() || size_t(r.ptr - buf) > kLongestFixed)
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
  return s;
}

}  // namespace

std::string LogReal(double value, int width, int decimals) {
  const std::string fixed = RealToText(value, width, decimals);
  if (!std::isfinite(value) || (TextToReal(fixed) == value && !TooLong(fixed, width))) return fixed;
  return ShortestText(value, width);
}

std::string LogSingle(float value, int width, int decimals) {
  const std::string fixed = RealToText(value, width, decimals);
  float back = 0;
  if (!std::isfinite(value) || (TryTextToSingle(fixed, back) && back == value && !TooLong(fixed, width)))
    return fixed;
  return ShortestText(value, width);
}

std::string LogScaledSingle(float used, double factor, int width, int decimals) {
  const double s = double(used) / factor;
  if (!std::isfinite(s)) return RealToText(s, width, decimals);
  // The fewest decimals from the usual ones on that give the size again (a float has about 9 digits).
  for (int d = std::max(decimals, 0); d <= decimals + 12; ++d) {
    const std::string fixed = RealToText(s, width, d);
    if (float(TextToReal(fixed) * factor) == used) return fixed;
  }
  return ShortestText(s, width);
}

}  // namespace tulvo
