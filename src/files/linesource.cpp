#include "files/linesource.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <unistd.h>

#include "model/objfile.h"
#include "toolkit/parallel.h"
#include "toolkit/platform.h"

namespace tulvo::netfile {

namespace {

constexpr size_t kBlockSize = size_t(1) << 20;

// True when no byte of the text is 0x80 or above; eight bytes at a time.
bool IsAscii(const char* p, size_t n) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t w;
    std::memcpy(&w, p + k, 8);
    if (w & 0x8080808080808080ULL) return false;
  }
  for (; k < n; ++k)
    if (static_cast<unsigned char>(p[k]) >= 0x80) return false;
  return true;
}

}  // namespace

bool LineSource::Open(const std::string& path, bool utf8) {
  Close();
  uint64_t size = 0;
  f_ = tk::OpenRegularFile(path, &size);
  if (f_ == nullptr) return false;
  // The file is read in large blocks into the buffer here: the stream needs no buffer of its own.
  std::setvbuf(f_, nullptr, _IONBF, 0);
  size_ = size;
  utf8_ = utf8;
  eof_ = false;
  buf_.resize(FirstBufferSize());
  pos_ = len_ = 0;
  base_ = 0;
  Fill();
  if (StartsWithMark()) pos_ = 3;
  return true;
}

bool LineSource::OpenMarked(const std::string& path) {
  if (!Open(path, false)) return false;
  utf8_ = StartsWithMark();
  return true;
}

// A small file gets a buffer of its own size: reading many small files stays cheap.
size_t LineSource::FirstBufferSize() const { return size_t(std::clamp<uint64_t>(size_ + 1, 4096, kBlockSize)); }

bool LineSource::StartsWithMark() const {
  return base_ == 0 && len_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0;
}

bool LineSource::Rewind() {
  if (f_ == nullptr) return false;
  if (base_ != 0 || positioned_ || buf_.size() != FirstBufferSize()) {
    // The buffer no longer holds the front of the file as an opening reads it: it is read again.
    if (std::fseek(f_, 0, SEEK_SET) != 0) return false;
    buf_.resize(FirstBufferSize());
    pos_ = len_ = 0;
    base_ = 0;
    eof_ = positioned_ = false;
    Fill();
  }
  pos_ = StartsWithMark() ? 3 : 0;
  return true;
}

void LineSource::Attach(ObjectFile& shared, bool utf8) {
  Close();
  shared_ = &shared;
  utf8_ = utf8;
}

void LineSource::Close() {
  if (f_ != nullptr) std::fclose(f_);
  f_ = nullptr;
  shared_ = nullptr;
  buf_.clear();
  buf_.shrink_to_fit();
  pos_ = len_ = 0;
  base_ = size_ = 0;
  eof_ = false;
  positioned_ = false;
}

bool LineSource::Fill() {
  if (eof_ || f_ == nullptr) return false;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    base_ += pos_;
    pos_ = 0;
  }
  if (len_ == buf_.size()) buf_.resize(buf_.size() * 2);  // a line longer than the block
  size_t got = 0;
  if (positioned_) {
    ssize_t r;
    do {
      r = pread(fileno(f_), buf_.data() + len_, buf_.size() - len_, off_t(base_ + len_));
    } while (r < 0 && errno == EINTR);
    got = r > 0 ? size_t(r) : 0;
    if (got == 0) eof_ = true;
  } else {
    got = ReadFileBlock(f_, buf_.data() + len_, buf_.size() - len_, base_ + len_, size_, eof_);
  }
  len_ += got;
  return got > 0;
}

std::string_view LineSource::AsText(std::string_view line, bool utf8, std::string& scratch) {
  if (!utf8 && !IsAscii(line.data(), line.size()) && !IsValidUtf8(line)) {
    scratch = Latin1ToUtf8(line);
    return scratch;
  }
  return line;
}

std::string_view LineSource::Finish(const char* first, size_t len) {
  return AsText(std::string_view(first, len), utf8_, scratch_);
}

// The rest of the buffer from the file, in pieces read at once by several threads (copying from the page
// cache is most of a read's time for a whole file). From here on the file is read only at explicit
// offsets: the next byte not in the buffer is at base_ + len_.
void LineSource::FillInParallel() {
  positioned_ = true;
  const size_t room = buf_.size() - len_;
  const int fd = fileno(f_);
  const uint64_t at = base_ + len_;
  constexpr size_t kPiece = size_t(1) << 20;
  const int threads = int(std::clamp<size_t>(room / kPiece, 1, size_t(std::max(1, tk::ThreadCount()))));
  std::vector<size_t> got(static_cast<size_t>(threads), 0);
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = tk::PartBegin(room, threads, t), hi = tk::PartBegin(room, threads, t + 1);
    size_t done = 0;
    while (lo + done < hi) {
      ssize_t r = pread(fd, buf_.data() + len_ + lo + done, hi - lo - done, off_t(at + lo + done));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      done += size_t(r);
    }
    got[size_t(t)] = done;
  });
  // Only what was read without a gap counts; a short piece is the end of the file.
  for (int t = 0; t < threads; ++t) {
    const size_t want = tk::PartBegin(room, threads, t + 1) - tk::PartBegin(room, threads, t);
    len_ += got[size_t(t)];
    if (got[size_t(t)] < want) {
      eof_ = true;
      break;
    }
  }
}

bool LineSource::Window(size_t want, std::string_view& bytes, bool& last) {
  if (f_ == nullptr) return false;
  want = std::max<size_t>(want, 1);
  for (;;) {
    if (len_ - pos_ < want && !eof_) {
      if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        base_ += pos_;
        pos_ = 0;
      }
      if (buf_.size() < want) buf_.resize(want);
      FillInParallel();
    }
    if (pos_ >= len_) return false;
    const char* start = buf_.data() + pos_;
    size_t have = len_ - pos_;
    if (eof_) {
      bytes = std::string_view(start, have);
      last = true;
      return true;
    }
    const void* nl = memrchr(start, '\n', have);
    if (nl != nullptr) {
      bytes = std::string_view(start, size_t(static_cast<const char*>(nl) - start) + 1);
      last = false;
      return true;
    }
    want = std::max(want, have) * 2;  // one line longer than the window
  }
}

void LineSource::ReleaseAtEnd() {
  if (f_ == nullptr || !eof_ || pos_ < len_) return;
  base_ += pos_;
  pos_ = len_ = 0;
  std::vector<char>(1).swap(buf_);
}

bool LineSource::Next(std::string_view& line) {
  if (shared_ != nullptr) {
    if (!shared_->ReadLine(scratch_)) return false;
    line = scratch_;
    return true;
  }
  if (f_ == nullptr) return false;
  size_t scanned = pos_;
  for (;;) {
    const char* start = buf_.data() + scanned;
    const void* nl = std::memchr(start, '\n', len_ - scanned);
    if (nl != nullptr) {
      size_t end = size_t(static_cast<const char*>(nl) - buf_.data());
      size_t stop = end;
      if (stop > pos_ && buf_[stop - 1] == '\r') --stop;
      size_t first = pos_;
      pos_ = end + 1;
      line = Finish(buf_.data() + first, stop - first);
      return true;
    }
    size_t had = len_ - pos_;
    if (!Fill()) {
      if (pos_ >= len_) return false;
      size_t stop = len_;
      if (buf_[stop - 1] == '\r') --stop;
      size_t first = pos_;
      pos_ = len_;
      line = Finish(buf_.data() + first, stop - first);
      return true;
    }
    scanned = had;  // Fill moved the unfinished line to the front
  }
}

bool LineSource::AtEnd() {
  if (shared_ != nullptr) return shared_->AtEnd();
  if (f_ == nullptr) return true;
  if (pos_ < len_) return false;
  Fill();
  return pos_ >= len_;
}

}  // namespace tulvo::netfile
