// Fuzz target: settings files, read by every window's reader as Options > Ini File > Load does, then
// written and read again, twice. Any fault of the lists afterwards, a window size below 0, a colour map
// entry outside the colour table, or a file that changes once what was read has settled (the second and
// the third writes differ; the first may still differ, as a quoted value token is written verbatim and
// then read as its first word) stops the fuzzer.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

// The whole file, read with a few system calls and no stream (empty when it cannot be opened): two
// written files are compared for every input.
std::string ReadWhole(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buf[16384];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) bytes.append(buf, size_t(n));
    else if (!(n < 0 && errno == EINTR)) break;
  }
  close(fd);
  return bytes;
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
  const std::string names[3] = {run.dir / "first.ini", run.dir / "second.ini", run.dir / "third.ini"};
  for (const std::string& name : names) {
    if (!tulvo::SaveSettingsFile(run.p, name)) tulvo::fuzzing::Stop("the settings could not be written");
    // The third file is only compared with the second: it holds the bytes that were read last.
    if (&name == &names[2]) break;
    tulvo::LoadSettingsFile(run.p, name);
    Check(run.p);
  }
  if (ReadWhole(names[1]) != ReadWhole(names[2]))
    tulvo::fuzzing::Stop("writing what was read changed the settings file");
  tulvo::LoadSettingsFile(run.p, fresh.file);
  run.p.Form1->Settings = fresh.carry;
  return 0;
}
