#include "model/objfile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/core.h"
#include "model/report.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {
constexpr size_t kBufferSize = 1 << 20;
// A buffer up to this size stays with the file object when it is closed: the next small file it reads
// or writes takes no memory anew.
constexpr size_t kKeptBuffer = 64 << 10;
}  // namespace

size_t ReadFileBlock(std::FILE* f, char* to, size_t want, uint64_t at, uint64_t size, bool& end) {
  const int fd = fileno(f);
  ssize_t r;
  do {
    r = read(fd, to, want);
  } while (r < 0 && errno == EINTR);
  const size_t got = r > 0 ? size_t(r) : 0;
  // A short read that reaches the size the file had when it was opened is its end: the read that would
  // find nothing more is left out. A file that tells no size (those of /proc) is read until nothing comes.
  end = got == 0 || (got < want && size > 0 && at + got >= size);
  return got;
}

bool ObjectFile::OpenRead(const std::string& path, bool utf8) {
  Abandon();
  uint64_t size = kBufferSize;
  f_ = tk::OpenRegularFile(path, &size);
  if (f_ == nullptr) return false;
  // The file is read in large blocks into the buffer here: the stream needs no buffer of its own.
  std::setvbuf(f_, nullptr, _IONBF, 0);
  size_ = size;
  writing_ = false;
  utf8_ = utf8;
  failed_ = eof_ = false;
  // A small file gets a buffer of its own size: reading many small files stays cheap.
  firstBuffer_ = size_t(std::clamp<uint64_t>(size + 1, 4096, kBufferSize));
  buf_.resize(firstBuffer_);
  pos_ = len_ = 0;
  dropped_ = 0;
  Fill();
  if (StartsWithMark()) pos_ = 3;
  return true;
}

bool ObjectFile::OpenReadMarked(const std::string& path) {
  if (!OpenRead(path, false)) return false;
  utf8_ = StartsWithMark();
  return true;
}

bool ObjectFile::StartsWithMark() const {
  return dropped_ == 0 && len_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0;
}

bool ObjectFile::Rewind() {
  if (f_ == nullptr || writing_) return false;
  if (dropped_ != 0) {
    // The front of the file left the buffer: it is read again, as a new opening of the file reads it.
    if (std::fseek(f_, 0, SEEK_SET) != 0) return false;
    buf_.resize(firstBuffer_);
    pos_ = len_ = 0;
    dropped_ = 0;
    failed_ = eof_ = false;
    Fill();
  }
  pos_ = StartsWithMark() ? 3 : 0;
  return true;
}

bool ObjectFile::Fill() {
  if (eof_ || f_ == nullptr) return false;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    dropped_ += pos_;
    pos_ = 0;
  }
  if (len_ == buf_.size()) {
    // A line that does not end: refused once it is longer than the run may hold.
    const uint64_t grown = uint64_t(buf_.size()) * 2;
    const auto tooLong = [&] {
      if (grown > lineLimit_) return true;
      const uint64_t room = lineRoom_ ? lineRoom_() : 0;
      return room != 0 && grown > room;
    };
    if (tooLong()) {
      tooLong_ = true;
      eof_ = true;
      return false;
    }
    buf_.resize(buf_.size() * 2);
  }
  const size_t n = ReadFileBlock(f_, buf_.data() + len_, buf_.size() - len_, dropped_ + len_, size_, eof_);
  len_ += n;
  return n > 0;
}

bool ObjectFile::AtEnd() {
  if (f_ == nullptr || writing_) return true;
  if (pos_ < len_) return false;
  Fill();
  return pos_ >= len_;
}

bool ObjectFile::ReadLine(std::string& line) {
  line.clear();
  if (f_ == nullptr || writing_ || tooLong_) return false;
  size_t scanned = pos_;
  for (;;) {
    const char* start = buf_.data() + scanned;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - scanned));
    if (crEnds_) {
      const char* cr = static_cast<const char*>(std::memchr(start, '\r', (nl ? nl : buf_.data() + len_) - start));
      if (cr != nullptr && cr + 1 == buf_.data() + len_ && !eof_) {
        // A carriage return at the end of what is read: the next byte decides whether a line feed follows.
        scanned = size_t(cr - buf_.data()) - pos_;
        if (Fill()) continue;
        if (tooLong_) return false;
        cr = buf_.data() + pos_ + scanned;
      }
      if (cr != nullptr && (nl == nullptr || cr + 1 < nl)) {
        size_t end = size_t(cr - buf_.data());
        line.assign(buf_.data() + pos_, end - pos_);
        pos_ = end + 1;
        break;
      }
    }
    if (nl != nullptr) {
      size_t end = size_t(nl - buf_.data());
      size_t stop = end;
      if (stop > pos_ && buf_[stop - 1] == '\r') --stop;
      line.assign(buf_.data() + pos_, stop - pos_);
      pos_ = end + 1;
      break;
    }
    scanned = len_ - pos_;  // relative to pos_, which Fill moves to 0
    if (!Fill()) {
      if (tooLong_ || pos_ >= len_) return false;
      size_t stop = len_;
      if (buf_[stop - 1] == '\r') --stop;
      line.assign(buf_.data() + pos_, stop - pos_);
      pos_ = len_;
      break;
    }
  }
  if (!utf8_ && !IsValidUtf8(line)) line = Latin1ToUtf8(line);
  return true;
}

void ObjectFile::StartWriting(std::FILE* f, bool utf8) {
  f_ = f;
  writing_ = true;
  utf8_ = utf8;
  failed_ = false;
  buf_.clear();  // grows up to kBufferSize as text comes: appending one line stays cheap
  // The text reaches the stream in large blocks from the buffer here: it needs no buffer of its own.
  std::setvbuf(f_, nullptr, _IONBF, 0);
  if (utf8) Write("\xEF\xBB\xBF");
}

bool ObjectFile::Create(const std::string& path, bool utf8) {
  Abandon();
  // A name that no attempt can take is refused at once when it is asked for again (the writers try up
  // to 1000 times): the same name gives the same refusal.
  if (path == refused_) return false;
  // A name that a macro line could not carry is refused by every writer alike.
  if (!WritableFileName(path)) {
    refused_ = path;
    return false;
  }
  std::string scratch;
  int error = 0;
  std::FILE* f = tk::CreateReplacement(path, scratch, &error);
  if (f == nullptr) {
    if (error == ENAMETOOLONG) refused_ = path;  // the scratch name is too long for the file system
    return false;
  }
  target_ = path;
  scratch_ = scratch;
  StartWriting(f, utf8);
  return true;
}

bool ObjectFile::CreateNew(const std::string& path) {
  Abandon();
  std::FILE* f = tk::CreateExclusive(path);
  if (f == nullptr) return false;
  StartWriting(f, false);
  return true;
}

bool ObjectFile::OpenAppend(const std::string& path) {
  Abandon();
  std::FILE* f = tk::OpenAppendNoFollow(path);
  if (f == nullptr) return false;
  StartWriting(f, false);
  return true;
}

void ObjectFile::Write(std::string_view text) {
  if (f_ == nullptr || !writing_) return;
  if (buf_.size() + text.size() > kBufferSize) Flush();
  if (text.size() >= kBufferSize / 4) {  // a large block goes to the file as it is, not through the buffer
    Flush();
    if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) failed_ = true;
    return;
  }
  buf_.insert(buf_.end(), text.begin(), text.end());
}

void ObjectFile::Flush() {
  if (f_ == nullptr || !writing_ || buf_.empty()) return;
  if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) failed_ = true;
  buf_.clear();
}

bool ObjectFile::Close() {
  if (f_ == nullptr) return true;
  if (writing_) Flush();
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  bool ok = !failed_;
  if (!scratch_.empty()) {
    if (ok) ok = tk::CommitReplacement(scratch_, target_);
    else unlink(scratch_.c_str());
    scratch_.clear();
    target_.clear();
  }
  writing_ = false;
  buf_.clear();
  if (buf_.capacity() > kKeptBuffer) buf_.shrink_to_fit();
  pos_ = len_ = 0;
  size_ = 0;
  return ok;
}

void ObjectFile::Abandon() {
  if (f_ != nullptr && !scratch_.empty()) {
    std::fclose(f_);
    f_ = nullptr;
    unlink(scratch_.c_str());
    scratch_.clear();
    target_.clear();
  }
  Close();
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    // Plain ASCII, the most of nearly every line, eight bytes at a time.
    for (uint64_t word; n - i >= 8; i += 8) {
      std::memcpy(&word, s.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
    }
    if (i == n) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return false;
    if (i + size_t(extra) >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += size_t(extra) + 1;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool HasUtf8Bom(const std::string& fileName) {
  std::FILE* f = tk::OpenRegularFile(fileName);
  if (f == nullptr) return false;
  std::setvbuf(f, nullptr, _IONBF, 0);
  unsigned char b[3] = {0, 0, 0};
  size_t n = std::fread(b, 1, 3, f);
  std::fclose(f);
  return n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

bool SaveLinesUtf8(const std::string& fileName, const std::vector<std::string>& lines) {
  ObjectFile f;
  if (!f.Create(fileName, true)) return false;
  for (const auto& l : lines) f.WriteLine(l);
  return f.Close();
}

bool LoadLines(const std::string& fileName, std::vector<std::string>& lines) {
  ObjectFile f;
  if (!f.OpenReadMarked(fileName)) return false;
  std::string line;
  while (f.ReadLine(line)) lines.push_back(line);
  return true;
}

bool OpenObjectFileForReading(Core& p, const std::string& name) {
  p.DataFile.Close();
  if (!p.DataFile.OpenReadMarked(name)) {
    bool ok = true;
    FailWithMessage(p, "Cannot open file " + name, ok);
    return false;
  }
  p.FileIsUtf8 = p.DataFile.Utf8();
  p.InputLine.clear();
  return true;
}

bool ReadInputLine(Core& p) { return p.DataFile.ReadLine(p.InputLine); }

bool EchoCommentLine(Core& p) {
  if (p.InputLine.empty() || p.InputLine[0] != '%') return false;
  std::string_view rest = std::string_view(p.InputLine).substr(1);
  // Up to 200 characters, not cutting a UTF-8 sequence.
  size_t bytes = 0, chars = 0;
  while (bytes < rest.size() && chars < 200) {
    unsigned char c = static_cast<unsigned char>(rest[bytes]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    bytes = std::min(rest.size(), bytes + len);
    ++chars;
  }
  ReportLine(p, "  " + InLabel(p, rest.substr(0, bytes)));
  return true;
}

std::string InLabel(const Core& p, std::string_view s) {
  return p.FileIsUtf8 ? std::string(s) : UnescapeLabel(s);
}

bool CreateObjectFileForWriting(Core& p, const std::string& name, const std::string& reportTitle) {
  p.DataFile.Close();
  p.FileIsUtf8 = p.Form9->SaveUnicode.Checked();
  // The old file stays as it is until the new one is complete (see ObjectFile::Create).
  bool created = false;
  for (int attempt = 0; attempt < 1000 && !created; ++attempt) created = p.DataFile.Create(name, p.FileIsUtf8);
  if (!created) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + name, ok);
    return false;
  }
  BeginReport(p, reportTitle);
  return true;
}

void WriteOutputLine(Core& p, std::string_view text) { p.DataFile.WriteLine(text); }
void WriteOutputText(Core& p, std::string_view text) { p.DataFile.Write(text); }

std::string OutLabel(const Core& p, std::string_view s) {
  if (!p.FileIsUtf8) return EscapeLabel(s);
  // A UTF-8 file has no references: a line break inside a label is written as a blank, so that it cannot
  // split the line.
  std::string out(s);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

std::string ProjectHeadName(const Core& p, const std::string& title) { return OutLabel(p, TitleNamePart(title)); }

bool CloseObjectFile(Core& p) { return p.DataFile.Close(); }

bool WritableFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("\"\r\n") == std::string::npos;
}

namespace {

bool IsVerticesLine(const std::string& line) {
  static const char kWord[] = "*VERTICES";
  if (line.size() < 9) return false;
  for (size_t i = 0; i < 9; ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != kWord[i]) return false;
  }
  return true;
}

// The header step; n is 0 when the read is to stop without a message.
}  // namespace

bool ReadVerticesHeader(Core& p, const std::string& fileName, bool ownFile, int& n) {
  n = 0;
  if (ownFile && !OpenObjectFileForReading(p, fileName)) return false;
  p.InputLine.clear();
  int counted = 0;
  bool header = false;
  while (ReadInputLine(p)) {
    if (!p.InputLine.empty()) ++counted;
    if (EchoCommentLine(p)) continue;
    if (IsVerticesLine(p.InputLine)) {
      int pos = 10;
      n = TextToInt(ScanRangeToken(p.InputLine, pos));
      header = true;
      break;
    }
  }
  if (!header) {
    // No header: every line is a data line; read them again from the start.
    n = counted;
    if (ownFile && n > 0 && !p.DataFile.Rewind()) {
      p.DataFile.Close();
      p.DataFile.OpenRead(fileName, p.FileIsUtf8);
    }
  }
  if (n <= 0) {
    if (ownFile) p.DataFile.Close();
    return false;
  }
  return true;
}

std::string WithExtension(const std::string& name, const std::string& ext) {
  if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
  return name + ext;
}

}  // namespace tulvo
