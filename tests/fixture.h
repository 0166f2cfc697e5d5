// A fresh run for a test: scripted dialogs, a settable clock, no event loop, and its own empty working
// directory (removed afterwards) with the session log in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mainwindow/application.h"
#include "mainwindow/unit1.h"
#include "model/reportwindow.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace tulvo::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tulvo-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

struct TestRun {
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  TempDir dir;
  Application p{dialogs, clock, events};
  int terminated = -1;

  TestRun() {
    p.state.WorkingDir = dir.path();
    p.state.NetDir = p.state.ExportDir = p.state.MacroDir = p.state.ModelDir = dir.path();
    p.state.LogFile = dir / "log1.log";
    p.Terminate = [this](int code) { terminated = code; };
  }
  std::string Log() const { return ReadFile(p.state.LogFile); }
};

// The session log's lines without the "Msg" lines of report blocks: the commands' own macro lines.
inline std::vector<std::string> CommandLines(const TestRun& t) {
  std::vector<std::string> out;
  std::string log = t.Log();
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    if (line.rfind("Msg ", 0) != 0) out.push_back(line);
    start = end + 2;
  }
  return out;
}

// A scripted answer of the given kind (OK, Cancel, Yes, No ...).
inline tk::Answer Say(tk::Answer::Kind kind) {
  tk::Answer a;
  a.kind = kind;
  return a;
}

}  // namespace tulvo::testing
