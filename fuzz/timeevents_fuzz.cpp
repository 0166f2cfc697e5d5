// Fuzz target: time-events files, read as File > Time Events Network > Read reads them. A file read is
// written again and must read back to a network of the same size.
#include "files/timeevents.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tulvo;
  fuzzing::InputRun input;
  fuzzing::ReadingRun& run = input.run;
  const std::string path = run.dir / "input.tim";
  testing::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  const testing::ListState before = testing::Lists(run.p);
  const bool ok = ReadTimeEventsFile(run.p, path);
  if (run.terminated >= 0) fuzzing::Stop("the read ended the program");
  fuzzing::Stop(testing::CheckLists(run.p));
  if (!ok) {
    if (!(testing::Lists(run.p) == before)) fuzzing::Stop("a failed read changed the lists");
    return 0;
  }
  const Network* net = run.p.nets.CurrentNetwork;
  fuzzing::Stop(testing::CheckNetwork(*net));
  const int n = net->dimen;
  if (!WriteTimeEventsFile(run.p, run.dir / "back.tim")) return 0;
  if (!ReadTimeEventsFile(run.p, run.dir / "back.tim")) fuzzing::Stop("the written file was not read back");
  if (run.p.nets.CurrentNetwork->dimen != n) fuzzing::Stop("the written file reads back with another size");
  return 0;
}
