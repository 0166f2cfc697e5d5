// The lines of the bridges to the statistics programs (WRITER, WRITESPSSNET, WRITESPSSVECPAR), played on
// a run whose Tools menu knows R and SPSS, and then the run's session log played in a fresh run that
// starts from the same files in another directory and knows the same programs: the replay writes the
// same files and starts the same programs with the same arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "keyword_lines.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::InDirectory;
using testing::Lines;
using testing::MacroRun;
using testing::WriteFile;

// Where this run keeps R and SPSS; neither is ever started (the Tools menu's start is a recorder).
const std::string kR = "/opt/stat/bin/R";
const std::string kSpss = "/opt/stat/bin/spss";

struct Bridged : MacroRun {
  // With `read` the run reads the files; else it starts empty, as a replay of a whole session log does.
  explicit Bridged(bool read = true) {
    p.Form1->Settings.RGui = kR;
    p.Form1->Settings.Spss = kSpss;
    p.Form1->Tools.Confirmed = {kR, kSpss};
    p.Form1->Tools.Launch = [this](const tk::ProgramLaunch& l) {
      std::string t = l.program;
      for (const std::string& a : l.args) t += " " + a;
      for (const std::string& e : l.environment) t += " " + e;
      started.push_back(Masked(t));
      return true;
    };
    WriteFile(dir / "n.net", Lines({"*Vertices 4", "1 \"a\"", "2 \"b c\"", "3 \"d\"", "4 \"e\"", "*Arcs", "1 2 1",
                                    "2 3 2.5", "*Edges", "3 4 1", "4 1 -2"}));
    WriteFile(dir / "a.clu", Lines({"*Vertices 4", "1", "2", "1", "3"}));
    WriteFile(dir / "b.clu", Lines({"*Vertices 4", "0", "-1", "0", "2"}));
    WriteFile(dir / "p.per", Lines({"*Vertices 4", "2", "1", "4", "3"}));
    WriteFile(dir / "v.vec", Lines({"*Vertices 4", "1.5", "-2", "0.25", "3"}));
    WriteFile(dir / "w.vec", Lines({"*Vertices 4", "1", "0.5", "2", "1"}));
    WriteFile(dir / "s.cls", Lines({"         1", "         2"}));
    WriteFile(dir / "h.hie", Lines({" +\"Root\" 0 0.000 1 \"\"", "   *         1"}));
    if (!read) return;
    ready = Play(testing::ReadEveryObject(dir.path()), "setup.mcr");
    dialogs.shown.clear();
  }
  std::string Masked(std::string t) const {
    for (size_t at = t.find(dir.path()); at != std::string::npos; at = t.find(dir.path(), at))
      t.replace(at, dir.path().size(), "DIR");
    return t;
  }
  // The files the bridges wrote, with their contents, the directory written as DIR.
  std::string Written() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("Tulvo", 0) == 0) names.insert(name);
    }
    std::string t;
    for (const std::string& name : names) t += "file " + name + "\n" + testing::ReadFile(dir / name) + "\n";
    return Masked(t);
  }
  bool ready = false;
  std::vector<std::string> started;
};

TEST(ReplayWriters, TheStatisticsBridgesWriteTheSameFilesWhenTheirLinesAreReplayed) {
  for (const char* line : {"N 1 WRITER /bin/false", "N 1 WRITESPSSNET 1 /bin/false", "V 1 WRITESPSSVECPAR /bin/false"}) {
    Bridged first;
    ASSERT_TRUE(first.ready) << ::testing::PrintToString(first.Boxes());
    {
      const InDirectory here(first.dir.path());
      ASSERT_TRUE(first.RunLine(line)) << line << ::testing::PrintToString(first.Boxes());
    }
    // The program this run keeps is started, never the one the line names.
    ASSERT_EQ(first.started.size(), 1u) << line;
    EXPECT_TRUE(first.started[0].rfind(kR + " ", 0) == 0 || first.started[0].rfind(kSpss + " ", 0) == 0)
        << first.started[0];
    const std::string written = first.Written();
    ASSERT_NE(written, "") << line;

    Bridged again(false);
    std::string log = testing::ReadFile(first.p.state.LogFile);
    for (size_t at = log.find(first.dir.path()); at != std::string::npos; at = log.find(first.dir.path(), at))
      log.replace(at, first.dir.path().size(), again.dir.path());
    bool ok;
    {
      const InDirectory there(again.dir.path());
      WriteFile(again.dir / "replay.mcr", log);
      ok = again.Play(log, "replay.mcr");
    }
    EXPECT_TRUE(ok) << line << ::testing::PrintToString(again.Boxes());
    EXPECT_EQ(again.Written(), written) << line;
    EXPECT_EQ(again.started, first.started) << line;
  }
}

// The files of the run's directory with their contents (the session logs aside).
std::string Files(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string().rfind("log", 0) != 0)
      names.insert(e.path().filename().string());
  std::string t;
  for (const std::string& name : names) t += "file " + name + "\n" + testing::ReadFile(dir + "/" + name) + "\n";
  return t;
}

// A line that is refused logs no command and leaves every file as it was, so that the session log,
// replayed, gives what the refused line gave: nothing.
TEST(ReplayWriters, ARefusedLineLeavesNothingToReplay) {
  int refused = 0;
  for (const char* written : testing::kEveryKeyword) {
    Bridged r;
    ASSERT_TRUE(r.ready);
    const InDirectory here(r.dir.path());
    const std::string before = Files(r.dir.path());
    const size_t logged = r.LoggedLines().size();
    if (r.RunLine(testing::InDir(written, r.dir.path()))) continue;
    ++refused;
    EXPECT_EQ(Files(r.dir.path()), before) << written;
    const std::vector<std::string> lines = r.LoggedLines();
    for (size_t i = logged; i < lines.size(); ++i)
      EXPECT_TRUE(lines[i].empty() || lines[i].rfind("Msg ", 0) == 0) << written << ": " << lines[i];
  }
  // The objects of the run are odd enough for some lines to be refused.
  EXPECT_GT(refused, 10);
}

}  // namespace
}  // namespace tulvo
