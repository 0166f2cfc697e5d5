// The scenario runner: every folder of tests/scenarios that holds a macro.mcr is one scenario, played
// in-process with the headless backend in a fresh working directory after the program's start-up.
//
// A scenario folder holds:
//   macro.mcr        the macro; copied into the working directory (as tulvo.log in mode startup)
//   input/           files copied into the working directory before the start
//   setup.mcr        optional: played first with Repeat Session, to have objects in memory; a fresh
//                    session log is opened after it, so that only the macro's lines are compared
//   scenario.txt     optional lines:
//                      mode repeat|play|startup   File > Repeat Session (default), Macro > Play, or
//                                                 the start-up log
//                      answer ok|cancel|yes|no    scripted answers in order (play and repeat first get
//                      answer text <typed text>   the answer macro.mcr for their open dialog)
//                      answer file <file name>
//                      absent <file name>         a file that must not exist afterwards
//                      exit <code>                the run must end the program with this code
//   expected/        files that must exist afterwards with this content ("\n" stands for the
//                    program's line end CR LF)
//   expected.log     the lines of the session log after its header
//   expected.boxes   optional: every box shown, one a line, "Kind: text" (the text of a file
//                    dialog is its filter)
//   expected.report  optional: lines that the report window must show, in this order
// In everything compared the working directory's path reads "<dir>" and times "h:mm:ss".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "fixture.h"
#include "macro/player.h"
#include "macro/runner.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "model/objfile.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using tk::Answer;

struct Scenario {
  std::string name;
  fs::path folder;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::vector<Scenario> FindScenarios() {
  std::vector<Scenario> out;
  for (const auto& e : fs::directory_iterator(TULVO_TEST_DATA))
    if (e.is_directory() && fs::exists(e.path() / "macro.mcr")) out.push_back({e.path().filename().string(), e.path()});
  std::sort(out.begin(), out.end(), [](const Scenario& a, const Scenario& b) { return a.name < b.name; });
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size())) s.replace(i, from.size(), to);
  return s;
}

// Runs in the working directory and goes back to the old one at the end.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingDirectory() { fs::current_path(old_); }
 private:
  fs::path old_;
};

class ScenarioTest : public ::testing::TestWithParam<Scenario> {
 protected:
  std::string Mask(std::string s) const {
    for (const std::string& d : dirs_) s = Replace(s, d, "<dir>");
    static const std::regex time(R"(\b\d{1,2}:\d{2}:\d{2}\b)");
    return std::regex_replace(s, time, "h:mm:ss");
  }
  std::vector<std::string> Mask(std::vector<std::string> lines) const {
    for (std::string& l : lines) l = Mask(l);
    return lines;
  }
  std::vector<std::string> dirs_;
};

TEST_P(ScenarioTest, Replays) {
  const Scenario& sc = GetParam();
  TempDir work;
  for (const fs::path& src : {sc.folder / "input"})
    if (fs::exists(src)) fs::copy(src, work.path(), fs::copy_options::recursive);

  std::string mode = "repeat";
  std::vector<Answer> answers;
  std::vector<std::string> absent;
  int exitCode = -1;
  for (const std::string& line : SplitLines(ReadFile((sc.folder / "scenario.txt").string()))) {
    std::istringstream in(line);
    std::string key, what;
    in >> key;
    std::getline(in >> std::ws, what);
    if (key == "mode") mode = what;
    if (key == "absent") absent.push_back(what);
    if (key == "exit") exitCode = std::stoi(what);
    if (key != "answer") continue;
    std::string kind = what.substr(0, what.find(' '));
    std::string text = what.size() > kind.size() ? what.substr(kind.size() + 1) : "";
    if (kind == "ok") answers.push_back({Answer::Ok});
    else if (kind == "cancel") answers.push_back({Answer::Cancel});
    else if (kind == "yes") answers.push_back({Answer::Yes});
    else if (kind == "no") answers.push_back({Answer::No});
    else if (kind == "text") answers.push_back(Answer::Typed(text));
    else if (kind == "file") answers.push_back(Answer::File(text));
    else FAIL() << "unknown answer " << what;
  }
  ASSERT_TRUE(mode == "repeat" || mode == "play" || mode == "startup") << mode;
  fs::copy_file(sc.folder / "macro.mcr", work / (mode == "startup" ? "tulvo.log" : "macro.mcr"));
  if (fs::exists(sc.folder / "setup.mcr")) fs::copy_file(sc.folder / "setup.mcr", work / "setup.mcr");

  WorkingDirectory cd(work.path());
  dirs_ = {fs::current_path().string(), work.path()};
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  int terminated = -1;
  p.Terminate = [&](int code) { terminated = code; };
  CreateWindows(p);

  if (fs::exists("setup.mcr")) {
    ASSERT_TRUE(RunMacroFile(p, "setup.mcr", FileRunState(p), ""));
    RefreshObjectCombos(p, p.Form1->Selectors());
    OpenNewSessionLog(p);
    dialogs.shown.clear();
  }
  if (mode != "startup") dialogs.Expect(Answer::File("macro.mcr"));
  for (const Answer& a : answers) dialogs.Expect(a);
  p.Form1->Show();
  if (mode == "play") p.Form1->Run1.Click();
  if (mode == "repeat") p.Form1->Repeat1.Click();
  EXPECT_TRUE(dialogs.script.empty()) << "answers left over";
  EXPECT_EQ(terminated, exitCode);

  if (fs::exists(sc.folder / "expected"))
    for (const auto& e : fs::directory_iterator(sc.folder / "expected")) {
      const std::string name = e.path().filename().string();
      ASSERT_TRUE(fs::exists(name)) << name;
      EXPECT_EQ(Mask(ReadFile(name)), Replace(ReadFile(e.path().string()), "\n", "\r\n")) << name;
    }
  for (const std::string& name : absent) EXPECT_FALSE(fs::exists(name)) << name;

  std::vector<std::string> logged;
  LoadLines(p.state.LogFile, logged);
  auto body = std::find(logged.begin(), logged.end(), std::string());
  logged.erase(logged.begin(), body == logged.end() ? body : body + 1);
  EXPECT_EQ(Mask(logged), SplitLines(ReadFile((sc.folder / "expected.log").string()))) << "session log";

  std::vector<std::string> boxes;
  for (const tk::ShownBox& b : dialogs.shown) boxes.push_back(b.kind + ": " + b.text);
  if (fs::exists(sc.folder / "expected.boxes")) {
    EXPECT_EQ(Mask(boxes), SplitLines(ReadFile((sc.folder / "expected.boxes").string()))) << "boxes";
  }

  if (fs::exists(sc.folder / "expected.report")) {
    std::vector<std::string> report = Mask(p.Form4->Memo1.Lines());
    auto at = report.begin();
    for (const std::string& want : SplitLines(ReadFile((sc.folder / "expected.report").string()))) {
      at = std::find(at, report.end(), want);
      EXPECT_NE(at, report.end()) << "report line missing or out of order: " << want;
      if (at == report.end()) break;
      ++at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, ScenarioTest, ::testing::ValuesIn(FindScenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace tulvo
