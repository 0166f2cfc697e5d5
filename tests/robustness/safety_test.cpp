// Careless and hostile inputs: writes that fail keep the old file, the program's own files are never
// written through a link, readers refuse pipes, nothing from data loops over a range of numbers, and a
// failed allocation ends the command, not the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <sstream>

#include "files/netwrite.h"
#include "macro/macro_testing.h"
#include "model/cluster.h"
#include "model/guard.h"
#include "model/hierarchy.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/report.h"
#include "model/vector.h"
#include "reading.h"
#include "toolkit/headless/headless.h"
#include "toolkit/platform.h"

namespace tulvo::testing {
namespace {

namespace fs = std::filesystem;

// Names in the directory that begin with a full stop: scratch files left behind.
std::vector<std::string> ScratchFiles(const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  return out;
}

// A file-size limit for the scope of one test; SIGXFSZ is ignored as the program ignores it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    tk::IgnoreFileSizeSignal();
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

// A run with one object of every kind, each large enough to pass a small file-size limit when written.
struct WritingRun : MacroRun {
  WritingRun() {
    Network& net = AddNetwork(3000);
    AddLine(net, 1, 2, 1, 1, 1.0, false);
    AddPartition(std::vector<int>(3000, 7));
    kazclu& perm = p.Partitions.CurrentPermutation;
    NewPartition(p, p.Partitions.PermutationList, perm, 3000, false);
    for (int i = 1; i <= 3000; ++i) perm->p[size_t(i)] = i;
    kazvec& v = p.Vectors.CurrentVector;
    NewVector(p, p.Vectors.VectorList, v, 3000);
    for (int i = 1; i <= 3000; ++i) v->p[size_t(i)] = 0.5 * i;
    MakeCompleteCluster(p, 3000);
  }
  clu1& AddPartition(const std::vector<int>& classes) {
    kazclu& cur = p.Partitions.CurrentPartition;
    NewPartition(p, p.Partitions.PartitionList, cur, int(classes.size()), true);
    for (size_t v = 0; v < classes.size(); ++v) cur->p[v + 1] = classes[v];
    return *cur;
  }
  // Runs one macro line (object numbers as the objects have them) under a file-size limit.
  bool RunLimited(const std::string& line, rlim_t limit) {
    FileSizeLimit l(limit);
    return RunLine(line);
  }
};

struct WriteCase {
  const char* what;
  const char* file;
  const char* line;  // with %s for the file's path
};

class FailedWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FailedWrites, KeepTheOldFileLeaveNoPartialFileAndFailTheLine) {
  const WriteCase& c = GetParam();
  WritingRun run;
  const std::string path = run.dir / c.file;
  WriteFile(path, "old contents\r\n");
  chmod(path.c_str(), 0640);
  char line[512];
  std::snprintf(line, sizeof line, c.line, path.c_str());
  // The objects take more than 4 kB in every format; the log and the old file stay below.
  EXPECT_FALSE(run.RunLimited(line, 4096));
  EXPECT_EQ(ReadFile(path), "old contents\r\n");
  EXPECT_TRUE(ScratchFiles(run.dir).empty());
  EXPECT_NE(std::find(run.Boxes().begin(), run.Boxes().end(), "Warning: It is not possible to write to file " + path),
            run.Boxes().end());

  // Without the limit the same line replaces the file whole, keeping its permissions.
  EXPECT_TRUE(run.RunLimited(line, RLIM_INFINITY));
  EXPECT_GT(ReadFile(path).size(), 4096u);
  EXPECT_TRUE(ScratchFiles(run.dir).empty());
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FailedWrites,
    ::testing::Values(WriteCase{"network", "a.net", "N 1 WN \"%s\" 0 (3000)"},
                      WriteCase{"matrix", "a.mat", "N 1 WN \"%s\" 4 (3000)"},
                      WriteCase{"partition", "a.clu", "C 1 WC \"%s\" (3000)"},
                      WriteCase{"permutation", "a.per", "P 1 WP \"%s\" (3000)"},
                      WriteCase{"vector", "a.vec", "V 1 WV \"%s\" 0 (3000)"},
                      WriteCase{"cluster", "a.cls", "S 1 WS \"%s\" (3000)"},
                      WriteCase{"project", "a.tuv", "N 9999 WRTUV \"%s\""}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.what); });

TEST(FailedWrites, AScratchFileIsDroppedWhenTheWriteIsAbandoned) {
  TempDir dir;
  const std::string path = dir / "a.clu";
  WriteFile(path, "old\r\n");
  {
    ObjectFile f;
    ASSERT_TRUE(f.Create(path, false));
    f.WriteLine("half");
  }  // abandoned: never closed
  EXPECT_EQ(ReadFile(path), "old\r\n");
  EXPECT_TRUE(ScratchFiles(dir).empty());
}

TEST(FailedWrites, TwoWritersOfOneFileLeaveOneOfTheTwoWhole) {
  TempDir dir;
  const std::string path = dir / "a.net";
  const std::string one(200000, '1'), two(300000, '2');
  ObjectFile a, b;
  ASSERT_TRUE(a.Create(path, false));
  ASSERT_TRUE(b.Create(path, false));
  a.Write(one);
  b.Write(two);
  EXPECT_TRUE(b.Close());
  EXPECT_TRUE(a.Close());
  EXPECT_EQ(ReadFile(path), one);
  EXPECT_TRUE(ScratchFiles(dir).empty());
}

TEST(WriterNames, ANameThatWouldBreakAMacroLineIsRefused) {
  for (const char* bad : {"a\"b.clu", "a\nb.clu", "a\rb.clu"}) {
    MacroRun run;
    clu1& part = run.AddPartition({1, 2, 3});
    const std::string name = run.dir / bad;
    EXPECT_FALSE(WritePartitionFile(run.p, part, name, true, true)) << bad;
    EXPECT_FALSE(fs::exists(name)) << bad;
    EXPECT_TRUE(ScratchFiles(run.dir).empty()) << bad;
    EXPECT_TRUE(run.LoggedLines().empty()) << bad;
  }
}

TEST(WriteNetwork, AnUnknownFormatCodeWritesNothingAndFailsTheLine) {
  for (const char* code : {"11", "42", "254", "1000"}) {
    MacroRun run;
    run.AddNetwork(3);
    EXPECT_FALSE(run.RunLine("N 1 WN \"x.net\" " + std::string(code) + " (3)")) << code;
    EXPECT_FALSE(fs::exists(run.dir / "x.net")) << code;
    ASSERT_FALSE(run.Boxes().empty()) << code;
    EXPECT_EQ(run.Boxes().front(), "Warning: I do not understand that format!") << code;
  }
}

TEST(OwnFiles, AReportFileLinkIsReplacedNotFollowed) {
  TestRun run;
  const std::string victim = run.dir / "victim.txt";
  WriteFile(victim, "precious\r\n");
  ASSERT_EQ(symlink(victim.c_str(), (run.dir / "rep1.rep").c_str()), 0);
  CreateReportFile(run.p);
  EXPECT_EQ(ReadFile(victim), "precious\r\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.dir / "rep1.rep")));
}

TEST(OwnFiles, ASessionLogTakesTheFirstNameNothingHolds) {
  TestRun run;
  const std::string victim = run.dir / "victim.txt";
  WriteFile(victim, "precious\r\n");
  fs::create_directory(run.dir / "log1.log");
  ASSERT_EQ(symlink(victim.c_str(), (run.dir / "log2.log").c_str()), 0);
  ASSERT_EQ(symlink((run.dir / "nowhere").c_str(), (run.dir / "log3.log").c_str()), 0);
  OpenNewSessionLog(run.p);
  EXPECT_EQ(run.p.state.LogFile, run.dir / "log4.log");
  EXPECT_EQ(ReadFile(victim), "precious\r\n");
  EXPECT_FALSE(fs::exists(run.dir / "nowhere"));
  EXPECT_EQ(ReadFile(run.dir / "log4.log").substr(0, 11), "NETBEGIN 1\r");

  // A second run in the same directory at the same time gets a log of its own.
  TestRun other;
  other.p.state.WorkingDir = run.dir.path();
  OpenNewSessionLog(other.p);
  EXPECT_EQ(other.p.state.LogFile, run.dir / "log5.log");
}

TEST(OwnFiles, TheSessionLogIsNotAppendedThroughALink) {
  TestRun run;
  const std::string victim = run.dir / "victim.txt";
  WriteFile(victim, "precious\r\n");
  fs::remove(run.p.state.LogFile);
  ASSERT_EQ(symlink(victim.c_str(), run.p.state.LogFile.c_str()), 0);
  AppendToLog(run.p, "N 1 RDN \"a.net\" (3)");
  EXPECT_EQ(ReadFile(victim), "precious\r\n");
}

class Pipes : public ::testing::TestWithParam<ReadKind> {};

// A named pipe with no writer: opening it for reading the usual way would wait for ever.
TEST_P(Pipes, AreRefusedWithTheReadersMessage) {
  ReadingRun run;
  const std::string path = run.dir / "pipe.dat";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const ListState before = Lists(run.p);
  EXPECT_EQ(run.Read(GetParam(), path), "");
  EXPECT_TRUE(Lists(run.p) == before);
  EXPECT_FALSE(run.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Readers, Pipes,
                         ::testing::Values(ReadKind::Network, ReadKind::Partition, ReadKind::Permutation,
                                           ReadKind::Vector, ReadKind::Cluster, ReadKind::Hierarchy,
                                           ReadKind::Project, ReadKind::VertexLabels));

TEST(Pipes, AMacroFileThatIsAPipeIsRefused) {
  MacroRun run;
  const std::string path = run.dir / "m.mcr";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(RunMacroFile(run.p, path, FileRunState(run.p), ""));
  ASSERT_FALSE(run.Boxes().empty());
  EXPECT_EQ(run.Boxes().front(), "Warning: Cannot open macro file!");
}

TEST(MacroFiles, CarriageReturnsAloneEndLines) {
  MacroRun run;
  WriteFile(run.dir / "a.net", "*Vertices 2\r\n*Arcs\r\n1 2\r\n");
  const std::string read = "N 1 RDN \"" + run.dir / "a.net" + "\" (2)";
  EXPECT_TRUE(run.Play(read + "\r" + read + "\r" + read + "\r\n" + read));
  EXPECT_EQ(run.p.nets.NextNetworkNumber, 5);
  size_t logged = 0;
  for (const auto& l : run.LoggedLines()) logged += l.find(" RDN ") != std::string::npos;
  EXPECT_EQ(logged, 4u);
}

TEST(MacroFiles, ALineThatNeverEndsIsRefusedOnceItOutgrowsTheMemory) {
  MacroRun run;
  run.p.state.MemoryBudget = 1 << 20;
  EXPECT_FALSE(run.Play("Msg " + std::string(3 << 20, 'x')));
  EXPECT_EQ(run.Boxes(), (Strings{"Warning: " + kNotEnoughMemory, kAbnormal}));
}

TEST(CommandBoundary, AFailedAllocationDisposesWhatTheCommandMadeAndGivesTheNumbersBack) {
  MacroRun run;
  clu1& kept = run.AddPartition({1, 2});
  Network& net = run.AddNetwork(2);
  bool ok = RunGuarded(run.p, [&] {
    run.AddPartition({3, 4});
    run.AddNetwork(5);
    NewVector(run.p, run.p.Vectors.VectorList, run.p.Vectors.CurrentVector, 4);
    throw std::bad_alloc();
    return true;
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(run.Boxes(), (Strings{"Warning: " + kNotEnoughMemory}));
  EXPECT_EQ(run.p.Partitions.PartitionList, &kept);
  EXPECT_EQ(kept.nasl, nullptr);
  EXPECT_EQ(run.p.Partitions.CurrentPartition, &kept);
  EXPECT_EQ(run.p.Partitions.NextPartitionNumber, 2);
  EXPECT_EQ(run.p.nets.NetworkList, &net);
  EXPECT_EQ(net.nasl, nullptr);
  EXPECT_EQ(run.p.nets.NextNetworkNumber, 2);
  EXPECT_EQ(run.p.Vectors.VectorList, nullptr);
  EXPECT_EQ(run.p.Vectors.NextVectorNumber, 1);
  // The next object gets the number the failed command had taken.
  EXPECT_EQ(run.AddPartition({5}).oznaka_tabele, 2);
}

#if defined(__SANITIZE_ADDRESS__)
#define TULVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TULVO_UNDER_ASAN 1
#endif
#endif

TEST(MemoryRoom, AnAddressSpaceLimitCountsAsLittleMemory) {
#ifdef TULVO_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves the address space itself; the Release build runs this test";
#else
  TestRun run;
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  rlimit limited = old;
  auto vm = [] {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0ull;
  }();
  limited.rlim_cur = vm + (64ull << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
  const bool small = FitsInMemory(run.p, 32ull << 20);
  const bool large = FitsInMemory(run.p, 1ull << 30);
  setrlimit(RLIMIT_AS, &old);
  EXPECT_TRUE(small);
  EXPECT_FALSE(large);
#endif
}

TEST(StandardError, ControlCharactersFromDataBecomeBlanks) {
  std::ostringstream out;
  tk::StderrDialogs d(out);
  d.Warning("Cannot open file a\x1b[2Jb\nc.net");
  d.Warning("two lines\r\njoined");
  EXPECT_EQ(out.str(), "Warning: Cannot open file a [2Jb c.net\nWarning: two lines joined\n");
}

struct CountingEvents : tk::EventPump {
  int count = 0;
  void ProcessPending() override { ++count; }
};

TEST(ReportLines, PendingEventsGoThroughNowAndThenNotAfterEveryLine) {
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  CountingEvents events;
  TempDir dir;
  Application p{dialogs, clock, events};
  p.state.WorkingDir = dir.path();
  ReportLine(p, "first");
  EXPECT_EQ(events.count, 1);  // a single line is shown at once
  for (int i = 0; i < 20000; ++i) ReportLine(p, "% comment");
  EXPECT_LT(events.count, 10000);
}

TEST(VectorFiles, RowsThatNoSelectedVectorHasAreRefused) {
  MacroRun run;
  NewVector(run.p, run.p.Vectors.VectorList, run.p.Vectors.CurrentVector, 3);
  MakeEmptyCluster(run.p);
  EXPECT_FALSE(WriteVectorFile(run.p, *run.p.Vectors.CurrentVector, run.dir / "a.vec", 5, true));
  EXPECT_FALSE(fs::exists(run.dir / "a.vec"));
  EXPECT_EQ(run.Boxes(), (Strings{"Warning: No vector of the current cluster has 5 values!"}));
}

// Relation numbers are data: the writers go over the relations there are, not over the range between them.
TEST(Relations, TheLargestRelationNumberIsWrittenWithoutLoopingOverTheRange) {
  MacroRun run;
  Network& net = run.AddNetwork(2);
  AddLine(net, 1, 2, 1, 1, 1.0, false);
  AddLine(net, 2, 1, 1, 2147483647, 1.0, false);
  net.mulnet = "*1* \"a\" *2147483647* \"top\"";
  ASSERT_TRUE(WriteNetworkFile(run.p, net, run.dir / "m.mat", 4, true));
  const std::string mat = ReadFile(run.dir / "m.mat");
  EXPECT_NE(mat.find("*Matrix :1 \"a\""), std::string::npos) << mat;
  EXPECT_NE(mat.find("*Matrix :2147483647 \"top\""), std::string::npos) << mat;
  size_t matrices = 0;
  for (size_t at = mat.find("*Matrix"); at != std::string::npos; at = mat.find("*Matrix", at + 1)) ++matrices;
  EXPECT_EQ(matrices, 2u);

  ASSERT_TRUE(WriteNetworkFile(run.p, net, run.dir / "g.xml", 9, true));
  const std::string xml = ReadFile(run.dir / "g.xml");
  EXPECT_NE(xml.find("2147483647 - top"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<data key=\"b2\">2147483647</data>"), std::string::npos) << xml;

  ASSERT_TRUE(WriteNetworkFile(run.p, net, run.dir / "d.dat", 7, true));
  const std::string dl = ReadFile(run.dir / "d.dat");
  EXPECT_NE(dl.find("N=2 NM=2\r\n"), std::string::npos) << dl;
}

// A relation above 999999999 alone once made the matrices start from 999999999.
TEST(Relations, MatricesStartFromTheSmallestRelationPresent) {
  MacroRun run;
  Network& net = run.AddNetwork(2);
  AddLine(net, 1, 2, 1, 2000000000, 1.0, false);
  ASSERT_TRUE(WriteNetworkFile(run.p, net, run.dir / "m.mat", 4, true));
  const std::string mat = ReadFile(run.dir / "m.mat");
  EXPECT_NE(mat.find("*Matrix :2000000000"), std::string::npos) << mat;
  EXPECT_EQ(mat.find("*Matrix :999999999"), std::string::npos) << mat;
}

TEST(DlHeaders, RowsAndColumnsBeyondTheIntegerRangeGiveNoNetwork) {
  ReadingRun run;
  const std::string path = run.dir / "a.dat";
  WriteFile(path, "DL\r\nNR=2147483647 NC=2\r\nDATA:\r\n0 1\r\n");
  EXPECT_EQ(run.Read(ReadKind::Network, path), "");
  EXPECT_EQ(run.p.nets.NetworkList, nullptr);
  EXPECT_FALSE(run.dialogs.shown.empty());
}

}  // namespace
}  // namespace tulvo::testing
