// A session recorded with Macro > Record replays in a fresh directory to the same output files.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture.h"
#include "files/netwrite.h"
#include "files/recognize.h"
#include "mainwindow/application.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using tk::Answer;

// The inputs in the form in which the writers write them, so that each output must equal its input.
const std::string kRecordNet =
    "*Vertices 3\r\n"
    " 1 \"a\"                                      0.1000    0.2000    0.5000\r\n"
    " 2 \"b\"                                      0.3000    0.4000    0.5000\r\n"
    " 3 \"c\"                                      0.5000    0.6000    0.5000\r\n"
    "*Arcs\r\n 1  3 2 \r\n*Edges\r\n 1  2 1 \r\n";
const std::string kPartition = "*Vertices 3\r\n2\r\n0\r\n2\r\n";
const std::string kVector = "*Vertices 3\r\n1\r\n-4\r\n9\r\n";

// Both directories get the same input names and contents, so one set of dialog answers serves the
// recording and the replay.
void PutInputs(const TempDir& d) {
  WriteFile(d / "net.net", kRecordNet);
  WriteFile(d / "part.clu", kPartition);
  WriteFile(d / "vec.vec", kVector);
}

// The working directory belongs to the whole process, and the test names its files relatively.
// Declare this before the Session in a block: locals are destroyed in reverse order, so the
// session still ends inside its own directory.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(old_); }
 private:
  fs::path old_;
};

// The dialogs, clock and events are declared before the application because it is constructed from
// them and must be destroyed first. Terminate only notes the code, so an exit request does not end
// the test process.
struct Session {
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  int terminated = -1;
  Session() {
    p.Terminate = [this](int c) { terminated = c; };
    CreateWindows(p);
  }
};

const char* const kOutputs[] = {"net2.net", "part2.clu", "vec2.vec"};

TEST(RecordAndReplay, ARecordedSessionReplaysToTheSameFiles) {
  TempDir first, second;
  PutInputs(first);
  PutInputs(second);
  {
    InDirectory cd(first.path());
    Session s;
    MainWindow& w = *s.p.Form1;
    s.dialogs.Expect(Answer::File("session"));
    w.Record1.Click();
    ASSERT_TRUE(s.p.state.MacroRecording);
    // Each answer is queued before the call that opens its dialog, since the script hands answers
    // out in order.
    s.dialogs.Expect(Answer::File("net.net"));
    ASSERT_TRUE(ReadNetworkWithDialog(s.p, w.OpenDialog1, w.Relations, w.Clustering, w.Vector));
    s.dialogs.Expect(Answer::File("part.clu"));
    ASSERT_TRUE(ReadPartitionWithDialog(s.p, w.OpenDialog1, w.Clustering));
    s.dialogs.Expect(Answer::File("vec.vec"));
    ASSERT_TRUE(ReadVectorWithDialog(s.p, w.OpenDialog1, w.Vector));
    // The writers get their names directly, without a dialog, so the replay needs no answers for
    // them.
    WriteNetworkFile(s.p, *s.p.nets.CurrentNetwork, "net2", 0, true);
    WritePartitionFile(s.p, *s.p.Partitions.CurrentPartition, "part2", true, true);
    WriteVectorFile(s.p, *s.p.Vectors.CurrentVector, "vec2", 0, true);
    s.dialogs.Expect({Answer::Yes});
    // The same menu item starts and stops recording; the queued Yes answers the question asked on
    // stopping.
    w.Record1.Click();
    ASSERT_FALSE(s.p.state.MacroRecording);
    EXPECT_TRUE(s.dialogs.script.empty());
  }
  // The reads were recorded with "?", so that the replay asks for the files.
  for (std::string l : {std::string("N 1 RDN \"?\" (3)"), std::string("C 1 RDC \"?\" (3)"),
                        std::string("V 1 RDV \"?\" (3)")})
    EXPECT_NE(ReadFile(first / "session.mcr").find(l + "\r\n"), std::string::npos) << l;
  for (const char* name : kOutputs) ASSERT_TRUE(fs::exists(first / name)) << name;

  // Only the macro is carried over, so output files in the second directory can come from nothing
  // but the replay.
  fs::copy_file(first / "session.mcr", second / "session.mcr");
  {
    InDirectory cd(second.path());
    Session s;
    // The first answer picks the macro, the other three follow the order of the recorded reads.
    s.dialogs.Expect(Answer::File("session.mcr"));
    s.dialogs.Expect(Answer::File("net.net"));
    s.dialogs.Expect(Answer::File("part.clu"));
    s.dialogs.Expect(Answer::File("vec.vec"));
    s.p.Form1->Run1.Click();
    EXPECT_TRUE(s.dialogs.script.empty());
    // A warning or error box during the replay fails here and shows its text.
    for (const tk::ShownBox& b : s.dialogs.shown) EXPECT_EQ(b.kind, "OpenFile") << b.text;
  }
  for (const char* name : kOutputs) EXPECT_EQ(ReadFile(second / name), ReadFile(first / name)) << name;
  // Two runs could agree on the same wrong output, so the results are also held against the
  // inputs.
  EXPECT_EQ(ReadFile(second / "net2.net"), kRecordNet);
  EXPECT_EQ(ReadFile(second / "part2.clu"), kPartition);
  EXPECT_EQ(ReadFile(second / "vec2.vec"), kVector);
}

}  // namespace
}  // namespace tulvo
