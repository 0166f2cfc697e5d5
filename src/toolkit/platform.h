// Platform services the program relies on: time, the one random generator, the message pump, starting
// programs, memory status, scratch files, directory tests and the locale's number separators.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tulvo::tk {

// Date-times are reals counting days since 30 December 1899, the fraction being the time of day.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;
  // A high-resolution tick count, for seeding the random generator.
  virtual uint64_t Ticks() = 0;
};

class SystemClock : public Clock {
 public:
  double Now() override;
  uint64_t Ticks() override;
};

// The program's one pseudo-random generator: seed := seed * 134775813 + 1 (mod 2^32).
class Random {
 public:
  uint32_t seed = 0;
  void Randomize(Clock& clock) { seed = uint32_t(clock.Ticks()); }
  // An integer in 0 .. range-1 (0 when range is 0).
  uint32_t Next(uint32_t range) {
    Step();
    return uint32_t((uint64_t(range) * uint64_t(seed)) >> 32);
  }
  // A real in [0, 1).
  double NextReal() {
    Step();
    return double(seed) * (1.0 / 4294967296.0);
  }
 private:
  void Step() { seed = seed * 134775813u + 1u; }
};

// Lets the window system handle what is pending (clicks, key strokes, repaints).
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void ProcessPending() = 0;
};

class NoEvents : public EventPump {
 public:
  void ProcessPending() override {}
};

// Starts a program with an argument vector, never through a shell. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);
// The same with a working directory (empty: this process's) and variables added to the environment
// ("NAME=value" each).
struct ProgramLaunch {
  std::string program;
  std::vector<std::string> args;
  std::string workingDir;
  std::vector<std::string> environment;
};
bool StartProgram(const ProgramLaunch& launch);

struct MemoryStatus {
  uint64_t totalPhysical = 0, availablePhysical = 0, totalSwap = 0, availableSwap = 0;
  int memoryLoad = 0;  // percent in use
  // The process's address space: its limit (RLIMIT_AS, else the 128 TiB of user space of a 64-bit
  // system) and what of it the process has not mapped yet.
  uint64_t totalVirtual = 0, availableVirtual = 0;
};
// The system's memory, and with `withAddressSpace` this process's address space too (which takes one
// more read of the system's files). Without it, for the checks before allocations, a reading of the last
// few milliseconds stands as long as this process has taken only a few new pages of memory since, less the
// most memory those pages can be; with `fresh` it is read again. A check that a reading given again
// refuses asks once more for a fresh one, so that only the system's figures refuse.
std::optional<MemoryStatus> ReadMemoryStatus(bool withAddressSpace = true, bool fresh = false);
// What this process may still allocate under its own limits (the address-space and data-size limits, the
// memory limit of its control group); empty when none is set. The limits are read each time; the control
// group's use as the system's memory is without the address space (`fresh`: as ReadMemoryStatus).
std::optional<uint64_t> ProcessMemoryRoom(bool fresh = false);
// Both, as ReadMemoryStatus(false, fresh) and ProcessMemoryRoom(fresh) give them, read together: the
// recent readings are checked against one count of the process's page faults.
struct MemoryFigures {
  std::optional<MemoryStatus> system;
  std::optional<uint64_t> process;
};
MemoryFigures ReadMemoryFigures(bool fresh = false);
// Whether the system is a 64-bit one (the program is built for 64-bit systems only).
inline bool Is64BitSystem() { return sizeof(void*) == 8; }

// A new empty scratch file with a unique name in dir; empty when none could be made.
std::string MakeTempFile(const std::string& dir, const std::string& prefix);
bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);

// Opens a regular file for reading; null for anything else (a named pipe, a device, a directory), which
// is refused without waiting for a writer. With `size`, the file's size goes there.
std::FILE* OpenRegularFile(const std::string& path, uint64_t* size = nullptr);

// Files that replace a file whole: a scratch file beside the target, renamed over it when everything was
// written. Returns the scratch file open for writing (null when none can be made, with the system's
// error number in `error` when asked) and its name.
std::FILE* CreateReplacement(const std::string& target, std::string& scratch, int* error = nullptr);
// Gives the scratch file the old file's permissions (or the usual ones for a new file) and renames it
// over the target; false (scratch removed, target untouched) when that fails.
bool CommitReplacement(const std::string& scratch, const std::string& target);
// Creates a new file only where no file, directory or link of that name exists yet; never follows a
// link. Null when the name is taken or the file cannot be made.
std::FILE* CreateExclusive(const std::string& path);
// Opens a regular file for appending (creating it when missing) without following a link in its place.
std::FILE* OpenAppendNoFollow(const std::string& path);
// Appends the text to such a file, written at once without a stream, and closes it; false when it could
// not be opened or written.
bool AppendToFile(const std::string& path, std::string_view text);

// A file-size limit makes a write fail instead of ending the process.
void IgnoreFileSizeSignal();
std::string CurrentDirectory();

// The locale's decimal and thousands separators (for the statistics bridges only).
struct NumberSeparators {
  char decimal = '.';
  char thousands = ',';
};
NumberSeparators LocaleSeparators();

}  // namespace tulvo::tk
