// Every fixture file cut at every byte position and read through its kind's entry: the read gives the
// object or shows the reader's messages, never a crash, an end of the program or a half-read object in
// its list. Fixtures: the test data of the readers, the scenarios' input and expected files and the seed
// inputs of the fuzz targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "reading.h"

namespace tulvo::testing {
namespace {

namespace fs = std::filesystem;

struct Fixture {
  std::string path;
  ReadKind kind;
  int gedcomMode = -1;  // 0 Ore graph, 1 P-graph, 2 bipartite P-graph; -1 not GEDCOM
  std::string id;       // test name
};

const std::string kRoot = std::string(TULVO_TEST_DATA) + "/../..";

std::optional<ReadKind> KindOfExtension(const std::string& ext) {
  static const std::map<std::string, ReadKind> kinds = {
      {".net", ReadKind::Network},       {".mat", ReadKind::Network},   {".clu", ReadKind::Partition},
      {".per", ReadKind::Permutation},   {".vec", ReadKind::Vector},    {".cls", ReadKind::Cluster},
      {".hie", ReadKind::Hierarchy},     {".tuv", ReadKind::Project}};
  auto it = kinds.find(ext);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

std::vector<Fixture> AllFixtures() {
  std::vector<Fixture> out;
  std::set<std::string> contents;  // a seed input copied from a fixture is read once
  auto add = [&](const fs::path& file, ReadKind kind, int gedcomMode = -1) {
    std::string bytes = ReadFile(file.string());
    if (!contents.insert(std::to_string(int(kind)) + ":" + std::to_string(gedcomMode) + ":" + bytes).second) return;
    std::string id = fs::relative(file, kRoot).string();
    if (gedcomMode >= 0) id += "_mode" + std::to_string(gedcomMode);
    if (kind == ReadKind::VertexLabels) id += "_as_labels";
    for (char& c : id)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    out.push_back({file.string(), kind, gedcomMode, id});
  };
  auto files = [](const fs::path& dir) {
    std::vector<fs::path> list;
    if (fs::is_directory(dir))
      for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) list.push_back(e.path());
    std::sort(list.begin(), list.end());
    return list;
  };
  // The readers' test data: every file there is a network file of some format.
  for (const fs::path& f : files(kRoot + "/tests/files/data")) {
    const std::string format = f.parent_path().filename().string();
    if (format == "gedcom") {
      for (int mode = 0; mode < 3; ++mode) add(f, ReadKind::Network, mode);
    } else {
      add(f, ReadKind::Network);
      if (format == "vertexlabels") add(f, ReadKind::VertexLabels);
    }
  }
  for (const fs::path& f : files(kRoot + "/tests/scenarios"))
    if (auto kind = KindOfExtension(f.extension().string())) add(f, *kind);
  const std::map<std::string, ReadKind> seeds = {
      {"network", ReadKind::Network},     {"vega", ReadKind::Network},         {"molecule", ReadKind::Network},
      {"mdlmol", ReadKind::Network},      {"ucinetdl", ReadKind::Network},     {"partition", ReadKind::Partition},
      {"permutation", ReadKind::Permutation}, {"vector", ReadKind::Vector},    {"cluster", ReadKind::Cluster},
      {"hierarchy", ReadKind::Hierarchy}, {"project", ReadKind::Project},      {"vertexlabels", ReadKind::VertexLabels}};
  for (const auto& [dir, kind] : seeds)
    for (const fs::path& f : files(kRoot + "/fuzz/corpus/" + dir)) add(f, kind);
  return out;
}

bool ShowedMessage(const tk::ScriptedDialogs& dialogs, size_t from) {
  for (size_t i = from; i < dialogs.shown.size(); ++i)
    if (dialogs.shown[i].kind == "Warning" || dialogs.shown[i].kind == "Information") return true;
  return false;
}

// The object readers read an empty file, or one whose header gives 0 values, as no object and show no
// message: the prefix holds no line but comments, or its "*Vertices" line gives no positive number.
bool DeclaresNoValues(const std::string& text) {
  size_t start = 0;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '%') continue;
    std::string head = line.substr(0, 9);
    for (char& c : head) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (head != "*VERTICES") return false;
    size_t i = 9;
    while (i < line.size() && line[i] == ' ') ++i;
    long long n = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && n < 1000000; ++i)
      n = n * 10 + (line[i] - '0');
    return n <= 0;
  }
  return true;
}

class Truncation : public ::testing::TestWithParam<Fixture> {};

TEST_P(Truncation, EveryPrefixGivesTheObjectOrTheReadersMessages) {
  const Fixture& fx = GetParam();
  const std::string bytes = ReadFile(fx.path);
  ASSERT_FALSE(bytes.empty()) << fx.path;
  ReadingRun run;
  if (fx.gedcomMode >= 0) {
    run.p.state.GedcomAsPgraph = fx.gedcomMode != 0;
    run.p.state.GedcomBipartitePgraph = fx.gedcomMode == 2;
  }
  // The cut file keeps the fixture's name: the extension can matter to the recognition of the format.
  const std::string name = run.dir / fs::path(fx.path).filename().string();
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    run.DisposeAll();
    if (fx.kind == ReadKind::VertexLabels) {
      ASSERT_EQ(run.ReadBaseNetwork(), "");
    }
    WriteFile(name, bytes.substr(0, cut));
    const ListState before = Lists(run.p);
    const size_t shown = run.dialogs.shown.size();
    Fault f = run.Read(fx.kind, name);
    ASSERT_EQ(f, "") << "cut at byte " << cut << " of " << fx.path;
    // An object or a message: a read that silently gives nothing leaves the analyst guessing. A project
    // file that holds no object is read as empty, and labels change a network already in the list.
    const bool objectKind = fx.kind != ReadKind::Network && fx.kind != ReadKind::Project &&
                            fx.kind != ReadKind::VertexLabels;
    if (fx.kind != ReadKind::Project && fx.kind != ReadKind::VertexLabels && Lists(run.p) == before &&
        !(objectKind && DeclaresNoValues(bytes.substr(0, cut)))) {
      ASSERT_TRUE(ShowedMessage(run.dialogs, shown)) << "nothing read and no message, cut at byte " << cut
                                                     << " of " << fx.path;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Truncation, ::testing::ValuesIn(AllFixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return info.param.id; });

}  // namespace
}  // namespace tulvo::testing
