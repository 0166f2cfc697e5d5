// The body of every fuzz target: the input's bytes become a file in the scratch working directory of a
// run taken back to the state it was made in (one run serves input after input), are read through the
// entry a user's file takes, and any fault of the lists afterwards, or a read that ends the program,
// stops the fuzzer as a crash. Compiled once (fuzz_target.cpp) and linked into every target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_read.h"
#include "reading.h"

namespace tulvo::fuzzing {

using testing::Fault;
using testing::ReadingRun;
using testing::ReadKind;

// The target's run, taken back to its first state for the next input.
ReadingRun& NextRun();
// From now on the window components that an input changed are set back when the run is taken back
// (testing::ReusedRun::SetPutBack): for a target that takes back itself whatever else its inputs change.
void PutBackWindowComponents();
// Each fresh run is given this before its state is recorded, so that every input starts from the state
// it leaves (testing::ReusedRun::SetPrepare). Before the first NextRun().
void PrepareFreshRuns(std::function<void(ReadingRun&)> prepare);
// Regular files of these names stay in the working directory from one input to the next
// (testing::ReusedRun::KeepFiles): for a target that writes each of them whole before its input reads
// anything. PlayMacro's input.mcr is one of them.
void KeepWrittenFiles(std::vector<std::string> names);

// The run of one input (NextRun()). When the input is done (this goes, at whatever return), the run is
// taken back at once, so that what the input made is freed while it runs: the fuzzer then has no cause
// to run the input again in search of a leak.
class InputRun {
 public:
  InputRun() : run(NextRun()) {}
  ~InputRun();
  InputRun(const InputRun&) = delete;
  InputRun& operator=(const InputRun&) = delete;
  ReadingRun& run;
};

// Writes the bytes as the whole file at `path` (made, or emptied first), as testing::WriteFile does, with
// one system call for the bytes and no stream: the targets write several files for every input. A file
// that cannot be opened for writing is removed and made anew.
void WriteWhole(const std::string& path, std::string_view bytes);

// The same for a file that the previous input wrote too (KeepWrittenFiles): the bytes are written over
// what it holds, from its start, and the file is cut after them. Emptying a file first gives back its
// memory pages (the scratch directories are in memory) and the write takes them again: written over,
// the file keeps them. When the previous write of that path gave the same bytes and the file is still the
// one it left, untouched, nothing is written: the targets' inputs mostly keep the files of the input before.
void WriteOver(const std::string& path, std::string_view bytes);

// A macro line of a fuzz input: an OBJECTS line is cut to 11 characters, so that its count has two digits
// at most (a macro that asks for a billion repetitions is long work it asked for, not a hang).
void BoundRepetitions(std::string& line);

// A fault stops the fuzzer as a crash; no fault, nothing.
void Stop(const Fault& f);

// Plays the macro as input.mcr from Macro > Play, every prompt answered Cancel; a fault of the lists
// afterwards stops the fuzzer. A growing random network that can no longer end asks whether to go on
// after a thousand steps instead of a million, and a step gives up after a thousand draws (so does a
// scale-free attempt that finds no second end of a line): the same questions and warnings, sooner. A 3D
// spin makes at most a thousand turns instead of a million.
//
// The run's clock moves on 10 ms at every reading, as a user's clock moves while commands work: an
// iteration without an end of its own then asks after its interrupt time whether to go on (answered
// No) instead of running on a clock that stands still. The same input reads the same times.
void PlayMacro(ReadingRun& run, const std::string& macro);

// Nothing read is lost: the current object of the kind just read, written in the program's own format
// and read back, gives an object of the same size.
Fault RoundTrip(ReadingRun& run, ReadKind kind);

// Reads the bytes as `name` (in the working directory) through the entry of `kind`; what was read must
// survive being written and read again.
void ReadBytes(ReadingRun& run, ReadKind kind, const std::string& name, const uint8_t* data, size_t size);

}  // namespace tulvo::fuzzing
