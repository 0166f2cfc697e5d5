/*
 * Checks how text files are read and written line by line, both with ObjectFile alone and through
 * the program's calls around it. A file being written goes to a scratch file beside the target,
 * which takes the target's place on Close. The byte order mark decides the encoding: a marked file
 * holds UTF-8 as it stands, while in a plain one labels carry special characters as numeric
 * escapes such as &#233;. For reading, OpenObjectFileForReading comes first, then ReadInputLine
 * puts each line in InputLine, where InLabel and EchoCommentLine take it up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture.h"
#include "model/objfile.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "toolkit/scratch.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;
using testing::WriteFile;

// A program that ends at once (Stop and Exit) leaves no scratch file of a replacement still being
// written; a finished replacement and one dropped are not touched again.
TEST(ObjectFile, AnEndAtOnceRemovesTheScratchFilesOfWritesInProgress) {
  TestRun t;
  WriteFile(t.dir / "old.net", "old");
  ObjectFile open, done;
  ASSERT_TRUE(open.Create(t.dir / "old.net", false));
  open.WriteLine("half");
  ASSERT_TRUE(done.Create(t.dir / "new.net", false));
  done.WriteLine("whole");
  ASSERT_TRUE(done.Close());
  // Scratch files are known by their name, which begins with a full stop and the target's name.
  // Searching backwards from position 0 can match only at the start, so old.net itself is not
  // counted.
  const auto scratch = [&] {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(t.dir.path()))
      count += e.path().filename().string().rfind(".old.net.", 0) == 0;
    return count;
  };
  EXPECT_EQ(scratch(), 1);
  tk::RemovePendingReplacements();
  EXPECT_EQ(scratch(), 0);
  // The unfinished line went to the scratch file, so the target still has its former content.
  EXPECT_EQ(ReadFile(t.dir / "old.net"), "old");
  EXPECT_EQ(ReadFile(t.dir / "new.net"), "whole\r\n");
  open.Abandon();
}

TEST(ObjectFile, ReadsLinesEndedEitherWayAndSkipsTheMark) {
  TestRun t;
  // The three lines end with \r\n, with \n and with the end of the file. The last one must be
  // returned although no line end follows it.
  WriteFile(t.dir / "a.txt", "\xEF\xBB\xBF" "one\r\ntwo\nthree");
  ObjectFile f;
  ASSERT_TRUE(f.OpenRead(t.dir / "a.txt", true));
  std::string l;
  std::vector<std::string> got;
  while (f.ReadLine(l)) got.push_back(l);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(ObjectFile, LongLinesCrossTheBuffer) {
  TestRun t;
  // 3 << 20 is 3145728 characters, so the line cannot arrive in one small read and has to be put
  // together from pieces.
  std::string big(3 << 20, 'x');
  WriteFile(t.dir / "big.txt", "a\n" + big + "\r\nb\n");
  ObjectFile f;
  ASSERT_TRUE(f.OpenRead(t.dir / "big.txt", false));
  std::string l;
  ASSERT_TRUE(f.ReadLine(l));
  EXPECT_EQ(l, "a");
  ASSERT_TRUE(f.ReadLine(l));
  EXPECT_EQ(l, big);
  ASSERT_TRUE(f.ReadLine(l));
  EXPECT_EQ(l, "b");
  // The \n after b ends that line and does not begin an empty one, so the next read fails.
  EXPECT_FALSE(f.ReadLine(l));
  EXPECT_TRUE(f.AtEnd());
}

TEST(ObjectFile, PlainLinesThatAreNotUtf8AreTakenAsLatin1) {
  TestRun t;
  // E9 followed by a line end is no UTF-8 sequence, so it is taken as Latin-1 and becomes C3 A9.
  // The second line is valid and stays as it is, which shows that the choice is made for each
  // line: converting the whole file would turn its two bytes into four.
  WriteFile(t.dir / "l1.txt", "caf\xE9\ncaf\xC3\xA9\n");
  ObjectFile f;
  ASSERT_TRUE(f.OpenRead(t.dir / "l1.txt", false));
  std::string l;
  f.ReadLine(l);
  EXPECT_EQ(l, "caf\xC3\xA9");
  f.ReadLine(l);
  EXPECT_EQ(l, "caf\xC3\xA9");
}

// Whether bytes are UTF-8 depends on the bytes alone, wherever they stand among plain ASCII bytes
// (the lines are checked several bytes at a time): each sequence before and after runs of ASCII
// letters of every length up to two words.
TEST(IsValidUtf8, SequencesAmongAsciiOfEveryLength) {
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
  };
  // In "\xC3" "a" the literal is split because a hex escape takes in all hex digits that follow,
  // and a is one.
  const Case cases[] = {
      {"nothing", "", true},
      {"ASCII with a delete", "a\x7F", true},
      {"two bytes", "\xC3\xA9", true},
      {"three bytes", "\xE2\x82\xAC", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"the largest code point", "\xF4\x8F\xBF\xBF", true},
      {"a lone continuation byte", "\x80", false},
      {"a lead byte without its continuation", "\xC3", false},
      {"a lead byte before ASCII", "\xC3" "a", false},
      {"three bytes cut after two", "\xE2\x82", false},
      {"an overlong two-byte form", "\xC0\xAF", false},
      {"an overlong three-byte form", "\xE0\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"beyond the largest code point", "\xF4\x90\x80\x80", false},
      {"a byte that never occurs", "\xFF", false},
      {"Latin-1", "caf\xE9", false},
  };
  for (const Case& c : cases)
    for (size_t before = 0; before <= 16; ++before)
      for (size_t after = 0; after <= 16; ++after) {
        // Lengths 0 to 16 put the sequence at each offset in a word of eight bytes and across its
        // edge: with before at 7, C3 is byte 7 and A9 is byte 8. With after at 0 a cut sequence
        // meets the end of the string, otherwise a letter.
        const std::string s = std::string(before, 'a') + c.bytes + std::string(after, 'b');
        EXPECT_EQ(IsValidUtf8(s), c.valid) << c.what << ", " << before << " bytes before, " << after << " after";
      }
}

TEST(ObjectFile, ByteOrderMarkTest) {
  TestRun t;
  WriteFile(t.dir / "u.txt", "\xEF\xBB\xBFx");
  // Two of the mark's three bytes are not a mark. A short, empty or missing file simply gives
  // false.
  WriteFile(t.dir / "short.txt", "\xEF\xBB");
  WriteFile(t.dir / "empty.txt", "");
  EXPECT_TRUE(HasUtf8Bom(t.dir / "u.txt"));
  EXPECT_FALSE(HasUtf8Bom(t.dir / "short.txt"));
  EXPECT_FALSE(HasUtf8Bom(t.dir / "empty.txt"));
  EXPECT_FALSE(HasUtf8Bom(t.dir / "missing.txt"));
}

TEST(ObjectFile, WriterFollowsTheUnicodeOption) {
  TestRun t;
  std::string label = "it's & caf\xC3\xA9";
  for (bool unicode : {false, true}) {
    // The option is set before the file is created, since the mark it asks for stands before all
    // other bytes.
    t.p.Form9->SaveUnicode.SetChecked(unicode);
    std::string name = t.dir / (unicode ? "u.clu" : "p.clu");
    ASSERT_TRUE(CreateObjectFileForWriting(t.p, name, "Saving partition to file   ---    " + name));
    WriteOutputText(t.p, "*Vertices ");
    WriteOutputLine(t.p, OutLabel(t.p, label));
    ASSERT_TRUE(CloseObjectFile(t.p));
    EndReport(t.p);
    EXPECT_EQ(HasUtf8Bom(name), unicode);
    // Only the plain file is escaped: the accented letter is code point E9, in decimal 233. The
    // ampersand is escaped too, so that a label which itself contains &#233; is not changed when
    // read back.
    EXPECT_EQ(ReadFile(name), unicode ? "\xEF\xBB\xBF*Vertices " + label + "\r\n"
                                      : "*Vertices it&#39;s &#38; caf&#233;\r\n");
  }
}

TEST(ObjectFile, ReaderDecidesByTheMarkAndUnescapesPlainLabels) {
  TestRun t;
  WriteFile(t.dir / "p.txt", "caf&#233;\r\n");
  WriteFile(t.dir / "u.txt", "\xEF\xBB\xBF" "caf&#233;\r\n");
  ASSERT_TRUE(OpenObjectFileForReading(t.p, t.dir / "p.txt"));
  ASSERT_TRUE(ReadInputLine(t.p));
  EXPECT_EQ(InLabel(t.p, t.p.InputLine), "caf\xC3\xA9");
  // The first file has not been closed here, so opening has to cope with one that is still open
  // and decide the encoding anew.
  ASSERT_TRUE(OpenObjectFileForReading(t.p, t.dir / "u.txt"));
  EXPECT_TRUE(t.p.FileIsUtf8);
  ASSERT_TRUE(ReadInputLine(t.p));
  // In a marked file the escape is ordinary text and must come back unchanged.
  EXPECT_EQ(InLabel(t.p, t.p.InputLine), "caf&#233;");
  EXPECT_FALSE(ReadInputLine(t.p));
  CloseObjectFile(t.p);
}

TEST(ObjectFile, MissingFileIsReportedAndReleased) {
  TestRun t;
  BeginInfoReport(t.p, "Reading Partition   ---    x.clu");
  EXPECT_FALSE(OpenObjectFileForReading(t.p, t.dir / "x.clu"));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Cannot open file " + (t.dir / "x.clu"));
  // No EndReport follows BeginInfoReport here, so the failed open itself has to leave the main
  // form usable.
  EXPECT_TRUE(t.p.Form1->Enabled());
}

TEST(ObjectFile, UncreatableFileGivesTheMessageAndOpensNoBlock) {
  TestRun t;
  std::string name = t.dir / "no/such/dir.clu";
  EXPECT_FALSE(CreateObjectFileForWriting(t.p, name, "Saving"));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "It is not possible to write to file " + name);
  EXPECT_TRUE(t.p.Form4->Memo1.Lines().empty());
  EXPECT_TRUE(t.p.Form1->Enabled());
}

TEST(ObjectFile, CommentLinesGoToTheReportCutAt200Characters) {
  TestRun t;
  std::string body(300, 'c');
  // The different first character shows whether the cut begins right after the percent sign. Of
  // the 300 characters 200 are kept, behind two blanks.
  body[0] = 'A';
  WriteFile(t.dir / "c.txt", "%" + body + "\r\n%caf&#233;\r\nnot\r\n");
  ASSERT_TRUE(OpenObjectFileForReading(t.p, t.dir / "c.txt"));
  ASSERT_TRUE(ReadInputLine(t.p));
  EXPECT_TRUE(EchoCommentLine(t.p));
  ASSERT_TRUE(ReadInputLine(t.p));
  EXPECT_TRUE(EchoCommentLine(t.p));
  ASSERT_TRUE(ReadInputLine(t.p));
  // A line without the percent sign is refused and adds nothing, which leaves the report at two
  // lines.
  EXPECT_FALSE(EchoCommentLine(t.p));
  CloseObjectFile(t.p);
  auto& lines = t.p.Form4->Memo1.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "  " + body.substr(0, 200));
  EXPECT_EQ(lines[1], "  caf\xC3\xA9");
}

TEST(ObjectFile, ExtensionIsAddedUnlessTheFourthLastCharacterIsAFullStop) {
  EXPECT_EQ(WithExtension("a", ".clu"), "a.clu");
  // In a.per the full stop is fourth from the end, so the name is kept although the extension is
  // another one. In a.c it is second from the end, so .clu is added.
  EXPECT_EQ(WithExtension("a.per", ".clu"), "a.per");
  EXPECT_EQ(WithExtension("a.c", ".clu"), "a.c.clu");
}

TEST(SessionLog, ControlCharactersBecomeBlanks) {
  TestRun t;
  BeginReport(t.p, std::string("two\nlines\tand\rmore"));
  // Each control character becomes one blank, which keeps a message on a single line of the log.
  EXPECT_EQ(t.Log(), "Msg two lines and more\r\n");
}

}  // namespace
}  // namespace tulvo
