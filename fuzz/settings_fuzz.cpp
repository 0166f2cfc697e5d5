// Fuzz target: settings files, read by every window's reader as Options > Ini File > Load does, then
// written and read again, twice. Any fault of the lists afterwards, a window size below 0, a colour map
// entry outside the colour table, or a file that changes once what was read has settled (the second and
// the third writes differ; the first may still differ, as a quoted value token is written verbatim and
// then read as its first word) stops the fuzzer.
#include <string>

#include "drawing/draw.h"
#include "fuzz_target.h"
#include "mainwindow/settings.h"

namespace {

void Check(tulvo::Program& p) {
  tulvo::fuzzing::Stop(tulvo::testing::CheckLists(p));
  if (p.Form1->Width() < 0 || p.Form1->Height() < 0) tulvo::fuzzing::Stop("main window size below 0");
  for (const auto* map : {&p.Form8->Colors.PartitionColors, &p.Form8->Colors.PartitionColors2,
                          &p.Form8->Colors.RelationColors})
    for (uint8_t e : *map)
      if (e >= 40) tulvo::fuzzing::Stop("colour map entry outside the colour table");
}

// The settings of a fresh run, as its writer writes them: loaded after each input, they take back what
// the input's file set, so that the next input starts from a fresh run's settings.
const std::string& FreshSettings() {
  static const std::string bytes = [] {
    tulvo::fuzzing::ReadingRun& run = tulvo::fuzzing::NextRun();
    const std::string path = run.dir / "fresh.ini";
    if (!tulvo::SaveSettingsFile(run.p, path)) tulvo::fuzzing::Stop("the settings could not be written");
    return tulvo::testing::ReadFile(path);
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& fresh = FreshSettings();
  tulvo::fuzzing::ReadingRun& run = tulvo::fuzzing::NextRun();
  const std::string path = run.dir / "input.ini";
  tulvo::testing::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  tulvo::LoadSettingsFile(run.p, path);
  Check(run.p);
  const std::string names[3] = {run.dir / "first.ini", run.dir / "second.ini", run.dir / "third.ini"};
  for (const std::string& name : names) {
    if (!tulvo::SaveSettingsFile(run.p, name)) tulvo::fuzzing::Stop("the settings could not be written");
    tulvo::LoadSettingsFile(run.p, name);
    Check(run.p);
  }
  if (tulvo::testing::ReadFile(names[1]) != tulvo::testing::ReadFile(names[2]))
    tulvo::fuzzing::Stop("writing what was read changed the settings file");
  tulvo::testing::WriteFile(run.dir / "fresh.ini", fresh);
  tulvo::LoadSettingsFile(run.p, run.dir / "fresh.ini");
  return 0;
}
