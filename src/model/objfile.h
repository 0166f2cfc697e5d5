// Object files: the one file through which objects are read and written, and the conventions every
// object reader and writer follows (byte-order mark, look-ahead line, comments, 1000 attempts to create).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tulvo {

class Core;

// A buffered text file, read line by line or written. Lines are written with CR LF; reading accepts
// CR LF and LF. A UTF-8 byte-order mark at the start is skipped on reading; in plain mode a line that
// is not valid UTF-8 is taken as Latin-1 text.
class ObjectFile {
 public:
  ObjectFile() = default;
  ~ObjectFile() { Abandon(); }
  ObjectFile(const ObjectFile&) = delete;
  ObjectFile& operator=(const ObjectFile&) = delete;

  // Opens a regular file (not a pipe or a device); false otherwise.
  bool OpenRead(const std::string& path, bool utf8);
  // The same, in UTF-8 mode exactly when the file starts with the byte-order mark (HasUtf8Bom).
  bool OpenReadMarked(const std::string& path);
  // Goes back to the first line of a file being read, as opening it again would (without a second
  // opening); false when the file cannot be read again.
  bool Rewind();
  // The next line without its line end; false at the end of the file (or when a line outgrew the memory
  // the run may use: LineTooLong then tells).
  bool ReadLine(std::string& line);
  // Takes a carriage return alone as a line end too (CR LF stays one line end): macro files written
  // with the old Mac line ends.
  void AcceptCarriageReturnLineEnds() { crEnds_ = true; }
  // Refuses a line longer than this many bytes (checked as the buffer grows).
  void LimitLineLength(uint64_t bytes) { lineLimit_ = bytes; }
  // The same for the bytes that `room` tells (0: no limit), asked only when a line outgrows the buffer.
  void LimitLineLengthToRoom(std::function<uint64_t()> room) { lineRoom_ = std::move(room); }
  bool LineTooLong() const { return tooLong_; }
  bool AtEnd();

  // Starts a file that replaces `path` whole (writing the byte-order mark when utf8): the text goes to a
  // scratch file beside it, which Close renames over the old file once everything was written. A write
  // that fails or is abandoned leaves the old file as it was and no partial file. False when the scratch
  // file cannot be made, or when the name holds a double quote or a line break (WritableFileName).
  bool Create(const std::string& path, bool utf8);
  // Creates a new empty file where nothing of that name exists yet (no file, directory or link); written
  // in place. False when the name is taken.
  bool CreateNew(const std::string& path);
  // Opens a regular file for appending (made when missing); a link in its place is not followed.
  bool OpenAppend(const std::string& path);
  void Write(std::string_view text);
  void WriteLine(std::string_view text) { Write(text); Write("\r\n"); }

  // Flushes and closes (a replacing file then takes the old one's place); false when a write failed.
  bool Close();
  // Drops a file being written: a replacing file is removed and the old one stays.
  void Abandon();
  bool IsOpen() const { return f_ != nullptr; }
  bool Utf8() const { return utf8_; }

 private:
  bool Fill();
  bool StartsWithMark() const;
  void Flush();
  void StartWriting(std::FILE* f, bool utf8);
  std::FILE* f_ = nullptr;
  std::string target_, scratch_;  // a replacing file: the name it takes and its scratch name
  bool writing_ = false, utf8_ = false, failed_ = false, eof_ = false;
  bool crEnds_ = false, tooLong_ = false;
  uint64_t lineLimit_ = UINT64_MAX;
  std::function<uint64_t()> lineRoom_;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  uint64_t size_ = 0;       // the size of the file being read when it was opened
  std::string refused_;     // a name that no attempt to create can take
  uint64_t dropped_ = 0;    // bytes read and dropped from the front of the buffer
  size_t firstBuffer_ = 0;  // the buffer's size when the file was opened
};

// One read(2) of up to `want` bytes of the unbuffered stream into `to`, from the file's offset `at`;
// `size` is the file's size when it was opened (0: not known). The bytes read; `end` tells that the
// file ended with them (nothing read, or a short read that reached the size).
size_t ReadFileBlock(std::FILE* f, char* to, size_t want, uint64_t at, uint64_t size, bool& end);

bool IsValidUtf8(std::string_view s);
std::string Latin1ToUtf8(std::string_view s);

// True when the file starts with the bytes EF BB BF.
bool HasUtf8Bom(const std::string& fileName);

// Writes a whole file of lines as UTF-8 with a byte-order mark, through a temporary file in the same
// directory that replaces the old one; false (old file kept) when it cannot be written.
bool SaveLinesUtf8(const std::string& fileName, const std::vector<std::string>& lines);
// Reads a whole text file (either encoding); false when it cannot be opened.
bool LoadLines(const std::string& fileName, std::vector<std::string>& lines);

// The reader's side of the shared object file. Opens `name` (the caller has added its extension):
// on failure reports "Cannot open file " and the name through FailWithMessage and returns false.
// Sets FileIsUtf8 from the mark and clears InputLine.
bool OpenObjectFileForReading(Core& p, const std::string& name);
// Reads the next line into InputLine; false at the end of the file (InputLine is then empty).
bool ReadInputLine(Core& p);
// A "%" line in InputLine is a comment: two blanks and up to 200 of its characters go to the report.
bool EchoCommentLine(Core& p);
// A label or name read from the file: references undone in plain mode.
std::string InLabel(const Core& p, std::string_view s);

// The writer's side: up to 1000 attempts to create the file, then "It is not possible to write to file "
// and the name (false, nothing written); else the report block with `reportTitle` is opened and the file
// is open for WriteOutputLine. FileIsUtf8 follows the option "Save Files as Unicode UTF8 with BOM?".
bool CreateObjectFileForWriting(Core& p, const std::string& name, const std::string& reportTitle);
void WriteOutputLine(Core& p, std::string_view text);
void WriteOutputText(Core& p, std::string_view text);
// A label or name to be written: escaped in plain mode.
std::string OutLabel(const Core& p, std::string_view s);
// The name of an object's head line in a project file: the title without number and size, escaped in
// plain mode and as it stands in UTF-8 mode, so that the reader gets the name back either way.
std::string ProjectHeadName(const Core& p, const std::string& title);
// Closes the shared file; false when writing it failed (the old file is then kept).
bool CloseObjectFile(Core& p);
// A name the writers accept: one that a macro line can carry (no double quote, no line break).
bool WritableFileName(const std::string& name);

// The header of a partition, permutation or vector file: comments echoed, then "*Vertices n". A file
// without the header holds values only: n is then the number of its non-empty lines and the file is read
// again from its start. False (n 0) when the read is to stop.
bool ReadVerticesHeader(Core& p, const std::string& fileName, bool ownFile, int& n);

// Adds ext (".clu") unless the fourth-last character of the name is a full stop.
std::string WithExtension(const std::string& name, const std::string& ext);

}  // namespace tulvo
