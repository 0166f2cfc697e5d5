// The reals of logged lines read back as the values the commands used.
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/logline.h"
#include "model/text.h"

namespace tulvo {
namespace {

TEST(LogReal, KeepsTheUsualDigitsWhenTheyAreExactAndWritesMoreWhenTheValueHasMore) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  // The longer texts are what Python's repr gives for the same doubles.
  const Case cases[] = {
      {1.5, 0, 3, "1.500"},          {0.1, 0, 3, "0.100"},         {-2.5, 0, 3, "-2.500"},
      {0, 0, 4, "0.0000"},           {-0.0, 0, 4, "0.0000"},       {7, 0, 0, "7"},
      {0.5, 6, 3, " 0.500"},         {0.33334, 6, 3, "0.33334"},   {0.5001, 5, 2, "0.5001"},
      {1.000123, 0, 4, "1.000123"},  {0.00001, 0, 4, "0.00001"},   {-0.12345, 0, 3, "-0.12345"},
      {0.11112 + 0.11112, 0, 4, "0.22224"}, {123456789.123456789, 0, 4, "123456789.12345679"},
      {1e-300, 0, 3, "1e-300"},      {-1e300, 0, 3, "-1e+300"},    {1e-7, 0, 3, "0.0000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogReal(c.value, c.width, c.decimals), c.text) << c.value;
}

// A brute-force check over values of every magnitude and sign: the text always reads back exactly,
// and it is the usual fixed-point text whenever that one does.
TEST(LogReal, EveryTextReadsBackAsTheValue) {
  uint64_t state = 12345;
  for (int k = 0; k < 20000; ++k) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double mantissa = double(state >> 11) / double(1ULL << 53);
    const int exponent = int((state >> 3) % 64) - 32;
    double value = std::ldexp(mantissa, exponent) * ((state & 1) ? -1 : 1);
    if (k % 3 == 0) value = std::round(value * 1000) / 1000;  // values with few decimals
    const int decimals = int(k % 6);
    const std::string text = LogReal(value, 0, decimals);
    EXPECT_EQ(TextToReal(text), value) << text;
    if (TextToReal(RealToText(value, 0, decimals)) == value) EXPECT_EQ(text, RealToText(value, 0, decimals));
  }
}

TEST(LogReal, SingleValuesReadBackAsTheSameFloat) {
  EXPECT_EQ(LogSingle(0.1f, 0, 3), "0.100");
  EXPECT_EQ(LogSingle(0.5f, 0, 5), "0.50000");
  EXPECT_EQ(LogSingle(0.33333f, 0, 3), "0.33333");
  EXPECT_EQ(LogSingle(-1.25e-20f, 0, 3), "-1.25e-20");
  for (float f : {0.777777f, 1.0f / 3, 123.456f, 3e38f, -7e-10f}) {
    float back = 0;
    ASSERT_TRUE(TryTextToSingle(LogSingle(f, 0, 3), back)) << f;
    EXPECT_EQ(back, f);
  }
}

// A size that the replay multiplies by its factor: the usual digits when they give the same float, the
// fewest more when not.
TEST(LogReal, ScaledSizesGiveTheSameFloatAgain) {
  EXPECT_EQ(LogScaledSingle(float(1.0 * 0.15), 0.15, 0, 3), "1.000");
  EXPECT_EQ(LogScaledSingle(float(2.5 * 0.04), 0.04, 0, 3), "2.500");
  EXPECT_EQ(LogScaledSingle(float(1.23456 * 0.15), 0.15, 0, 3), "1.23456");
  for (double s : {0.33333, 0.777777, 12.3456789, 1e-30, 5e20})
    for (double factor : {0.15, 0.04}) {
      const float used = float(s * factor);
      EXPECT_EQ(float(TextToReal(LogScaledSingle(used, factor, 0, 3)) * factor), used) << s;
    }
}

// The descriptors this process has open.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

std::optional<std::string> FileBytes(const std::string& path) {
  if (access(path.c_str(), F_OK) != 0) return std::nullopt;
  return testing::ReadFile(path);
}

// Three lines with something done to the files before the second and the third: with the log kept open,
// every file holds after every line what it holds when each line opens the file by its name.
TEST(KeptSessionLog, EveryLineReachesTheFileTheNameGivesThen) {
  struct Case {
    const char* what;
    // Done before the second line and before the third, in the run's directory.
    std::function<void(testing::TestRun&)> change;
    // The files after the three lines, "log1.log" and "other.log" (nullopt: no such file).
    std::optional<std::string> log, other;
  };
  auto in = [](testing::TestRun& t, const char* name) { return t.dir / name; };
  int round = 0;  // which change: 0 before the second line, 1 before the third
  const Case cases[] = {
      {"nothing", [](testing::TestRun&) {}, "A\r\nB\r\nC\r\n", std::nullopt},
      {"removed each time", [&](testing::TestRun& t) { std::remove(in(t, "log1.log").c_str()); }, "C\r\n",
       std::nullopt},
      {"renamed, then nothing",
       [&](testing::TestRun& t) {
         if (round == 0) std::rename(in(t, "log1.log").c_str(), in(t, "other.log").c_str());
       },
       "B\r\nC\r\n", "A\r\n"},
      {"emptied in place",
       [&](testing::TestRun& t) {
         if (round == 1) testing::WriteFile(in(t, "log1.log"), "");
       },
       "C\r\n", std::nullopt},
      {"replaced by another file",
       [&](testing::TestRun& t) {
         if (round != 0) return;
         testing::WriteFile(in(t, "other.log"), "x\r\n");
         std::rename(in(t, "other.log").c_str(), in(t, "log1.log").c_str());
       },
       "x\r\nB\r\nC\r\n", std::nullopt},
      {"replaced by a link, then the link removed",
       [&](testing::TestRun& t) {
         std::remove(in(t, "log1.log").c_str());
         if (round == 0) {
           testing::WriteFile(in(t, "other.log"), "");
           (void)symlink(in(t, "other.log").c_str(), in(t, "log1.log").c_str());
         }
       },
       "C\r\n", ""},
      {"the run logs to another file, then back",
       [&](testing::TestRun& t) { t.p.state.LogFile = in(t, round == 0 ? "other.log" : "log1.log"); },
       "A\r\nC\r\n", "B\r\n"},
  };
  for (const Case& c : cases) {
    for (const bool kept : {false, true}) {
      testing::TestRun t;
      const int before = OpenDescriptors();
      {
        std::optional<KeptSessionLog> keep;
        if (kept) keep.emplace(t.p);
        AppendToLog(t.p, "A");
        EXPECT_EQ(FileBytes(t.p.state.LogFile), "A\r\n") << c.what;
        round = 0;
        c.change(t);
        AppendToLog(t.p, "B");
        round = 1;
        c.change(t);
        AppendToLog(t.p, "C");
      }
      EXPECT_EQ(FileBytes(t.dir / "log1.log"), c.log) << c.what << (kept ? ", kept" : "");
      EXPECT_EQ(FileBytes(t.dir / "other.log"), c.other) << c.what << (kept ? ", kept" : "");
      EXPECT_EQ(OpenDescriptors(), before) << c.what << (kept ? ", kept" : "");
    }
  }
}

TEST(KeptSessionLog, IsOneDescriptorForTheRunThatMadeItAndClosesWhenTheFirstGoes) {
  testing::TestRun t, other;
  const int before = OpenDescriptors();
  {
    KeptSessionLog outer(t.p);
    {
      KeptSessionLog inner(t.p);
      AppendToLog(t.p, "1");
      AppendToLog(other.p, "a");  // another run writes its own log by its name
      EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    AppendToLog(t.p, "2");
    EXPECT_EQ(OpenDescriptors(), before + 1);  // the inner one left it open
  }
  EXPECT_EQ(OpenDescriptors(), before);
  AppendToLog(t.p, "3");
  EXPECT_EQ(testing::ReadFile(t.p.state.LogFile), "1\r\n2\r\n3\r\n");
  EXPECT_EQ(testing::ReadFile(other.p.state.LogFile), "a\r\n");
}

TEST(KeptSessionLog, WritesControlCharactersAsBlanksAsEveryLineIs) {
  testing::TestRun t;
  KeptSessionLog keep(t.p);
  AppendToLog(t.p, std::string("a\tb\r\nc\x7f", 7));
  EXPECT_EQ(testing::ReadFile(t.p.state.LogFile), "a b  c \r\n");
}

}  // namespace
}  // namespace tulvo
