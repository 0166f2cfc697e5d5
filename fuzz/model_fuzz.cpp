// Fuzz target: blockmodel model files (.mdl), read by the 1-mode and the 2-mode reader as the windows'
// "Load MDL File" reads them. What was read, written with its own number of clusters and read again,
// must give the same cells and constraints; a constraint table beyond its size, a cell outside the image
// or a model size outside 2..20 stops the fuzzer.
#include <string>

#include "clustering/blockmodel.h"
#include "fuzz_target.h"

namespace {

void Check(const tulvo::Blockmodel& m, const tulvo::Blockmodel& back, int rows, int columns) {
  using tulvo::fuzzing::Stop;
  if (m.constraintCount() > m.maxConstraints()) Stop("more constraints than the table holds");
  if (back.constraintCount() != m.constraintCount()) Stop("the constraints read back differ in number");
  for (int i = 0; i < m.constraintCount(); ++i) {
    const auto &a = m.constraints[size_t(i)], &b = back.constraints[size_t(i)];
    if (a.kind != b.kind || a.penalty != b.penalty || a.first != b.first || a.second != b.second)
      Stop("a constraint reads back changed");
  }
  const tulvo::BlockTypeSet written = tulvo::BlockTypeSet((1u << (m.lastType + 1)) - 1);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      if ((m.allowedTypes[size_t(i)][size_t(j)] & written) != back.allowedTypes[size_t(i)][size_t(j)] ||
          m.penalties[size_t(i)][size_t(j)] != back.penalties[size_t(i)][size_t(j)])
        Stop("a cell reads back changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  const std::string path = run.dir / "input.mdl";
  tulvo::testing::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  for (bool twoMode : {false, true}) {
    tulvo::Blockmodel m, back;
    if (twoMode) tulvo::InitTwoModeBlockmodel(m);
    else tulvo::InitBlockmodel(m);
    tulvo::ApplyStructuralEquivalence(m);
    back = m;
    const bool read = twoMode ? tulvo::ReadTwoModeModelFile(run.p, m, path) : tulvo::ReadModelFile(run.p, m, path);
    if (!read) tulvo::fuzzing::Stop("a regular file could not be read");
    const int rows = twoMode ? m.rowClusters : m.modelSize, columns = twoMode ? m.columnClusters : m.modelSize;
    if (rows < 2 || rows > 20 || columns < 2 || columns > 20) tulvo::fuzzing::Stop("model size outside 2..20");
    // The text the writer puts into a model file, read as the reader reads a file's text: ASCII lines
    // ended by CR LF, without a byte order mark, so the lines come out of the file as they went in.
    const tulvo::Network* net = run.p.nets.CurrentNetwork;
    tulvo::ReadModelText(run.p, back, tulvo::ModelFileText(m, rows, columns), {}, net != nullptr ? net->dimen2 : 0);
    Check(m, back, rows, columns);
  }
  tulvo::fuzzing::Stop(tulvo::testing::CheckLists(run.p));
  return 0;
}
