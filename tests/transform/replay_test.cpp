// Transforms run from their menu items in one session; the session log, played in a fresh run in another
// directory, writes the same network files byte for byte.
#include <filesystem>

#include "files/netread.h"
#include "files/netwrite.h"
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

namespace fs = std::filesystem;
using testing::MacroRun;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using tk::Answer;

// The current directory belongs to the whole process, so the destructor puts the old one back,
// also when a failed ASSERT leaves the test early. File names in the session can then stay
// relative, and one log fits both directories.
class ReplayInDirectory {
 public:
  explicit ReplayInDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~ReplayInDirectory() { fs::current_path(old_); }
 private:
  fs::path old_;
};

// The network holds parallel arcs 1->2, opposite arcs, a loop, a labelled line and edges, so the
// removals and conversions below find something to work on.
const std::string kInput =
    "*Vertices 5\r\n"
    " 1 \"a\" 0.1 0.2 0.5\r\n 2 \"b\" 0.3 0.4 0.5\r\n 3 \"c\" 0.5 0.6 0.5\r\n 4 \"d\" 0.7 0.8 0.5\r\n"
    " 5 \"e\" 0.9 0.1 0.5\r\n"
    "*Arcs\r\n1 2 1\r\n1 2 4\r\n2 1 3\r\n2 3 2 l \"x\"\r\n3 3 5\r\n4 5 1.5\r\n5 4 2.5\r\n"
    "*Edges\r\n1 4 2\r\n3 5 6\r\n";

TEST(TransformReplay, MenuCommandsReplayToTheSameNetworkFiles) {
  TempDir first, second;
  WriteFile(first / "in.net", kInput);
  WriteFile(second / "in.net", kInput);
  std::string log;
  int networks = 0;
  {
    ReplayInDirectory cd(first.path());
    MacroRun r;
    MainWindow& w = *r.p.Form1;
    uint8_t format = 0;
    int rows = 0;
    ASSERT_TRUE(ReadNetworkFile(r.p, "in.net", format, rows, true));
    // Answers are queued before the click. One left over means the item asked fewer questions than
    // expected; the script is then cleared so that it cannot answer the next item.
    auto click = [&](tk::MenuItem& item, std::initializer_list<Answer> answers) {
      for (const Answer& a : answers) r.dialogs.Expect(a);
      item.Click();
      EXPECT_TRUE(r.dialogs.script.empty()) << item.Caption();
      r.dialogs.script.clear();
    };
    // The order matters, because a command works on the network the earlier ones left current.
    click(w.N1Mode2, {Answer{Answer::Yes}});
    click(w.SumValues1, {Answer{Answer::No}});
    click(w.Multiplyby2, {Answer::Typed("2")});
    click(w.SumValues2, {Answer{Answer::Yes}});
    click(w.Loops1, {Answer{Answer::Yes}});
    click(w.EdgesArcs1, {Answer{Answer::No}});
    click(w.lowerthan1, {Answer::Typed("3"), Answer{Answer::No}});
    click(w.Asc1, {Answer{Answer::Yes}});
    click(w.Ascending1, {Answer::Typed("1"), Answer{Answer::Yes}});
    click(w.CopyEnlarge1, {Answer::Typed("2")});
    click(w.StandardVertexLabels1, {Answer{Answer::Yes}});
    click(w.PutLineValuestoLabels1, {});
    click(w.Input18, {});
    click(w.Power2, {Answer::Typed("0.5")});
    click(w.Sum3, {});
    click(w.Upper1, {Answer{Answer::No}});
    click(w.MaxValue2, {});
    click(w.Desc1, {Answer{Answer::No}});
    for (Network* n = r.p.nets.NetworkList; n; n = n->nasl) {
      WriteNetworkFile(r.p, *n, "out" + IntToText(n->oznaka_tabele) + ".net", 0, true);
      ++networks;
    }
    // The log is read after the files are written, since the second run has no writing code of its
    // own and depends on the logged write commands.
    log = ReadFile(r.p.state.LogFile);
    for (const auto& b : r.dialogs.shown) EXPECT_NE(b.kind, "Warning") << b.text;
  }
  EXPECT_GE(networks, 12);
  // A click that did nothing would still give equal files, so the keywords prove that the commands
  // ran. The blanks around them keep SIMPLS from matching SIMPLSINGLE.
  for (const char* kw : {" TRAN ", " SIMPLS ", " MULLINVAL ", " BATOESUM ", " DLOOPS ", " ETOA ", " REMLINL ",
                         " SORTLINEASC ", " REMLINVALVERT ", " NCOPY ", " DEFAULTLAB ", " VALTOLAB ", " ADDSIBL1 ",
                         " POWERLINVAL ", " NORSUMLINVAL ", " REMUPPER ", " BATOAMAX ", " SORTLINEDESC "})
    EXPECT_NE(log.find(kw), std::string::npos) << kw;
  WriteFile(second / "session.log", log);
  {
    ReplayInDirectory cd(second.path());
    MacroRun r;
    ASSERT_TRUE(RunMacroFile(r.p, second / "session.log", FileRunState(r.p), ""));
  }
  // Files are named by network number, so counting from 1 works as long as no number was skipped,
  // as happens when an unneeded copy is discarded.
  for (int k = 1; k <= networks; ++k) {
    const std::string name = "out" + IntToText(k) + ".net";
    ASSERT_TRUE(fs::exists(second / name)) << name;
    EXPECT_EQ(ReadFile(second / name), ReadFile(first / name)) << name;
  }
}

}  // namespace
}  // namespace tulvo
