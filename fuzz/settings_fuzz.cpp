// Fuzz target: settings files, read by every window's reader as Options > Ini File > Load does, then
// written and read again, twice. Any fault of the lists afterwards, a window size below 0, a colour map
// entry outside the colour table, or a file that changes once what was read has settled (the second and
// the third writes differ; the first may still differ, as a quoted value token is written verbatim and
// then read as its first word) stops the fuzzer.
#include <string>

#include "drawing/draw.h"
#include "fuzz_target.h"
#include "mainwindow/settings.h"
#include "model/readfor.h"

namespace {

void Check(tulvo::Program& p) {
  tulvo::fuzzing::Stop(tulvo::testing::CheckLists(p));
  if (p.Form1->Width() < 0 || p.Form1->Height() < 0) tulvo::fuzzing::Stop("main window size below 0");
  for (const auto* map : {&p.Form8->Colors.PartitionColors, &p.Form8->Colors.PartitionColors2,
                          &p.Form8->Colors.RelationColors})
    for (uint8_t e : *map)
      if (e >= 40) tulvo::fuzzing::Stop("colour map entry outside the colour table");
}

// What a fresh run holds of the settings: the file its writer writes (read once), and the main window's
// carried settings (the programs and whether they came from a loaded file), which the file does not hold.
struct FreshSettings {
  FreshSettings(const tulvo::Program& p, const std::string& path) : file(p, path), carry(p.Form1->Settings) {}
  tulvo::SettingsFile file;
  tulvo::SettingsCarry carry;
};

// One run serves every input. After each input the fresh settings file is loaded again, which takes back
// what the input's file set in the windows' own values; the carried settings are set back; and the run's
// reset sets back the window components (a load sets some that loading the fresh file does not give
// back: the selectors' colour and width, the switches that a file can turn only one way).
const FreshSettings& Fresh() {
  static const FreshSettings fresh = [] {
    tulvo::fuzzing::PutBackWindowComponents();
    tulvo::fuzzing::InputRun input;
    tulvo::fuzzing::ReadingRun& run = input.run;
    const std::string path = run.dir / "fresh.ini";
    if (!tulvo::SaveSettingsFile(run.p, path)) tulvo::fuzzing::Stop("the settings could not be written");
    return FreshSettings(run.p, path);
  }();
  if (!fresh.file.Opened()) tulvo::fuzzing::Stop("the settings could not be read");
  return fresh;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FreshSettings& fresh = Fresh();
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  const std::string path = run.dir / "input.ini";
  tulvo::fuzzing::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(data), size));
  tulvo::LoadSettingsFile(run.p, path);
  Check(run.p);
  // The first write goes through the file as a save does; the second and the third go through the same
  // writer into texts, and the second is read from its text as it would be from its file.
  const std::string first = run.dir / "first.ini";
  if (!tulvo::SaveSettingsFile(run.p, first)) tulvo::fuzzing::Stop("the settings could not be written");
  tulvo::LoadSettingsFile(run.p, first);
  Check(run.p);
  // Kept from one input to the next, so that their room is taken once.
  static std::string second, third;
  tulvo::WriteSettingsText(run.p, second);
  tulvo::LoadSettingsFile(run.p, tulvo::SettingsFile(second));
  Check(run.p);
  // The third text is only compared with the second: it holds the bytes that were read last.
  tulvo::WriteSettingsText(run.p, third);
  if (second != third) tulvo::fuzzing::Stop("writing what was read changed the settings file");
  tulvo::LoadSettingsFile(run.p, fresh.file);
  run.p.Form1->Settings = fresh.carry;
  return 0;
}
