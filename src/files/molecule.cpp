/*
 * Passes five head lines, the third of which gives the bond colour, gathers the element
 * definitions, fills the vertices from the atom lines and adds an edge for a bond whose two atoms
 * are found. The stages share p.InputLine as their look-ahead line. Full labels such as "C12" must
 * stay in the records until the bonds are resolved by them; only then are they cut down to the
 * element.
 */
#include "files/molecule.h"

#include <string>

#include "files/netread.h"
#include "files/nettokens.h"
#include "model/network.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

using namespace netfile;

namespace {

// The element symbol of an atom label, two characters: a one-letter symbol (followed by a digit 1-9)
// gets a trailing blank.
std::string ElementSymbol(std::string_view label) {
  // "C12" gives "C " and "Cl3" gives "Cl"; the blank keeps the key of C from matching in "Cl".
  std::string s(label.substr(0, 2));
  if (s.size() == 2 && s[1] >= '1' && s[1] <= '9') s[1] = ' ';
  if (s.size() < 2) s.resize(2, ' ');
  return s;
}

// " x_fact s y_fact s ic r g b" from the element's definition; what the definition lacks is left out.
std::string AtomDescription(const std::string& definitions, const std::string& symbol) {
  size_t at = definitions.find(symbol);
  if (at == std::string::npos) return {};
  size_t eq = definitions.find('=', at);
  if (eq == std::string::npos) return {};
  size_t i = eq + 1;
  std::string size(RangeToken(definitions, i));
  std::string text = " x_fact " + size + " y_fact " + size;
  size_t open = definitions.find('(', i);
  if (open == std::string::npos) return text;
  i = open + 1;
  std::string r(RangeToken(definitions, i));
  std::string g(RangeToken(definitions, i));
  std::string b(RangeToken(definitions, i));
  return text + " ic " + r + " " + g + " " + b;
}

}  // namespace

bool IsBondsLine(std::string_view line) {
  for (size_t at = line.find(';'); at != std::string_view::npos; at = line.find(';', at + 1))
    if (HasWordAt(line, at + 1, "BONDS")) return true;
  return false;
}

void ReadMoleculeFile(Program& p, NetworkReadState& st) {
  Network& net = *st.net;
  const int n = st.n;
  NextNetworkLine(p, st);
  NextNetworkLine(p, st);
  std::string bondColour;
  if (NextNetworkLine(p, st)) {
    size_t i = 0;
    RangeToken(p.InputLine, i);
    // Separate declarators run from left to right, and each call moves i on; as arguments of one
    // call the tokens could change places.
    std::string t2(RangeToken(p.InputLine, i)), t3(RangeToken(p.InputLine, i)), t4(RangeToken(p.InputLine, i));
    bondColour = " c " + t2 + " " + t3 + " " + t4;
  }
  NextNetworkLine(p, st);
  NextNetworkLine(p, st);
  // From here on, more means that p.InputLine holds a line not yet handled. The line that ends the
  // definitions is thus the first atom line, and must not be read past.
  bool more = NextNetworkLine(p, st);
  std::string definitions;
  while (more && p.InputLine.find('=') != std::string::npos) {
    std::string line = p.InputLine;
    // "C=" becomes "C =", so that the two-character key from ElementSymbol finds it.
    if (line.size() >= 2 && line[1] == '=') line.insert(1, " ");
    definitions += line;
    more = NextNetworkLine(p, st);
  }

  const bool records = net.HasVertexData();
  for (int v = 1; more && v <= n; ++v) {
    const std::string& line = p.InputLine;
    if (IsBondsLine(line)) break;
    size_t colon = line.find(':');
    std::string_view label = std::string_view(line).substr(0, colon);
    if (records && net.vd[size_t(v)]) {
      Vertex& rec = *net.vd[size_t(v)];
      rec.id.assign(label.data(), label.size());
      // Without a colon the whole line is the label, and the coordinates are looked for at its
      // end.
      size_t i = colon == std::string::npos ? line.size() : colon + 1;
      rec.x = RealOrZero(QuotedToken(line, i, true));
      rec.y = RealOrZero(QuotedToken(line, i, true));
      rec.z = RealOrZero(QuotedToken(line, i, true));
      rec.koord.reset();
      std::string text = AtomDescription(definitions, ElementSymbol(label));
      auto found = st.descriptionOwners.find(text);
      if (found != st.descriptionOwners.end()) {
        rec.opis = found->second;
      } else {
        rec.opis = NewDescCell(text);
        // The key views the cell's own text. The local text is gone after this atom, and a view of
        // it would dangle in later lookups.
        st.descriptionOwners.emplace(std::string_view(rec.opis->text), rec.opis);
      }
    }
    more = NextNetworkLine(p, st);
  }
  // Up to the bonds line (atom lines beyond the count give no vertex).
  while (more && !IsBondsLine(p.InputLine)) more = NextNetworkLine(p, st);

  if (more) {
    const VertexLabelIndex atoms(net);
    bool first = true;
    while (NextNetworkLine(p, st)) {
      const std::string& line = p.InputLine;
      size_t i = 0;
      std::string_view a = RangeToken(line, i), b = RangeToken(line, i);
      if (a.empty() && b.empty()) continue;
      int u = atoms.Find(a), w = atoms.Find(b);
      if (u == 0 || w == 0) {
        ReportLine(p, "Bond with an unknown atom skipped: " + line);
        continue;
      }
      // The colour goes with the first edge really added: a skipped bond leaves first true, so it
      // does not use the colour up.
      AddLine(net, u, w, 1, 1, 1.0, true, first ? std::string_view(bondColour) : std::string_view());
      first = false;
    }
  }
  // Atom labels become element symbols.
  if (records)
    for (int v = 1; v <= n; ++v)
      if (Vertex* rec = net.vd[size_t(v)].get()) {
        // The cut is at the first digit from 1 to 9, so "C10" becomes "C".
        size_t cut = rec->id.find_first_of("123456789");
        if (cut != std::string::npos) rec->id.resize(cut);
      }
}

}  // namespace tulvo
