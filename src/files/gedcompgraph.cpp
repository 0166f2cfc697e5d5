/*
 * Builds two kinds of P-graph from a GEDCOM file. The first reader needs two passes: one gives a
 * vertex to each family and to each individual without a spouse family, the other collects a
 * person's lines and, when the record ends, draws arcs from that person's vertices to the parents'
 * families. The bipartite reader needs one pass over a network already sized for individuals
 * followed by families, and links child to family and family to spouse. Both keep their years in a
 * VectorSet, which they dispose of when a number is too big, and draw through AddPersonArc.
 */
#include "files/gedcompgraph.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/gedcom.h"
#include "files/netread.h"
#include "files/nettokens.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Must equal what ReadFollowingYear returns for no date, since its results are compared with this.
constexpr int kPgraphMissingYear = InfiniteInt - 1;
const std::string kSolid = " p Solid ", kDots = " p Dots ";

std::string_view PgraphTagValue(std::string_view line, int pos) { return GedcomTagValue(line, pos); }

// Vectors of a network, made in order, all missing, titled; disposed of together on an error.
struct VectorSet {
  Program& p;
  kazvec previous;
  std::vector<kazvec> made;
  VectorSet(Program& prog, const Network& net, std::initializer_list<const char*> names) : p(prog) {
    // Remembered before the first NewVector, which is handed CurrentVector, so that Dispose can
    // restore it.
    previous = p.Vectors.CurrentVector;
    for (const char* name : names) {
      kazvec v = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, net.dimen);
      FillVectorWithMissing(*v, net.dimen);
      v->vsebina = IntToText(v->oznaka_tabele) + name + IntToText(net.oznaka_tabele) + " (" + IntToText(net.dimen) + ")";
      made.push_back(v);
    }
  }
  // k is the place of the title in the constructor's list, so the order of that list is part of
  // the interface.
  std::vector<double>& operator[](size_t k) { return made[k]->p; }
  void Dispose() {
    // Counting down with the test before the decrement keeps the unsigned index from wrapping,
    // also when the set is empty.
    for (size_t k = made.size(); k-- > 0;) DisposeVector(p, p.Vectors.VectorList, made[k], false, true);
    made.clear();
    p.Vectors.CurrentVector = previous;
  }
};

// Reports only; disposing of what the read has made is left to the caller.
void TooBig(Program& p, NetworkReadState& st, const std::string& line) {
  FailAndCloseFile(p, "Error, value too big!", st.ok);
  p.dialogs.Information(line);
}

// The label text and mark of a line of an individual.
void AddPersonArc(Program& p, Network& net, int from, int to, int sex, const std::string& style,
                  const std::string& name) {
  // Sex 0, no SEX line seen, falls under relation 1 together with men.
  const int r = sex == 2 ? 2 : 1;
  // With labels switched on, the person's name goes on the arc and its value is -1 instead of 1.
  if (p.state.GedcomPgraphLabels) AddLine(net, from, to, -1, r, r, false, " l \"" + name + "\"" + style);
  else AddLine(net, from, to, 1, r, r, false, style);
}

}  // namespace

// The network cannot be made beforehand, since its size depends on how many individuals have no
// FAMS line. st.n, the number of individuals, must be set by then.
void ReadGedcomPgraph(Program& p, NetworkReadState& st) {
  const int L = st.gedcomLargestIndividual;  // the largest individual number plus one
  const int n = st.n;
  // By number; a record named without digits counts as number L, one numbered 0 keeps 0, where the
  // pointers to it find it.
  std::vector<int> single(size_t(L) + 1, 0), family(size_t(L) + 1, 0);
  auto key = [&](int number) { return number >= 0 ? number : L; };
  // The number a record got, for the vectors: 0 and none give L.
  auto shown = [&](int number) { return number > 0 ? number : L; };

  // First pass: vertex numbers of families and single individuals, in file order.
  int vertices = 0, multiple = 0, couples = 0;
  bool inIndi = false, hasFams = false, inFam = false, husb = false, wife = false, warned = false;
  int indi = 0;
  // Whether an individual is single is known only when its record ends, so its vertex is numbered
  // here, at the next record line or the end of the file. With I1 and I2 married in F1 and I3
  // single, read in that order before F1, I3 gets vertex 1 and F1 vertex 2.
  auto closeRecords = [&] {
    if (inIndi && !hasFams) single[size_t(indi)] = ++vertices;
    if (inFam && husb && wife) ++couples;
    inIndi = inFam = false;
  };
  // The line being read, kept while the lines of its event are read after it (one buffer for all).
  std::string line;
  bool more = NextNetworkLine(p, st);
  while (more) {
    line = p.InputLine;
    bool bad = false;
    int pos = 1;
    if (GedcomRecordLineAt(line, pos)) {
      closeRecords();
      int idPos = pos;
      std::string_view type = GedcomRecordTypeView(line, pos);
      if (type == "INDI") {
        indi = key(ParseXrefNumber(line, idPos, L, bad));
        inIndi = true;
        hasFams = false;
      } else if (type == "FAM") {
        int f = key(ParseXrefNumber(line, idPos, L, bad));
        // The character after the number must close the name.
        size_t i = size_t(idPos > 1 ? idPos - 1 : 0);
        while (i < line.size() && !netfile::IsDigit(line[i])) ++i;
        while (i < line.size() && netfile::IsDigit(line[i])) ++i;
        // Only the first run of digits identifies a family, so "@F1-2@" would count as 1. Names
        // like that bring one warning per read, not one for each family.
        if (!bad && !warned && (i >= line.size() || line[i] != '@')) {
          warned = true;
          ShowWarning(p.dialogs, "Family identifiers must be single integer1s! Genealogy could be wrong!");
        }
        if (!bad) family[size_t(f)] = ++vertices;
        inFam = true;
        husb = wife = false;
      }
      if (bad) {
        TooBig(p, st, line);
        p.nets.CurrentNetwork = nullptr;  // no network of this read exists yet
        return;
      }
    } else if (inIndi || inFam) {
      std::string_view tag = GedcomTagView(line, pos);
      if (inIndi && tag == "FAMS") {
        // The first FAMS line marks the person as married, and each further one counts as an extra
        // marriage.
        if (hasFams) ++multiple;
        hasFams = true;
      } else if (inFam && tag == "HUSB") {
        husb = true;
      } else if (inFam && tag == "WIFE") {
        wife = true;
      }
    }
    more = NextNetworkLine(p, st);
  }
  // No record line follows the last record, so it is closed here.
  closeRecords();
  // This counts persons outside complete couples. A man with two wives and one unmarried child
  // make n = 4, multiple = 1 and couples = 2, so 4 + 1 - 4 = 1 individual.
  ReportLine(p, IntToTextWidth(n + multiple - 2 * couples, 10) + " individuals.");
  ReportLine(p, IntToTextWidth(couples, 10) + " families.");
  ReportLine(p, IntToTextWidth(multiple, 10) + " multiple marriages.");

  if (vertices == 0) {
    FailAndCloseFile(p, "I do not understand that format!", st.ok);
    p.nets.CurrentNetwork = nullptr;
    return;
  }
  NewCurrentNetwork(p.nets, vertices, 0);
  Network& net = *p.nets.CurrentNetwork;
  st.net = &net;
  net.mulnet = "*1* Son *2* Daughter";
  VectorSet vec(p, net,
                {". Year of Birth of Men in N", ". Year of Birth of Women in N", ". Year of Marriage in N",
                 ". Year of Death of Men in N", ". Year of Death of Women in N", ". INDI Number of Men in N",
                 ". INDI Number of Women in N", ". FAMC Number of Men in N", ". FAMC Number of Women in N",
                 ". FAMS Number in N"});
  // The order must match the titles above, as these values index the set.
  enum { kBirthM, kBirthW, kMarriage, kDeathM, kDeathW, kIndiM, kIndiW, kFamcM, kFamcW, kFams };
  const bool records = net.HasVertexData();

  // Second pass: labels, values and arcs.
  st.source.Close();
  if (!st.source.Open(st.openedName, p.FileIsUtf8)) return;
  st.linesRead = 1;
  // Values are gathered until the record ends, because arcs and vectors depend on sex and
  // families, whose lines may come in any order.
  struct Person {
    bool open = false;
    int key = 0, number = 0, sex = 0, birth = kPgraphMissingYear, death = kPgraphMissingYear, famc = kPgraphMissingYear;
    std::string name, style = kSolid;
    std::vector<int> families, parents;  // FAMS keys; vertices of the parents' families
  } person;
  int currentFamily = -1;
  auto closePerson = [&] {
    if (!person.open) return;
    person.open = false;
    std::vector<int> own;
    // A FAMS number without a family record has no vertex and is left out here.
    for (int f : person.families)
      if (family[size_t(f)]) own.push_back(family[size_t(f)]);
    // The same test as in the first pass: a single vertex exists only for someone without FAMS
    // lines.
    if (person.families.empty() && single[size_t(person.key)]) own.push_back(single[size_t(person.key)]);
    const bool woman = person.sex == 2;
    // A person married twice has two vertices, and the values are written to both.
    for (int v : own) {
      size_t k = size_t(v);
      if (person.birth != kPgraphMissingYear) vec[woman ? kBirthW : kBirthM][k] = person.birth;
      if (person.death != kPgraphMissingYear) vec[woman ? kDeathW : kDeathM][k] = person.death;
      vec[woman ? kIndiW : kIndiM][k] = person.number;
      if (person.famc != kPgraphMissingYear) vec[woman ? kFamcW : kFamcM][k] = person.famc;
    }
    for (int f : person.families)
      if (family[size_t(f)]) vec[kFams][size_t(family[size_t(f)])] = shown(f);
    // Every own vertex is joined to every parental family, so someone with two marriages and one
    // FAMC line gives two arcs.
    for (size_t k = person.parents.size(); k-- > 0;)
      for (int v : own) AddPersonArc(p, net, v, person.parents[k], person.sex, person.style, person.name);
  };
  // By this pass the vectors exist and must go as well.
  auto fail = [&](const std::string& line) {
    TooBig(p, st, line);
    vec.Dispose();
  };
  auto year = [&](bool& held) { return ReadFollowingYear(p, st, held); };

  more = NextNetworkLine(p, st);
  while (more) {
    line = p.InputLine;
    bool bad = false, held = false;
    int pos = 1;
    if (GedcomRecordLineAt(line, pos)) {
      closePerson();
      currentFamily = -1;
      int idPos = pos;
      std::string_view type = GedcomRecordTypeView(line, pos);
      if (type == "INDI") {
        // A fresh Person clears the families, years and name of the previous one.
        person = Person();
        person.open = true;
        int number = ParseXrefNumber(line, idPos, L, bad);
        person.key = key(number);
        person.number = shown(number);
      } else if (type == "FAM") {
        // The family's vertex as the first pass numbered it.
        int number = ParseXrefNumber(line, idPos, L, bad);
        if (!bad) currentFamily = key(number);
      }
    } else if (person.open) {
      std::string_view tag = GedcomTagView(line, pos);
      std::string_view value = PgraphTagValue(line, pos);
      if (tag == "NAME") {
        // A double quote inside the name would end the quoted arc label in AddPersonArc too early.
        person.name = InLabel(p, ReplaceChar(value, '"', '-'));
        // Zero for a married person, whose name goes into the family label at the FAMS line
        // instead.
        int v = single[size_t(person.key)];
        if (v && records) net.vd[size_t(v)]->id = person.name;
      } else if (tag == "SEX") {
        bool f = GedcomFirstToken(value) == "F";
        person.sex = f ? 2 : 1;
        person.style = f ? kDots : kSolid;
      } else if (tag == "FAMS") {
        int f = ParseXrefNumber(line, pos, L, bad);
        int v = f >= 0 ? family[size_t(f)] : 0;
        if (v && records) {
          std::string& label = net.vd[size_t(v)]->id;
          // A label still in its default form "v" plus number means that no spouse has been
          // entered. A woman is appended and anyone else put in front, so "John & Mary" results
          // whichever record comes first. NAME and SEX must precede FAMS, as the label is made on
          // the spot.
          if (label == "v" + IntToText(v)) label = person.name;
          else if (person.sex == 2) label += " & " + person.name;
          else label = person.name + " & " + label;
        }
        if (f >= 0) person.families.push_back(f);
      } else if (tag == "FAMC") {
        int f = ParseXrefNumber(line, pos, L, bad);
        if (f >= 0) {
          // The number is kept even when the file has no such family; only the arc needs a vertex.
          person.famc = shown(f);
          if (family[size_t(f)]) person.parents.push_back(family[size_t(f)]);
        }
      } else if (tag == "BIRT") {
        person.birth = year(held);
      } else if (tag == "DEAT") {
        person.death = year(held);
      }
    } else if (currentFamily >= 0) {
      int tpos = 1;
      if (GedcomTagView(line, tpos) == "MARR") {
        int y = year(held);
        int v = family[size_t(currentFamily)];
        if (y != kPgraphMissingYear && v) vec[kMarriage][size_t(v)] = y;
      }
    }
    if (bad) return fail(line);
    // A line that year() read too far is already in InputLine, and reading again would lose it.
    more = held || NextNetworkLine(p, st);
  }
  // The last individual's arcs are drawn here when no further record closes it.
  closePerson();
}

// st.net must already hold n + families vertices: individuals take 1 to n and families follow, so
// with n = 10 the first family is vertex 11.
void ReadGedcomBipartitePgraph(Program& p, NetworkReadState& st) {
  Network& net = *st.net;
  const int n = st.n, families = st.gedcomFamilies;
  const int L = st.gedcomLargestIndividual;
  const bool records = net.HasVertexData();
  VectorSet vec(p, net, {". Year of Birth in N", ". Year of Marriage in N", ". Year of Death in N"});
  const DescRef female = NewDescCell(" ellipse"), male = NewDescCell(" triangle"), box = NewDescCell(" box");
  if (records)
    for (int k = n + 1; k <= n + families; ++k) {
      // The separator is there from the start, so the husband can be put before it and the wife
      // after it in either order.
      net.vd[size_t(k)]->id = " & ";
      net.vd[size_t(k)]->opis = box;
    }
  std::vector<int> index(size_t(std::max(L, n)) + 1, 0);
  int nextPerson = 0, nextFamily = 0, v = 0, fv = 0;
  // Set by the first HUSB, WIFE or CHIL line of a family; a marriage year read before that is not
  // stored.
  bool member = false;
  enum { kNone, kIndividual, kFamily } record = kNone;
  auto label = [&](int x) -> std::string { return records ? net.vd[size_t(x)]->id : "v" + IntToText(x); };
  auto arc = [&](int from, int to, bool man, const std::string& name) {
    AddPersonArc(p, net, from, to, man ? 1 : 2, man ? kSolid : kDots, name);
  };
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
      record = kNone;
      // Individuals beyond the counted n would run into the family vertices, so they are skipped
      // along with their lines.
      if (type == "INDI" && nextPerson < n) {
        int i = ParseXrefNumber(line, idPos, L, bad);
        if (!bad) {
          v = ++nextPerson;
          index[size_t(i >= 0 ? i : L)] = v;
          record = kIndividual;
        }
      } else if (type == "FAM" && nextFamily < families) {
        fv = n + ++nextFamily;
        member = false;
        record = kFamily;
      }
    } else if (record == kIndividual) {
      std::string_view tag = GedcomTagView(line, pos);
      std::string_view value = PgraphTagValue(line, pos);
      if (tag == "NAME") {
        if (records) net.vd[size_t(v)]->id = InLabel(p, ReplaceChar(value, '"', '-'));
      } else if (tag == "SEX") {
        if (records) net.vd[size_t(v)]->opis = GedcomFirstToken(value) == "F" ? female : male;
      } else if (tag == "BIRT" || tag == "DEAT") {
        int y = year(held);
        if (y != kPgraphMissingYear) vec[tag == "BIRT" ? 0 : 2][size_t(v)] = y;
      }
    } else if (record == kFamily) {
      std::string_view tag = GedcomTagView(line, pos);
      auto pointer = [&] {
        int i = ParseXrefNumber(line, pos, L, bad);
        // Only individuals already read have a vertex here, so their records must precede the
        // families that point to them.
        return i >= 0 ? index[size_t(i)] : 0;
      };
      if (tag == "HUSB") {
        int h = pointer();
        if (h) {
          if (records) net.vd[size_t(fv)]->id = label(h) + label(fv);
          // Arcs go from family to spouse and from child to family, so a path leads from child
          // through family to parent. The label names the individual at either end.
          arc(fv, h, true, label(h));
        }
        member = true;
      } else if (tag == "WIFE") {
        int w = pointer();
        if (w) {
          if (records) net.vd[size_t(fv)]->id += label(w);
          arc(fv, w, false, label(w));
        }
        member = true;
      } else if (tag == "CHIL") {
        int c = pointer();
        if (c) {
          // The sex comes from the shape that the child's SEX line has set.
          bool son = records && net.vd[size_t(c)]->opis == male;
          arc(c, fv, son, label(c));
        }
        member = true;
      } else if (tag == "MARR") {
        int y = year(held);
        if (y != kPgraphMissingYear && member) vec[1][size_t(fv)] = y;
      }
    }
    // Checked once per line for both record numbers and pointers, before the next line is read, so
    // that the message shows the line at fault.
    if (bad) {
      TooBig(p, st, line);
      vec.Dispose();
      return;
    }
    more = held || NextNetworkLine(p, st);
  }
}

}  // namespace tulvo
