/*
 * Turns the lines of a GEDCOM genealogy into an Ore graph, using small line-splitting functions
 * that return views and 1-based positions instead of new strings. The reader is a state machine
 * over NextNetworkLine: a record line selects an individual or a family, and the lines below it
 * supply labels, years and the network's lines. Families find their members through an index
 * filled as individuals are read, so individuals must come first in the file. The search for an
 * event's date may read one line too far; the held flag hands that line back to the main loop.
 * Godparents need a second pass over the file.
 */
#include "files/gedcom.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/netread.h"
#include "files/nettokens.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

using netfile::IsDigit;

namespace {

constexpr int kMissingYear = InfiniteInt - 1;

std::string_view TagValue(std::string_view line, int pos) { return GedcomTagValue(line, pos); }

// The next token from the 1-based position, blanks and tabs separating; the position is left after it.
std::string_view SpaceTokenAt(std::string_view line, int& pos) {
  // Positions are 1-based outside and 0-based inside; anything below 2 starts at the first
  // character.
  size_t i = pos > 1 ? size_t(pos - 1) : 0;
  const std::string_view token = netfile::SpaceToken(line, i);
  pos = int(i + 1);
  return token;
}

// The token after the level of a line; levelEnd: the position after the level, tokenEnd: after the token.
std::string_view TokenAfterLevel(std::string_view line, int& levelEnd, int& tokenEnd) {
  // Restarting at 1 makes both positions pure outputs, so callers may pass a variable that still
  // holds an older position.
  levelEnd = 1;
  SpaceTokenAt(line, levelEnd);
  tokenEnd = levelEnd;
  return SpaceTokenAt(line, tokenEnd);
}

}  // namespace

std::string_view GedcomTagView(std::string_view line, int& pos) {
  int levelEnd = 1;
  return TokenAfterLevel(line, levelEnd, pos);
}

bool GedcomRecordLineAt(std::string_view line, int& pos) {
  int tokenEnd = 1;
  // pos is left after the level and before the name, where GedcomRecordTypeView and the number
  // parsers must start. The level itself is not tested.
  const std::string_view name = TokenAfterLevel(line, pos, tokenEnd);
  return !name.empty() && name[0] == '@';
}

std::string_view GedcomRecordTypeView(std::string_view line, int& pos) {
  // The first token is the record's name and is dropped, so pos must come from GedcomRecordLineAt:
  // for "0 @I12@ INDI" it enters as 2 and the second token is INDI.
  SpaceTokenAt(line, pos);
  return SpaceTokenAt(line, pos);
}

std::string_view GedcomFirstToken(std::string_view s) {
  int pos = 1;
  return SpaceTokenAt(s, pos);
}

std::string_view GedcomTagValue(std::string_view line, int pos) {
  size_t i = size_t(pos);  // pos (1-based) is the blank after the tag: the value starts after it
  return i < line.size() ? line.substr(i) : std::string_view();
}

int GedcomLevel(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  size_t start = i;
  int level = 0;
  // At most six digits are taken, so level cannot overflow; a seventh digit is then neither blank
  // nor tab and gives -1 below.
  for (; i < line.size() && IsDigit(line[i]) && i - start < 6; ++i) level = level * 10 + (line[i] - '0');
  if (i == start || (i < line.size() && line[i] != ' ' && line[i] != '\t')) return -1;
  return level;
}

int ReadFollowingYear(Program& p, NetworkReadState& st, bool& held) {
  held = false;
  // The event's level must be taken before the next read replaces InputLine.
  const int level = GedcomLevel(p.InputLine);
  if (!NextNetworkLine(p, st)) return kMissingYear;
  int pos = 1;
  // A DATE directly after the event is accepted at whatever level it has; the loop below wants
  // exactly one level deeper.
  if (GedcomTagView(p.InputLine, pos) == "DATE") return ParseGedcomYear(p.InputLine);
  // The event's own lines (those of a deeper level) may put other lines before the date.
  if (level >= 0) {
    for (;;) {
      const std::string& line = p.InputLine;
      const int l = GedcomLevel(line);
      // For an event "1 BIRT", a "2 PLAC" and a "3 FORM" are passed over, a "2 DATE" is taken, and
      // a "1 DEAT" ends the search. A line without a level gives -1 and ends it too.
      if (l <= level || GedcomRecordLineAt(line, pos)) break;
      if (l == level + 1 && GedcomTagView(line, pos) == "DATE") return ParseGedcomYear(line);
      // At the end of the file held stays false, because no line is left to hand back.
      if (!NextNetworkLine(p, st)) return kMissingYear;
    }
  }
  held = true;
  return kMissingYear;
}

int ParseXrefNumber(std::string_view line, int pos, int limit, bool& tooBig) {
  size_t i = pos > 1 ? size_t(pos - 1) : 0;
  while (i < line.size() && !IsDigit(line[i])) ++i;
  if (i >= line.size()) return -1;
  int64_t v = 0;
  // Digits stop being added once v exceeds InfiniteInt, so a run of any length fits in 64 bits and
  // still compares above the limit.
  for (; i < line.size() && IsDigit(line[i]); ++i)
    if (v <= int64_t(InfiniteInt)) v = v * 10 + (line[i] - '0');
  // The limit itself is accepted, so a table indexed by the result needs limit + 1 entries.
  if (v > limit) {
    tooBig = true;
    return -1;
  }
  return int(v);
}

int ParseDigitRun(std::string_view line, int pos, int def, int limit, bool& tooBig) {
  int v = ParseXrefNumber(line, pos, limit, tooBig);
  return v > 0 ? v : def;
}

int ParseGedcomYear(std::string_view line) {
  // "2 DATE" is six characters long; the scans below stop there too, so the level digit is not
  // mistaken for a year.
  if (line.size() <= 6) return kMissingYear;
  // The last run of digits is the year: "2 DATE 12 MAY 1900" gives 1900, not 12.
  size_t end = line.size();
  while (end > 6 && !IsDigit(line[end - 1])) --end;
  if (end <= 6) return kMissingYear;
  size_t start = end;
  while (start > 6 && IsDigit(line[start - 1])) --start;
  int64_t year = 0;
  for (size_t k = start; k < end; ++k)
    if (year < int64_t(InfiniteInt)) year = year * 10 + (line[k] - '0');
  // A huge number is cut to one below the missing mark, so that it cannot be read as "no date".
  if (year >= kMissingYear) year = kMissingYear - 1;
  // A hyphen makes the year negative only when no digit stands before it: "-44" gives -44, while
  // the range "1900-1905" gives 1905.
  if (start >= 1 && line[start - 1] == '-' && (start < 2 || !IsDigit(line[start - 2]))) year = -year;
  // Shortened years are scaled up: 19 becomes 1900 and 185 becomes 1850. Zero, negative years and
  // those from 200 on stay as they are.
  if (year >= 1 && year <= 19) year *= 100;
  else if (year >= 20 && year <= 199) year *= 10;
  return int(year);
}

void ReadGedcomOreGraph(Program& p, NetworkReadState& st) {
  Network& net = *st.net;
  const int n = st.n;
  const int limit = st.gedcomLargestIndividual;  // the largest individual number plus one
  const bool mf = p.state.OreMaleFemaleRelations, godparents = p.state.OreGodparentRelation;
  // Spouse keeps relation 3 in both forms, so the spouse lines are the same whether or not parents
  // are split into father and mother.
  net.mulnet = mf ? "*1* Father *2* Mother *3* Spouse" : "*1* Parent *3* Spouse";

  PartitionLists& P = p.Partitions;
  VectorLists& V = p.Vectors;
  kazclu previousPartition = P.CurrentPartition;
  kazvec previousVector = V.CurrentVector;
  // The class of a child is its family's number, so children of one family share a class. A child
  // listed in several families keeps the last one.
  kazclu siblings = NewPartition(p, P.PartitionList, P.CurrentPartition, n, true);
  const char* names[4] = {". INDI Numbers in N", ". Year of Birth in N", ". Year of Marriage in N",
                          ". Year of Death in N"};
  kazvec vectors[4];
  for (int k = 0; k < 4; ++k) {
    vectors[k] = NewVector(p, V.VectorList, V.CurrentVector, n);
    FillVectorWithMissing(*vectors[k], n);
    vectors[k]->vsebina = IntToText(vectors[k]->oznaka_tabele) + names[k] + IntToText(net.oznaka_tabele) + " (" +
                          IntToText(n) + ")";
  }
  std::vector<double>& indiNumbers = vectors[0]->p;
  std::vector<double>& births = vectors[1]->p;
  std::vector<double>& marriages = vectors[2]->p;
  std::vector<double>& deaths = vectors[3]->p;
  // One description cell per sex is shared by all vertices of that sex; the godparent pass
  // recognises women by the text "ellipse".
  const DescRef female = NewDescCell(" ellipse"), male = NewDescCell(" triangle");
  const bool records = net.HasVertexData();

  // A number above the limit abandons the read: what was made goes.
  auto tooBigAbandon = [&](const std::string& line) {
    FailAndCloseFile(p, "Error, value too big!", st.ok);
    p.dialogs.Information(line);
    // The vectors go in the reverse order of their making, then the partition, and the current
    // objects are set back to those from before the read.
    for (int k = 3; k >= 0; --k) DisposeVector(p, V.VectorList, vectors[k], false, true);
    kazclu s = siblings;
    DisposePartition(p, P.PartitionList, s, kPartitionKind, false, true);
    P.CurrentPartition = previousPartition;
    V.CurrentVector = previousVector;
  };

  // Individual number -> vertex. A record named without digits counts as number n; one numbered 0 keeps
  // 0, where its pointers find it.
  std::vector<int> index(size_t(std::max(limit, n)) + 1, 0);
  auto recordKey = [&](int number) { return number >= 0 ? number : n; };
  enum { kNone, kIndividual, kFamily } record = kNone;
  // v is the individual being read; h, w and c are the vertices of the current family's husband,
  // wife and latest child, 0 while unknown.
  int nextVertex = 0, v = 0, f = 0, h = 0, w = 0, c = 0;
  const std::string spouseLabel = mf ? " k1 -4 p Solid " : " k1 -4";
  const std::string fatherLabel = mf ? " p Solid " : "", motherLabel = mf ? " p Dots " : "";
  const int motherRelation = mf ? 2 : 1;
  // These three capture by reference and use h, w and c as they are at the call, so callers must
  // set and check them first.
  auto spouse = [&] { AddLine(net, h, w, 1, 3, 3, true, spouseLabel); };
  auto father = [&] { AddLine(net, h, c, 1, 1, 1, false, fatherLabel); };
  auto mother = [&] { AddLine(net, w, c, 1, motherRelation, motherRelation, false, motherLabel); };
  // A pointer's individual: its vertex, 0 when unknown.
  auto pointer = [&](const std::string& line, int pos, bool& bad) {
    // A slot no record has filled holds 0, which is no vertex, so a pointer to an absent or not
    // yet read individual is ignored.
    int i = ParseXrefNumber(line, pos, limit, bad);
    return i >= 0 ? index[size_t(i)] : 0;
  };
  // The year of a DATE line after the current one; held: the line read instead, to be processed next.
  auto year = [&](bool& held) { return ReadFollowingYear(p, st, held); };

  // The line being read, kept while the lines of its event are read after it (one buffer for all).
  std::string line;
  bool more = NextNetworkLine(p, st);
  while (more) {
    line = p.InputLine;
    bool bad = false, held = false;
    int pos = 1;
    if (GedcomRecordLineAt(line, pos)) {
      int idPos = pos;
      std::string_view type = GedcomRecordTypeView(line, pos);
      if (type == "INDI" && nextVertex < n) {
        int number = ParseXrefNumber(line, idPos, limit, bad);
        // A number too big also comes back as -1, so it must be caught before recordKey takes it
        // for a name without digits.
        if (bad) return tooBigAbandon(line);
        v = ++nextVertex;
        index[size_t(recordKey(number))] = v;
        indiNumbers[size_t(v)] = number > 0 ? number : n;
        record = kIndividual;
      } else if (type == "FAM") {
        // Family numbers only name classes: no bound beyond the largest number a class can hold.
        f = ParseDigitRun(line, idPos, 0, kMissingYear - 1, bad);
        h = w = c = 0;
        record = kFamily;
      } else {
        record = kNone;  // another record, or an individual beyond those counted
      }
    } else if (record != kNone) {
      std::string_view tag = GedcomTagView(line, pos);
      std::string_view value = TagValue(line, pos);
      if (record == kIndividual) {
        if (tag == "NAME") {
          if (records) net.vd[size_t(v)]->id = InLabel(p, ReplaceChar(value, '"', '-'));
        } else if (tag == "SEX") {
          // Any value other than F, even an empty one, gives the male shape; without a SEX line
          // the description is left alone.
          if (records) net.vd[size_t(v)]->opis = GedcomFirstToken(value) == "F" ? female : male;
        } else if (tag == "BIRT" || tag == "DEAT") {
          int y = year(held);
          // tag is a view into line, not into InputLine, so it is still valid after year() has
          // read further lines.
          if (y != kMissingYear) (tag == "BIRT" ? births : deaths)[size_t(v)] = y;
        }
      } else {
        if (tag == "HUSB") {
          // Each pair is joined when its second member appears, so HUSB and WIFE may come in
          // either order. As c is only the latest child, both parents must precede the CHIL lines
          // for every child to get its arcs.
          h = pointer(line, pos, bad);
          if (h && w) spouse();
          if (h && c) father();
        } else if (tag == "WIFE") {
          w = pointer(line, pos, bad);
          if (w && h) spouse();
          if (w && c) mother();
        } else if (tag == "CHIL") {
          c = pointer(line, pos, bad);
          if (c && h) father();
          if (c && w) mother();
          if (c) siblings->p[size_t(c)] = f;
        } else if (tag == "MARR") {
          // The year goes to the spouses known so far, so MARR must follow HUSB and WIFE; a later
          // marriage overwrites the year of an earlier one.
          int y = year(held);
          if (y != kMissingYear) {
            if (h) marriages[size_t(h)] = y;
            if (w) marriages[size_t(w)] = y;
          }
        }
        if (bad) return tooBigAbandon(line);
      }
    }
    more = held || NextNetworkLine(p, st);
  }

  if (!godparents) return;
  net.mulnet += mf ? " *4* Godfather *5* Godmother" : " *4* Godparent";
  // The file is read again because an ASSO line may point to an individual further down; by now
  // the index is complete.
  st.source.Close();
  if (!st.source.Open(st.openedName, p.FileIsUtf8)) return;
  st.linesRead = 1;
  int current = 0;
  more = NextNetworkLine(p, st);
  while (more) {
    line = p.InputLine;
    bool bad = false, held = false;
    int pos = 1;
    if (GedcomRecordLineAt(line, pos)) {
      int idPos = pos;
      std::string_view type = GedcomRecordTypeView(line, pos);
      // Associations are looked for only up to the first family record.
      if (type == "FAM") break;
      // Resetting here keeps ASSO lines of other record types from being credited to the previous
      // individual.
      current = 0;
      if (type == "INDI") {
        int number = ParseXrefNumber(line, idPos, limit, bad);
        if (!bad) current = index[size_t(recordKey(number))];
      }
    } else if (GedcomTagView(line, pos) == "ASSO") {
      int a = pointer(line, pos, bad);
      if (NextNetworkLine(p, st)) {
        int tpos = 1;
        if (GedcomTagView(p.InputLine, tpos) == "TYPE") {
          if (GedcomFirstToken(TagValue(p.InputLine, tpos)) == "INDI" && current && a) {
            bool woman = records && net.vd[size_t(current)]->opis &&
                         net.vd[size_t(current)]->opis->text.find("ellipse") != std::string::npos;
            // The arc runs from the record's own individual to the one ASSO names, and the sex of
            // the former picks godfather or godmother.
            int r = mf && woman ? 5 : 4;
            AddLine(net, current, a, 1, r, r, false);
          }
        } else {
          // The line after ASSO was no TYPE line, so it is handled as a line of its own on the
          // next turn.
          held = true;
        }
      }
    }
    if (bad) return tooBigAbandon(line);
    more = held || NextNetworkLine(p, st);
  }
}

}  // namespace tulvo
