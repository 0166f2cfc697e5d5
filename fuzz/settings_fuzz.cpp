// Fuzz target: settings files, read by every window's reader as Options > Ini File > Load does, then
// written and read again, twice. Any fault of the lists afterwards, a window size below 0, a colour map
// entry outside the colour table, or a file that changes once what was read has settled (the second and
// the third writes differ; the first may still differ, as a quoted value token is written verbatim and
// then read as its first word) stops the fuzzer.
#include <cstddef>
#include <string>
#include <string_view>

#include "drawing/draw.h"
#include "fuzz_target.h"
#include "mainwindow/blockwindow1m.h"
#include "mainwindow/settings.h"
#include "mainwindow/unit1.h"
#include "model/readfor.h"

namespace {

// The size from which a settings file is taken only when the run's memory has room for it.
constexpr size_t kLargeSettingsFile = size_t(16) << 20;

void Check(tulvo::Program& p) {
  tulvo::fuzzing::Stop(tulvo::testing::CheckLists(p));
  if (p.Form1->Width() < 0 || p.Form1->Height() < 0) tulvo::fuzzing::Stop("main window size below 0");
  for (const auto* map : {&p.Form8->Colors.PartitionColors, &p.Form8->Colors.PartitionColors2,
                          &p.Form8->Colors.RelationColors})
    for (uint8_t e : *map)
      if (e >= 40) tulvo::fuzzing::Stop("colour map entry outside the colour table");
}

// What a fresh run holds of the settings: the main window's carried settings (the programs and whether
// they came from a loaded file), which the file does not hold, and of what a load of its settings file
// leaves, what put-back and the run's reset do not give back after an input: the blockmodeling windows'
// values (their densities as single precision reads them) and the main window's position and size, in the
// order of the file's rows.
struct FreshSettings {
  // Writes the run's settings file and loads it, and takes what the load left.
  void Load(tulvo::fuzzing::ReadingRun& r) {
    tulvo::Program& p = r.p;
    const std::string path = r.dir / "fresh.ini";
    carry = p.Form1->Settings;
    if (!tulvo::SaveSettingsFile(p, path)) tulvo::fuzzing::Stop("the settings could not be written");
    if (!tulvo::LoadSettingsFile(p, path)) tulvo::fuzzing::Stop("the settings could not be read");
    block = tulvo::BlockmodelSettingsOf(p);
    geometry = tulvo::testing::GeometryOf(*p.Form1);
    p.Form1->Settings = carry;
  }
  // Sets them back, the position and size as a load does, each running the window's resize handler.
  void SetBack(tulvo::Program& p) const {
    tulvo::ApplyBlockmodelSettings(p, block);
    tulvo::testing::SetGeometry(*p.Form1, geometry);
    p.Form1->Settings = carry;
  }
  tulvo::SettingsCarry carry;
  tulvo::BlockmodelSettings block;
  tulvo::testing::WindowGeometry geometry;
};

// One run serves every input. A fresh run (the first, or one made when the last could not be taken
// back) loads its settings file before its state is recorded; after each input the run's reset sets back
// the state, the window components and the drawing window's own values to what that load left, and the
// rest of it is set back from what the load left: the target then needs no load of that file after every
// input, and the windows' components an input leaves as the load left them are not set back.
const FreshSettings& Fresh() {
  static FreshSettings* const fresh = [] {
    auto* f = new FreshSettings;
    tulvo::fuzzing::PutBackWindowComponents();
    tulvo::fuzzing::PrepareFreshRuns([f](tulvo::fuzzing::ReadingRun& r) { f->Load(r); });
    return f;
  }();
  return *fresh;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FreshSettings& fresh = Fresh();
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  // The input is read from its bytes, as a file that holds them is read: the file of the first write
  // below is the one read through the file system. An input as large as a file the reader holds only
  // when the memory has room for it goes through a file, as it would in use.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size < kLargeSettingsFile) {
    tulvo::LoadSettingsFile(run.p, tulvo::SettingsFile(std::string(bytes)));
  } else {
    const std::string path = run.dir / "input.ini";
    tulvo::fuzzing::WriteWhole(path, bytes);
    tulvo::LoadSettingsFile(run.p, path);
  }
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
  fresh.SetBack(run.p);
  return 0;
}
