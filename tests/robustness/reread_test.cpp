// A file read again from its start without a second opening gives the same lines as a new opening; the
// byte-order mark is told from the first block read; a log line is appended as one write; the memory
// check reads the system's files anew at every check, also in a child process.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/linesource.h"
#include "fixture.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "reading.h"
#include "toolkit/platform.h"

namespace tulvo::testing {
namespace {

struct TextCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // as a reader gives them
  bool utf8;                       // the file starts with the byte-order mark
};

// Lines of a file that is larger than the readers' first block of 1 MiB.
std::vector<std::string> ManyLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 120000; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

std::vector<TextCase> TextCases() {
  const std::vector<std::string> many = ManyLines();
  return {
      {"a small file", "a\r\nb\nc", {"a", "b", "c"}, false},
      {"an empty file", "", {}, false},
      {"the mark alone", "\xEF\xBB\xBF", {}, true},
      {"two bytes of the mark", "\xEF\xBB", {"\xC3\xAF\xC2\xBB"}, false},
      {"a marked file", "\xEF\xBB\xBFx\r\n\xC3\xA9", {"x", "\xC3\xA9"}, true},
      // Without the mark a byte that is not UTF-8 is Latin-1.
      {"a Latin-1 file", "caf\xE9\r\n", {"caf\xC3\xA9"}, false},
      {"a file larger than a block", Joined(many, "\r\n"), many, false},
      {"a marked file larger than a block", "\xEF\xBB\xBF" + Joined(many, "\n"), many, true},
  };
}

// The two readers of lines, behind one face for the cases below.
struct ObjectFileReader {
  ObjectFile f;
  bool Open(const std::string& path) { return f.OpenReadMarked(path); }
  bool Utf8() const { return f.Utf8(); }
  bool Next(std::string& line) { return f.ReadLine(line); }
  bool Rewind() { return f.Rewind(); }
};
struct LineSourceReader {
  netfile::LineSource s;
  bool Open(const std::string& path) { return s.OpenMarked(path); }
  bool Utf8() const { return s.Utf8(); }
  bool Next(std::string& line) {
    std::string_view v;
    if (!s.Next(v)) return false;
    line.assign(v);
    return true;
  }
  bool Rewind() { return s.Rewind(); }
};

template <class Reader>
std::vector<std::string> AllLines(Reader& r) {
  std::vector<std::string> out;
  std::string line;
  while (r.Next(line)) out.push_back(line);
  return out;
}

template <class Reader>
void ExpectTheLinesAgain(const char* reader) {
  TempDir dir;
  for (const TextCase& c : TextCases()) {
    const std::string path = dir / "f.txt";
    WriteFile(path, c.bytes);
    Reader r;
    ASSERT_TRUE(r.Open(path)) << reader << ", " << c.what;
    EXPECT_EQ(r.Utf8(), c.utf8) << reader << ", " << c.what;
    EXPECT_EQ(AllLines(r), c.lines) << reader << ", " << c.what;
    ASSERT_TRUE(r.Rewind()) << reader << ", " << c.what;
    EXPECT_EQ(AllLines(r), c.lines) << reader << ", " << c.what << ", read again";
    // Again from the start after two lines only.
    ASSERT_TRUE(r.Rewind()) << reader << ", " << c.what;
    std::string line;
    for (int k = 0; k < 2; ++k) r.Next(line);
    ASSERT_TRUE(r.Rewind()) << reader << ", " << c.what;
    EXPECT_EQ(AllLines(r), c.lines) << reader << ", " << c.what << ", read again after two lines";
  }
}

TEST(ReadAgain, AFileReadAgainFromItsStartGivesItsLinesAgain) {
  ExpectTheLinesAgain<ObjectFileReader>("object file");
  ExpectTheLinesAgain<LineSourceReader>("line source");
}

// One object file reads every case, and writes a file between two of them: what an earlier file left in
// its buffer (which it keeps from one file to the next) never shows in a later one.
TEST(ReadAgain, OneObjectFileReadsFileAfterFile) {
  TempDir dir;
  ObjectFile f;
  std::vector<TextCase> cases = TextCases();
  // The small files after the large ones too, and a large line then a short one.
  const std::vector<TextCase> first = cases;
  cases.insert(cases.end(), first.rbegin(), first.rend());
  cases.push_back({"a long line", std::string(70000, 'x') + "\n", {std::string(70000, 'x')}, false});
  cases.push_back({"a short file after it", "y", {"y"}, false});
  int k = 0;
  for (const TextCase& c : cases) {
    const std::string path = dir / ("f" + std::to_string(k++) + ".txt");
    WriteFile(path, c.bytes);
    ASSERT_TRUE(f.OpenReadMarked(path)) << c.what;
    EXPECT_EQ(f.Utf8(), c.utf8) << c.what;
    std::vector<std::string> lines;
    std::string line;
    while (f.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.what;
    ASSERT_TRUE(f.Create(dir / "between.txt", false)) << c.what;
    f.WriteLine("written");
    ASSERT_TRUE(f.Close()) << c.what;
    EXPECT_EQ(ReadFile(dir / "between.txt"), "written\r\n") << c.what;
  }
}

// A read of the file's descriptor: the end is where nothing comes, or where a short read reaches the size
// the file had when it was opened; a file that tells no size (0) is read on after a short read.
TEST(ReadFileBlock, TheEndIsNothingReadOrAShortReadThatReachesTheSize) {
  struct Case {
    const char* what;
    size_t skip;   // bytes read before
    size_t want;
    uint64_t size;
    size_t got;
    bool end;
  };
  // The file holds ten bytes.
  const Case cases[] = {
      {"a short read to the size", 0, 20, 10, 10, true},
      {"a short read of a file without a size", 0, 20, 0, 10, false},
      {"a full read to the size", 0, 10, 10, 10, false},
      {"a full read within the file", 0, 4, 10, 4, false},
      {"a short read before the size (the file shrank)", 0, 20, 12, 10, false},
      {"a short read past the size (the file grew)", 0, 20, 4, 10, true},
      {"a short read of the rest", 6, 20, 10, 4, true},
      {"nothing left", 10, 5, 10, 0, true},
      {"nothing left of a file without a size", 10, 5, 0, 0, true},
  };
  TempDir dir;
  const std::string path = dir / "ten.txt";
  WriteFile(path, "0123456789");
  for (const Case& c : cases) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    ASSERT_EQ(std::fseek(f, long(c.skip), SEEK_SET), 0);
    std::vector<char> to(c.want);
    bool end = !c.end;
    EXPECT_EQ(ReadFileBlock(f, to.data(), c.want, c.skip, c.size, end), c.got) << c.what;
    EXPECT_EQ(end, c.end) << c.what;
    EXPECT_EQ(std::string(to.data(), std::min(c.got, c.want)), std::string("0123456789").substr(c.skip, c.got))
        << c.what;
    std::fclose(f);
  }
}

// A file of the kernel's that tells no size and hands its text out a page at a time (/proc/crypto, some
// 15 KB): both readers give every line, as the standard library's stream does.
TEST(ReadAgain, AFileWithoutASizeIsReadToItsEnd) {
  const std::string path = "/proc/crypto";
  std::ifstream in(path);
  if (!in) GTEST_SKIP() << path << " cannot be read here";
  std::vector<std::string> expected;
  size_t bytes = 0;
  for (std::string line; std::getline(in, line);) {
    expected.push_back(line);
    bytes += line.size() + 1;
  }
  if (bytes <= 4096) GTEST_SKIP() << path << " is not larger than a page here";
  ObjectFileReader o;
  ASSERT_TRUE(o.Open(path));
  EXPECT_EQ(AllLines(o), expected);
  LineSourceReader s;
  ASSERT_TRUE(s.Open(path));
  EXPECT_EQ(AllLines(s), expected);
}

TEST(ReadAgain, WhatCannotBeOpenedIsNotRead) {
  TempDir dir;
  ObjectFile f;
  EXPECT_FALSE(f.OpenReadMarked(dir / "missing.txt"));
  EXPECT_FALSE(f.OpenReadMarked(dir.path()));  // a directory
  EXPECT_FALSE(f.Rewind());
  netfile::LineSource s;
  EXPECT_FALSE(s.OpenMarked(dir / "missing.txt"));
  EXPECT_FALSE(s.Rewind());
}

// A partition file without the "*Vertices" line is read twice: its lines are counted, then read as the
// values. Larger than a block, the second reading starts again from the file.
TEST(ReadAgain, APartitionFileWithoutItsHeaderLargerThanABlockIsReadWhole) {
  ReadingRun run;
  std::string bytes;
  const int n = 200000;
  for (int i = 1; i <= n; ++i) bytes += std::to_string((i % 7 + 1) * 100000) + "\r\n";
  ASSERT_GT(bytes.size(), size_t(1) << 20);
  const std::string path = run.dir / "values.clu";
  WriteFile(path, bytes);
  EXPECT_EQ(run.Read(ReadKind::Partition, path), "");
  const clu1* c = run.p.Partitions.CurrentPartition;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->dimen, n);
  for (int i : {1, 2, 7, 8, 149797, n}) EXPECT_EQ(c->p[size_t(i)], (i % 7 + 1) * 100000) << "vertex " << i;
}

// A name that no attempt can take (one a macro line cannot carry, or one whose scratch name is too long
// for the file system) is refused with the writers' message, again when it is asked for again; another
// name is written as before.
TEST(WriteFile, ANameThatNoAttemptCanTakeIsRefusedWithTheMessage) {
  ReadingRun run;
  const std::string tooLong = run.dir / std::string(250, 'n');
  for (const std::string& name : {run.dir / "quote\"d.clu", tooLong, tooLong}) {
    const size_t shown = run.dialogs.shown.size();
    EXPECT_FALSE(CreateObjectFileForWriting(run.p, name, "Writing"));
    ASSERT_EQ(run.dialogs.shown.size(), shown + 1) << name;
    EXPECT_EQ(run.dialogs.shown.back().text, "It is not possible to write to file " + name);
  }
  EXPECT_TRUE(CreateObjectFileForWriting(run.p, run.dir / "good.clu", "Writing"));
  WriteOutputLine(run.p, "*Vertices 1");
  EXPECT_TRUE(CloseObjectFile(run.p));
  EXPECT_EQ(ReadFile(run.dir / "good.clu"), "*Vertices 1\r\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(run.dir.path())) names.push_back(e.path().filename());
  EXPECT_EQ(std::count(names.begin(), names.end(), "good.clu"), 1);
  for (const std::string& n : names) EXPECT_NE(n[0], '.') << "a scratch file stayed: " << n;
}

TEST(AppendToFile, AppendsToARegularFileOnly) {
  TempDir dir;
  const std::string log = dir / "session.log";
  EXPECT_TRUE(tk::AppendToFile(log, "one\r\n"));
  EXPECT_TRUE(tk::AppendToFile(log, "two\r\n"));
  EXPECT_EQ(ReadFile(log), "one\r\ntwo\r\n");
  EXPECT_FALSE(tk::AppendToFile(dir.path(), "x"));
  // A link in the log's place is not followed: its target stays as it was.
  WriteFile(dir / "target.txt", "kept");
  std::filesystem::create_symlink(dir / "target.txt", dir / "link.log");
  EXPECT_FALSE(tk::AppendToFile(dir / "link.log", "x"));
  EXPECT_EQ(ReadFile(dir / "target.txt"), "kept");
}

// The address space left is told from the process's own status: a child that maps a large block sees
// less of it than its parent saw just before, though the parent read its status first.
TEST(MemoryStatus, AChildReadsItsOwnStatus) {
  const auto parent = tk::ReadMemoryStatus(true);
  ASSERT_TRUE(parent.has_value());
  ASSERT_GT(parent->availableVirtual, uint64_t(8) << 30);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    constexpr size_t kBlock = size_t(4) << 30;
    void* block = mmap(nullptr, kBlock, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    const auto child = tk::ReadMemoryStatus(true);
    const char ok = block != MAP_FAILED && child && child->availableVirtual + kBlock / 2 < parent->availableVirtual;
    ssize_t w = write(fds[1], &ok, 1);
    (void)w;
    _exit(0);
  }
  close(fds[1]);
  char ok = 0;
  EXPECT_EQ(read(fds[0], &ok, 1), 1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(ok) << "the child read its parent's status";
  // And the parent's own reading still works after the fork.
  EXPECT_TRUE(tk::ReadMemoryStatus(true).has_value());
}

}  // namespace
}  // namespace tulvo::testing
