// A session of drawing commands from the menus replays from its session log, headless, to the same
// coordinates (written with WN) and the same bitmap.
#include <gtest/gtest.h>

#include "drawing_testing.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;
using testing::WriteFile;
using tk::Answer;

TEST(DrawingSession, MenuCommandsReplayToTheSameCoordinatesAndBitmap) {
  testing::DrawRun first;
  const std::string net = first.dir / "g.net";
  // The file gives no coordinates and whole numbers only, so any decimal fraction looked for in
  // the output later has to come from the layout commands.
  WriteFile(net, "*Vertices 5\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n3 1 1\r\n*Edges\r\n3 4 1\r\n4 5 3\r\n");
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  TForm8& f = first.f();
  first.p.Form1->Draw1.Click();  // the network has no coordinates: the circle first
  // Answers are queued before the click that asks for them and are used in order: one for the
  // rotation, three each for resizing and translating.
  first.dialogs.Expect(Answer::Typed("30"));
  f.Rotate1.Click();
  for (const char* a : {"0.5", "2", "1"}) first.dialogs.Expect(Answer::Typed(a));
  f.Resize1.Click();
  for (const char* a : {"0.1", "0", "0"}) first.dialogs.Expect(Answer::Typed(a));
  f.Translate1.Click();
  f.Reflect1.Click();
  f.maxxmaxymaxz1.Click();
  f.maxxyz1.Click();
  first.p.Form1->DrawSelectAll1.Click();
  const std::string bmp = first.dir / "pic.bmp";
  first.dialogs.Expect(Answer::File(bmp));
  f.Bitmap1.Click();
  const std::string out = first.dir / "out.net";
  WriteNetworkFile(first.p, *first.p.nets.CurrentNetwork, out, 0, true);
  const std::string written = ReadFile(out), picture = ReadFile(bmp);
  // Guards the comparison at the end: without coordinates in the first output, two equally bare
  // files would still match.
  ASSERT_NE(written.find("0.") , std::string::npos);
  ASSERT_EQ(picture.substr(0, 2), "BM");
  const std::vector<std::string> recorded = first.Logged();
  ASSERT_EQ(recorded.size(), 13u);
  EXPECT_EQ(recorded[1], "E 1 CIRCULAR");
  EXPECT_EQ(recorded[2], "E 1 DRAW 0 0 0 0 0");
  // The sign is turned in the log: the typed 30 is recorded as -30.000.
  EXPECT_EQ(recorded[3], "E 1 ROTATELAYOUT -30.000");

  testing::DrawRun second;
  // The replay writes to the paths named in the log, which are the first run's own files. Emptying
  // them, after their contents were read above, makes a replay that writes nothing fail.
  WriteFile(out, "");
  WriteFile(bmp, "");
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""))
      << testing::ReadFile(first.p.state.LogFile) << "\n" << ::testing::PrintToString(second.Boxes());
  EXPECT_EQ(ReadFile(out), written);
  EXPECT_EQ(ReadFile(bmp), picture);
  // Replayed commands are logged again, so the second log must equal the first line for line.
  EXPECT_EQ(second.Logged(), recorded);
}

}  // namespace
}  // namespace tulvo
