// The files that the fuzz targets write for every input: whatever happened to a file since, the input
// reads the bytes it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "fixture.h"
#include "fuzz_target.h"
#include "toolkit/platform.h"

namespace tulvo::testing {
namespace {

struct Between {
  const char* what;
  std::function<void(const std::string&)> change;  // what befalls the file between two writes
};

TEST(FuzzFiles, AWrittenOverFileHoldsTheBytesWhateverHappenedToItSince) {
  TempDir dir;
  const std::string path = dir / "net.net";
  const Between cases[] = {
      {"a file put in its place, as the writers do",
       [](const std::string& p) {
         std::string scratch;
         std::FILE* f = tk::CreateReplacement(p, scratch);
         ASSERT_NE(f, nullptr);
         std::fputs("*Vertices 9\r\n", f);  // as many bytes
         std::fclose(f);
         ASSERT_TRUE(tk::CommitReplacement(scratch, p));
       }},
      {"bytes appended", [](const std::string& p) { ASSERT_TRUE(tk::AppendToFile(p, "\r\n")); }},
      // At once, as many bytes: the file's size and, at the clock's grain, its time may be as before.
      {"written over in place with as many bytes",
       [](const std::string& p) {
         std::FILE* f = std::fopen(p.c_str(), "r+b");
         ASSERT_NE(f, nullptr);
         std::fputs("*Edges     ", f);
         std::fclose(f);
       }},
      {"removed", [](const std::string& p) { ASSERT_EQ(unlink(p.c_str()), 0); }},
  };
  const std::string bytes = "*Vertices 3\r\n";
  for (const Between& c : cases) {
    SCOPED_TRACE(c.what);
    fuzzing::WriteOver(path, "*Vertices 30 20\r\n*Arcs\r\n");  // longer: the next write cuts the file
    fuzzing::WriteOver(path, bytes);
    EXPECT_EQ(ReadFile(path), bytes);
    c.change(path);
    fuzzing::WriteOver(path, bytes);
    EXPECT_EQ(ReadFile(path), bytes);
  }
  // The same name in another working directory is another file.
  TempDir other;
  const std::string here = std::filesystem::current_path().string();
  for (const TempDir* d : {&dir, &other}) {
    ASSERT_EQ(chdir(d->path().c_str()), 0);
    fuzzing::WriteOver("p.per", bytes);
  }
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "p.per"), bytes);
  EXPECT_EQ(ReadFile(other / "p.per"), bytes);
}

}  // namespace
}  // namespace tulvo::testing
