/*
 * Creates, reads, writes, lists and deletes vectors, which are nodes of singly linked lists joined
 * by nasl, with their values in p[1..dimen] and slot 0 unused. Each new vector takes its number
 * from the shared NextVectorNumber, and deletion can step that counter back. Reading learns the
 * number of columns from the first data line, makes one vector for each, fills them row by row,
 * and removes them again on failure. Reading and writing use either a file of their own or one the
 * caller has open, as ownFile tells; only the former is closed and logged here.
 */
#include "model/vector.h"

#include <algorithm>
#include <cmath>

#include "model/core.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/objlist.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"

namespace tulvo {

VectorLists::~VectorLists() {
  while (VectorList != nullptr) {
    // The link is read before the delete, because it lies in the node being freed.
    kazvec next = VectorList->nasl;
    delete VectorList;
    VectorList = next;
  }
}

kazvec NewVector(Core& p, kazvec& list, kazvec& current, int n) {
  kazvec v = new vec;
  // One slot more than n, since values are counted from 1; a negative n still gets slot 0.
  v->p.assign(size_t(std::max(n, 0)) + 1, 0.0);
  v->dimen = n;
  v->vsebina = std::string(12, ' ');
  v->oznaka_tabele = p.Vectors.NextVectorNumber++;
  kazvec none = nullptr;
  // The hint for the list's end belongs to the main list, which is recognised by its address. Any
  // other list gets a throwaway null hint, so that it cannot disturb the main one.
  AppendToObjectList(list, &list == &p.Vectors.VectorList ? p.Vectors.LastVectorHint : none, v);
  current = v;
  return v;
}

// The array must hold at least n + 1 elements; slot 0 is left as it is.
void ClearRealArray(std::vector<double>& a, int n) { std::fill(a.begin() + 1, a.begin() + 1 + n, 0.0); }

void FillVectorWithMissing(vec& v, int n) { std::fill(v.p.begin() + 1, v.p.begin() + 1 + n, kMissingValue); }

kazvec FindVectorByTitle(const Core& p, const std::string& title) {
  for (kazvec v = p.Vectors.VectorList; v != nullptr; v = v->nasl)
    if (v->vsebina == title) return v;
  return nullptr;
}

void DisposeVector(Core& p, kazvec& list, kazvec& current, bool log, bool giveBack) {
  // Kept apart because current may be the same variable as L.CurrentVector, which is changed below
  // before the vector is freed.
  kazvec gone = current;
  if (gone == nullptr) return;
  kazvec none = nullptr;
  kazvec& hint = &list == &p.Vectors.VectorList ? p.Vectors.LastVectorHint : none;
  if (list == gone) {
    list = gone->nasl;
    ObjectLeftList(hint, gone, kazvec(nullptr));
  } else {
    kazvec prev = list;
    while (prev != nullptr && prev->nasl != gone) prev = prev->nasl;
    if (prev == nullptr) return;  // not in this list: leave it alone
    prev->nasl = gone->nasl;
    ObjectLeftList(hint, gone, prev);
  }
  // Without a log line the number is given back in every case, with one only on giveBack. The
  // counter merely steps down by one, so several vectors must go newest first for their numbers to
  // be the ones returned.
  if (log) {
    AppendToLog(p, "V " + IntToText(gone->oznaka_tabele) + (giveBack ? " DV1" : " DV") + "  (" +
                       IntToText(gone->dimen) + ")");
    if (giveBack) --p.Vectors.NextVectorNumber;
  } else {
    --p.Vectors.NextVectorNumber;
  }
  VectorLists& L = p.Vectors;
  // current may be a caller's local variable, as in ReadVectorFile, so the shared pointers are
  // moved off the vector separately, before the delete leaves them dangling.
  if (L.CurrentVector == gone) L.CurrentVector = L.VectorList;
  if (L.SecondVector == gone) L.SecondVector = nullptr;
  delete gone;
  current = list;
}

bool AskDisposeVector(Core& p, kazvec& list, kazvec& current) {
  if (current == nullptr) return false;
  if (!AskYesNo(p.dialogs, "Dispose " + current->vsebina + " ?")) return false;
  DisposeVector(p, list, current, true, false);
  return true;
}

namespace {

// Splits a data line into reals (signed-token rules). False at the first token that is no real.
bool ParseRow(const std::string& line, std::vector<double>& out) {
  out.clear();
  const size_t len = line.size();
  size_t i = 0;
  for (;;) {
    while (i < len && line[i] == ' ') ++i;
    // An unclosed quote leaves the scanner at the length plus 2, which makes i = len + 1, so a
    // test for equality would miss the end. A blank line returns true with no values, and the
    // caller must check for that.
    if (i >= len) return true;
    char c = line[i];
    double x = 0;
    // These are the characters with which ScanQuotedSignedToken starts an unquoted token. Handling
    // them here on a view spares a string for each number; a word takes this way too and fails in
    // the conversion.
    if ((c >= '0' && c <= '9') || c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      // An unquoted token runs to the next blank.
      size_t end = line.find(' ', i);
      if (end == std::string::npos) end = len;
      if (!TryTextToReal(std::string_view(line).substr(i, end - i), x)) return false;
      i = end;
    } else {
      // The scanner counts positions from 1 and this loop from 0, hence the shift before the call
      // and back after it.
      int pos = int(i) + 1;
      std::string token = ScanQuotedSignedToken(line, pos);
      if (!TryTextToReal(token, x)) return false;
      i = size_t(pos - 1);
    }
    out.push_back(x);
  }
}

}  // namespace

bool ReadVectorFile(Core& p, kazvec& list, const std::string& name, kazvec& current, bool ownFile) {
  const std::string title = "Reading Vector   ---    " + name;
  if (p.state.MacroPlaying) ReportLine(p, title);
  else BeginReport(p, title);

  const std::string fileName = WithExtension(name, ".vec");
  bool ok = true;
  int n = 0;
  // NewVector overwrites current with each vector it makes, so the old one is kept for the failure
  // path.
  kazvec before = current;
  std::vector<kazvec> made;
  if (!ReadVerticesHeader(p, fileName, ownFile, n)) {
    ok = false;
  } else {
    std::vector<double> row;
    ReadInputLine(p);
    if (!ParseRow(p.InputLine, row)) {
      FailAndCloseFile(p, "Error reading file!", ok);
    } else if (row.empty()) {
      // A first data line without a value gives no column to read into.
      std::string bad = p.InputLine;
      FailAndCloseFile(p, "Error reading file!", ok);
      p.dialogs.Information("Error in line: " + bad);
    } else if (!FitsInMemory(p, uint64_t(row.size()) * (uint64_t(std::max(n, 0)) + 1) * sizeof(double))) {
      FailAndCloseFile(p, kNotEnoughMemory, ok);
    } else {
      const size_t k = row.size();
      for (size_t i = 0; i < k; ++i) {
        kazvec v = NewVector(p, list, current, n);
        // A single column gives "7. a.vec (100)"; with several, the second gives "8. a.vec : 2
        // (100)".
        v->vsebina = IntToText(v->oznaka_tabele) + ". " + name +
                     (k == 1 ? std::string() : " : " + IntToText(int64_t(i) + 1)) + " (" + IntToText(n) + ")";
        made.push_back(v);
      }
      // Row 1 is the line already read; rows beyond n and values beyond the k-th have no place.
      int j = 1;
      for (;;) {
        if (j <= n) {
          // A row with fewer than k values leaves the remaining columns at the 0 that NewVector
          // put there, as do rows missing at the end.
          size_t m = std::min(k, row.size());
          for (size_t i = 0; i < m; ++i) made[i]->p[size_t(j)] = row[i];
        }
        if (!ReadInputLine(p) || IsSectionEnd(p.InputLine)) break;
        ++j;
        // Rows beyond n are parsed as well, so a bad token there still fails the whole read.
        if (!ParseRow(p.InputLine, row)) {
          std::string bad = p.InputLine;
          FailAndCloseFile(p, "Error reading file!", ok);
          p.dialogs.Information("Error in line: " + bad);
          break;
        }
      }
    }
  }
  if (ok) {
    // made cannot be empty here, because an empty first row has already failed. The first column
    // becomes current, although NewVector left the last one there.
    current = made.front();
    if (ownFile) {
      CloseObjectFile(p);
      // While a macro is recorded, the log gets "?" in place of the name, which makes the replay
      // ask for the file.
      AppendToLog(p, "V " + IntToText(made.front()->oznaka_tabele) + " RDV \"" +
                         (p.state.MacroRecording ? std::string("?") : name) + "\" (" + IntToText(n) + ")");
    }
  } else {
    // No half-read vector stays: the newest goes first, so that every number is given back.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      // A copy is passed because DisposeVector sets its argument to the head of the list, which
      // would overwrite the entry in made.
      kazvec v = *it;
      DisposeVector(p, list, v, false, true);
    }
    // Must follow the loop: disposing of the shared current vector moves that pointer to the head
    // of the list.
    current = before;
  }
  EndReport(p);
  return ok;
}

namespace {

bool IsIntegral(double x) { return std::fabs(x - std::trunc(x)) <= 1e-6; }

}  // namespace

bool WriteVectorFile(Core& p, const vec& v, const std::string& name, int rows, bool ownFile) {
  const std::string fileName = ownFile ? WithExtension(name, ".vec") : name;
  std::vector<const vec*> selected;
  // One format serves the whole file: a single value with a fraction gives every value 7 decimals.
  bool integral = true;
  if (rows > 0) {
    const skupina* c = p.Clusters.CurrentCluster;
    // The cluster holds vector numbers. Columns come out in the order of the vector list, not in
    // that of the cluster.
    for (kazvec w = p.Vectors.VectorList; w != nullptr; w = w->nasl)
      if (c != nullptr && IsInCircularList(c->k, w->oznaka_tabele)) selected.push_back(w);
    // Rows of values need vectors that have them: with none selected the file would be rows of blanks.
    if (selected.empty()) {
      ShowWarning(p.dialogs, "No vector of the current cluster has " + IntToText(rows) + " values!");
      return false;
    }
    for (const vec* w : selected) {
      // A column shorter than the rows would be read past its end.
      if (w->dimen < rows) {
        ShowWarning(p.dialogs, "Vectors must be of the same dimension!");
        return false;
      }
      for (int i = 1; i <= w->dimen && integral; ++i) integral = IsIntegral(w->p[size_t(i)]);
    }
  } else {
    for (int i = 1; i <= v.dimen && integral; ++i) integral = IsIntegral(v.p[size_t(i)]);
  }

  const std::string title = "Saving vector to file   ---    " + fileName;
  if (ownFile) {
    if (!CreateObjectFileForWriting(p, fileName, title)) return false;
  } else {
    WriteOutputLine(p, "*Vector " + ProjectHeadName(p, v.vsebina));
    BeginReport(p, title);
  }
  if (rows == 0) {
    WriteOutputLine(p, "*Vertices " + IntToText(v.dimen));
    for (int64_t i = 1; i <= v.dimen; ++i) WriteOutputLine(p, RealToText(v.p[size_t(i)], 0, integral ? 0 : 7));
  } else {
    std::string line = "*Vertices " + IntToText(rows);
    // The header is filled to the 20 blanks that begin each row, so the vector numbers stand above
    // their columns: "*Vertices 100" has 13 characters and gets 7 blanks.
    if (line.size() < 20) line.resize(20, ' ');
    for (const vec* w : selected) line += IntToTextWidth(w->oznaka_tabele, integral ? NumberWidth : 30);
    WriteOutputLine(p, line);
    for (int64_t r = 1; r <= rows; ++r) {
      line.assign(20, ' ');
      for (const vec* w : selected)
        line += integral ? RealToText(w->p[size_t(r)], NumberWidth, 0) : RealToText(w->p[size_t(r)], 30, 7);
      WriteOutputLine(p, line);
    }
  }
  if (ownFile) {
    // A failed close counts as a failed save and returns before the log line, so the log names
    // only files that were closed successfully.
    if (!CloseObjectFile(p)) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + fileName, ok);
      return false;
    }
    // Rows of the vectors of the current cluster: the line names the cluster before the size, so that
    // the replay writes the same vectors.
    const std::string cluster = rows > 0 ? " " + IntToText(p.Clusters.CurrentCluster->oznaka_tabele) : std::string();
    AppendToLog(p, "V " + IntToText(v.oznaka_tabele) + " WV \"" + fileName + "\" " + IntToText(rows) + cluster +
                       " (" + IntToText(v.dimen) + ")");
  }
  EndReport(p);
  return true;
}

void ViewVector(Core& p, const vec& v, const ObjectView& view) {
  const int n = v.dimen;
  ListObjectLines(p, view, "Viewing Vector   ---    " + v.vsebina, n, [&](int i) {
    return IntToTextWidth(i, NumberWidth) + ". " + RealToText(v.p[size_t(i)], 30, 6) + CurrentNetworkLabel(p, n, i);
  });
}

bool ReadVectorWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector) {
  dialog.fileName.clear();
  dialog.filter = "Tulvo vectors (*.vec)|*.vec";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.OpenFile(dialog)) return false;
  VectorLists& L = p.Vectors;
  int before = L.NextVectorNumber;
  bool ok = ReadVectorFile(p, L.VectorList, dialog.fileName, L.CurrentVector, true);
  if (ok) {
    // Each vector made takes one number, so the difference counts the columns read. A single one
    // is added to the selector; with more the selector is filled anew, since CurrentVector gives
    // only the first title.
    if (L.NextVectorNumber - before == 1) AddTitleToSelector(selector, L.CurrentVector->vsebina);
    else FillVectorCombo(p, L.CurrentVector, selector);
  }
  // The directory is remembered even when the read failed, so the next dialog starts there; Cancel
  // has returned earlier and leaves it unchanged.
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
  return ok;
}

}  // namespace tulvo
