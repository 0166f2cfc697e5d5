// The reader of the own format split over threads against the line-by-line reader: on random files with
// loops, multiple lines, edges and arcs, relations, line and vertex labels, descriptions, comments,
// unknown headers, Latin-1 bytes, lists and matrices, section ends and bad lines, both give the same
// answer, the same messages and report lines, the same network in every list and walk, and the same
// file when it is written again, whether that is written line by line or in chunks on several threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "files_testing.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "model/reportwindow.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::Messages;
using testing::ReportLines;
using testing::TestRun;

// Everything a user can see of a read: its answer, messages, report lines, the networks of the list, and
// per network its vertex records, each vertex's walk, the list of all lines and the file written again.
std::string Observe(TestRun& t, bool ok) {
  std::ostringstream os;
  os << "ok " << ok << "\n";
  for (const std::string& m : Messages(t)) os << "msg " << m << "\n";
  for (const std::string& l : ReportLines(t)) os << "rep " << l << "\n";
  os << "next " << t.p.nets.NextNetworkNumber << "\n";
  for (const Network* net = t.p.nets.NetworkList; net; net = net->nasl) {
    os << "net " << net->oznaka_tabele << " '" << net->vsebina << "' n " << net->dimen << " rows " << net->dimen2
       << " mul '" << net->mulnet << "' lines " << net->LineCount() << " pool " << net->PoolSize() << " l "
       << net->l << "\n";
    std::map<const DescCell*, int> cells;
    for (int v = 1; v <= net->dimen && net->HasVertexData(); ++v) {
      const Vertex& x = *net->vd[size_t(v)];
      auto [it, fresh] = cells.emplace(x.opis.get(), v);
      os << "v" << v << " '" << x.id << "' " << x.x << " " << x.y << " " << x.z << " cell " << it->second << " '"
         << (x.opis ? x.opis->text : "-") << "'";
      if (x.koord)
        for (double k : *x.koord) os << " " << k;
      os << "\n";
    }
    for (int v = 1; v <= net->dimen; ++v) {
      LineRef tail = net->vl[size_t(v)];
      os << "at" << v << " tail " << tail << ":";
      if (tail) {
        LineRef e = tail;
        int guard = 0;
        do {
          e = NextAt(*net, e, v);
          os << " " << e;
        } while (e != tail && ++guard <= int(net->LineCount()));
      }
      os << "\n";
    }
    if (net->l) {
      LineRef e = net->l;
      int guard = 0;
      do {
        e = net->line(e).nextl;
        const Line& L = net->line(e);
        os << "line " << e << " " << L.i << " " << L.j << " " << L.nexti << " " << L.nextj << " " << L.val << " r"
           << L.nnum << " k" << L.k << " " << L.smer << L.edge << " label " << L.opis << " '" << net->LineLabel(e)
           << "'\n";
      } while (e != net->l && ++guard <= int(net->LineCount()));
    }
    const std::string back = t.dir / "back.net";
    WriteNetworkFile(t.p, *net, back, 0, true);
    os << "file\n" << testing::ReadFile(back) << "\n";
  }
  os << "labels " << t.p.nets.LineLabelPool.Size() << "\n";
  // The run's own folder differs from run to run.
  std::string out = os.str(), dir = t.dir.path();
  for (size_t at = out.find(dir); at != std::string::npos; at = out.find(dir, at)) out.replace(at, dir.size(), "DIR");
  return out;
}

std::string ReadAndObserve(const std::string& content, bool parallel, int threads, size_t window, bool share,
                           bool lineShare) {
  TestRun t;
  t.p.Form9->EqualVertexLabelsCheck.SetChecked(share);
  t.p.Form9->EqualLineLabelsCheck.SetChecked(lineShare);
  tk::ScopedThreadCount count(threads);
  NetReadTuning tuning;
  tuning.window = window;
  tuning.minBytes = parallel ? 0 : UINT64_MAX;
  ScopedReadTuning scoped(tuning);
  // The parallel run also writes the network back in chunks of a few lines on the threads.
  NetWriteTuning writing;
  if (parallel) writing = {1, window >= 1024 ? 4096 : 1 + window % 5};
  ScopedWriteTuning scopedWriting(writing);
  testing::WriteFile(t.dir / "in.net", content);
  uint8_t format = 0;
  int rows = 0;
  bool ok = ReadNetworkFile(t.p, t.dir / "in.net", format, rows, true);
  return Observe(t, ok);
}

// A random file of the own format.
std::string RandomFile(std::mt19937& g, bool withErrors) {
  auto pick = [&](int k) { return int(g() % unsigned(k)); };
  const int n = 1 + pick(12);
  const bool twoMode = pick(6) == 0;
  const int rows = twoMode ? pick(n + 1) : 0;
  std::string eol = pick(3) == 0 ? "\r\n" : "\n";
  std::string s;
  if (pick(2)) s += "% a comment" + eol;
  s += "*Vertices " + std::to_string(n) + (twoMode ? " " + std::to_string(rows) : "") + eol;
  auto vertex = [&] { return std::to_string(1 + pick(n)); };
  auto badVertex = [&] {
    switch (pick(4)) {
      case 0: return std::string("0");
      case 1: return std::to_string(n + 1 + pick(5));
      case 2: return std::string("x") + std::to_string(pick(9));
      default: return std::string("-3");
    }
  };
  const char* labels[] = {"\"Ann\"", "Bob", "\"a b\"", "\"\"", "'q\"t'", "\"L\xe9on\"", "\"&#38;x\"", "\"\xc3\xa9t\xc3\xa9\""};
  const char* descs[] = {"", " ellipse ic Red", " box", " ellipse ic Red", "  ", " x\xe9"};
  int sections = 1 + pick(5);
  bool inVertices = true;
  for (int sec = 0; sec < sections; ++sec) {
    int lines = pick(40);
    for (int k = 0; k < lines; ++k) {
      int r = pick(100);
      if (r < 3) {
        s += "% note" + eol;
        continue;
      }
      if (r < 5) {
        s += "*Unknown header" + eol;
        continue;
      }
      if (withErrors && r < 7) {
        s += inVertices ? badVertex() + " \"bad\"" : vertex() + " " + badVertex();
        s += eol;
        continue;
      }
      if (inVertices) {
        s += vertex() + " " + labels[pick(8)];
        if (pick(2)) s += " 0." + std::to_string(pick(999)) + " 0." + std::to_string(pick(99));
        if (pick(3) == 0) s += " 0.5";
        if (pick(5) == 0) s += " 0.25 0.75";
        s += descs[pick(6)];
      } else {
        if (pick(8) == 0) s += std::to_string(1 + pick(3)) + ": ";
        std::string a = vertex(), b = pick(6) == 0 ? a : vertex();
        s += a + (pick(5) == 0 ? "  " : " ") + b;
        int v = pick(10);
        if (v < 6) s += " " + std::to_string(v == 0 ? 0 : v);
        else if (v == 6) s += " 2.5";
        else if (v == 7) s += " -1";
        if (v < 8 && pick(4) == 0) s += pick(2) ? " \"lab\"" : " lab&#38;el";
        if (pick(10) == 0) s += " \t";
      }
      s += eol;
    }
    int h = pick(20);
    inVertices = false;
    if (h < 7) s += "*Arcs";
    else if (h < 13) s += "*Edges";
    else if (h < 15) s += "*Arcs :" + std::to_string(1 + pick(3)) + " \"rel " + std::to_string(pick(9)) + "\"";
    else if (h < 16) s += "*Edges :2";
    else if (h < 17) {
      s += "*Arcslist" + eol + vertex() + " " + vertex() + " " + vertex() + eol + "*Edges";
    } else if (h < 18) {
      s += "*Matrix" + eol;
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) s += pick(3) ? " 0" : " 1";
        s += eol;
      }
      s += "*Arcs";
    } else {
      s += "*Vertices " + std::to_string(n);
      inVertices = true;
    }
    s += eol;
  }
  if (pick(4) == 0) s += "*Partition p" + eol + "1" + eol;
  if (pick(4) == 0) s += eol + "trailing";
  if (pick(3) == 0 && !s.empty()) s.resize(s.size() - eol.size());  // no line end at the end
  return s;
}

TEST(ReadNetworkInParallel, RandomFilesReadAsLineByLine) {
  std::mt19937 g(33);
  const size_t windows[] = {1, 7, 40, 300, 1 << 16};
  const int threads[] = {1, 2, 3, 8};
  for (int round = 0; round < 400; ++round) {
    const bool errors = round % 3 == 2;
    const std::string file = RandomFile(g, errors);
    const bool share = round % 4 != 1, lineShare = round % 5 != 2;
    const std::string serial = ReadAndObserve(file, false, 1, 1 << 20, share, lineShare);
    const size_t window = windows[round % 5];
    const int th = threads[(round / 5) % 4];
    const std::string parallel = ReadAndObserve(file, true, th, window, share, lineShare);
    ASSERT_EQ(serial, parallel) << "round " << round << " threads " << th << " window " << window << "\n" << file;
  }
}

// The report's progress lines come every 1,000,000 lines, before the messages of a bad line after them.
TEST(ReadNetworkInParallel, ProgressLinesAndABadLineFarIntoTheFile) {
  std::string s = "*Vertices 50\n*Arcs\n";
  s.reserve(12 * 1100000);
  for (int k = 0; k < 1100000; ++k) s += std::to_string(1 + k % 50) + " " + std::to_string(1 + (k * 7) % 50) + "\n";
  const std::string good = ReadAndObserve(s, false, 1, 1 << 20, true, true);
  EXPECT_EQ(good, ReadAndObserve(s, true, 4, 1 << 16, true, true));
  EXPECT_NE(good.find(" 1000000 lines read ..."), std::string::npos);
  std::string bad = s + "3 77\n4 5\n";
  const std::string failed = ReadAndObserve(bad, false, 1, 1 << 20, true, true);
  EXPECT_EQ(failed, ReadAndObserve(bad, true, 3, 1 << 15, true, true));
  EXPECT_NE(failed.find("msg Error: Dimension does not match!"), std::string::npos);
  EXPECT_NE(failed.find("ok 0"), std::string::npos);
}

}  // namespace
}  // namespace tulvo
