// Fuzz target: macro files played from Macro > Play, one line after the other through the macro runner,
// in a scratch working directory that holds one small file of each kind; every prompt is answered
// Cancel (after 50 boxes the run stands for one without a display). A "/" of the input becomes "_", so that a line can name files only inside that directory, and
// an OBJECTS line is cut to 11 characters, so that its count has two digits at most: a macro that asks
// for a billion repetitions is long work it asked for, not a hang.
#include <algorithm>

#include "fuzz_target.h"

namespace {

const char* const kFiles[][2] = {
    {"net.net", "*Vertices 3\r\n 1 \"a\" 0.1 0.2 0.5\r\n 2 \"b\" 0.3 0.4 0.5\r\n 3 \"c\"\r\n*Arcs\r\n 1 2 1\r\n"
                "*Edges\r\n 2 3 2.5\r\n"},
    {"part.clu", "*Vertices 3\r\n1\r\n2\r\n1\r\n"},
    {"perm.per", "*Vertices 3\r\n3\r\n1\r\n2\r\n"},
    {"vec.vec", "*Vertices 3\r\n0.5\r\n-2\r\n1.25\r\n"},
    {"clus.cls", "*Vertices 3\r\n3\r\n1\r\n"},
    {"hier.hie", " +\"Root\" 0 0.000 3 \"\"\r\n   +\"a\" 0 1.000 2 \"\"\r\n     *         1\r\n"
                 "     *         2\r\n   *         3\r\n"},
};

// The macro with its OBJECTS counts kept small.
std::string BoundMacro(std::string macro) {
  std::string out;
  size_t start = 0;
  while (start <= macro.size()) {
    size_t end = macro.find('\n', start);
    if (end == std::string::npos) end = macro.size();
    std::string line = macro.substr(start, end - start);
    tulvo::fuzzing::BoundRepetitions(line);
    out += line;
    if (end < macro.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every input writes them before the macro reads anything: they stay from one input to the next.
  static const bool kept = [] {
    std::vector<std::string> names;
    for (const auto& f : kFiles) names.push_back(f[0]);
    tulvo::fuzzing::KeepWrittenFiles(std::move(names));
    return true;
  }();
  (void)kept;
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  // The run works in its directory: the names as they stand.
  for (const auto& f : kFiles) tulvo::fuzzing::WriteOver(f[0], f[1]);
  std::string macro(reinterpret_cast<const char*>(data), size);
  std::replace(macro.begin(), macro.end(), '/', '_');
  macro = BoundMacro(macro);
  tulvo::fuzzing::PlayMacro(run, macro);
  return 0;
}
