// The lines of a network file as the readers take them: an own file is read in large blocks and its lines
// are handed out as views into the block, with no copy and no allocation per line; a network inside a
// project file is read through the program's shared object file, which its reader holds open.
//
// Lines follow the shared object file's rules: they end with LF or CR LF, a byte-order mark at the start
// of the file is skipped, and in a plain file a line that is not valid UTF-8 is taken as Latin-1 text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tulvo {
class ObjectFile;
}

namespace tulvo::netfile {

class LineSource {
 public:
  LineSource() = default;
  ~LineSource() { Close(); }
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // Opens a file of its own; false when it cannot be opened.
  bool Open(const std::string& path, bool utf8);
  // The same, in UTF-8 mode exactly when the file starts with the byte-order mark (HasUtf8Bom).
  bool OpenMarked(const std::string& path);
  // Goes back to the first line of the own file, as opening it again would (without a second opening);
  // false when the file cannot be read again.
  bool Rewind();
  // Reads the lines of the shared object file from where it stands.
  void Attach(ObjectFile& shared, bool utf8);

  // The next line without its line end, valid until the next call; false at the end of the file.
  bool Next(std::string_view& line);
  bool AtEnd();
  void Close();
  bool IsOpen() const { return f_ != nullptr || shared_ != nullptr; }
  bool OwnFile() const { return f_ != nullptr; }

  // For readers that split lines themselves (own files only): the unread bytes from the current
  // position, at least `want` of them when the file has that many, ending just after a line end unless
  // the file ends within them (last := true when they reach the end of the file). False when nothing is
  // left. Valid until the next call of any member.
  bool Window(size_t want, std::string_view& bytes, bool& last);
  // Marks bytes of the window as read: Next then goes on after them.
  void Skip(size_t bytes) { pos_ += bytes; }
  // Gives the block back once the whole file was handed out (a reader that links its lists at the end
  // then holds it no longer); Next and AtEnd then report the end as before.
  void ReleaseAtEnd();
  bool Utf8() const { return utf8_; }
  // A line as Next hands it out: a line that is not valid UTF-8 in a file that is not UTF-8 is taken as
  // Latin-1 and converted into scratch.
  static std::string_view AsText(std::string_view line, bool utf8, std::string& scratch);

  // Bytes of the file handed out so far, and the size of the file (0 when not known).
  uint64_t Consumed() const { return base_ + pos_; }
  uint64_t Size() const { return size_; }

 private:
  bool Fill();
  void FillInParallel();
  size_t FirstBufferSize() const;
  bool StartsWithMark() const;
  std::string_view Finish(const char* first, size_t len);

  std::FILE* f_ = nullptr;
  ObjectFile* shared_ = nullptr;
  bool utf8_ = false, eof_ = false;
  bool positioned_ = false;  // the file is read at explicit offsets (see FillInParallel)
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  uint64_t base_ = 0, size_ = 0;
  std::string scratch_;
};

}  // namespace tulvo::netfile
