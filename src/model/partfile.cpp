/*
 * Reads partitions and permutations from text files, writes them back and lists them in a window;
 * both kinds share one integer array per object and one set of routines, with a flag choosing
 * headers, extensions and log codes. A read goes from the vertices header through the value lines,
 * token by token, into a newly created object that becomes the current one only if the whole read
 * succeeds. Values are held from index 1, so index 0 of the array is never a vertex. With ownFile
 * set, a routine also closes the file and logs the operation; otherwise it works inside a file
 * that its caller has open.
 */
#include "model/partfile.h"

#include <algorithm>
#include <charconv>

#include "model/core.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/text.h"

namespace tulvo {

namespace {


// The separators of the value lines: those of ScanRangeToken.
bool IsValueSeparator(char c) {
  switch (c) {
    case ' ': case '(': case ')': case ',': case '-': case '/': case '[': case ']': case '|': return true;
    default: return false;
  }
}

// The next token of a value line from byte i on (ScanRangeToken's split, without making strings);
// false when only separators are left.
bool NextValueToken(std::string_view line, size_t& i, std::string_view& token) {
  // Advances i past the token, so repeated calls walk the line: "3 (12)" gives "3" with i = 1,
  // then "12" with i = 5, then false. A token returned is never empty, and it points into the
  // line, so it is good only while the line is unchanged.
  const size_t n = line.size();
  while (i < n && IsValueSeparator(line[i])) ++i;
  if (i >= n) return false;
  size_t start = i;
  while (i < n && !IsValueSeparator(line[i])) ++i;
  token = line.substr(start, i - start);
  return true;
}

// A whole number token: plain digits directly, anything else by the general rule (signs, hexadecimal).
bool ValueOfToken(std::string_view token, int32_t& v) {
  // Nine digits at most give 999999999, which fits in 32 bits, so the sum below cannot overflow;
  // longer tokens take the general rule.
  if (token.size() <= 9) {
    int32_t x = 0;
    bool digits = true;
    for (char c : token) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      x = x * 10 + (c - '0');
    }
    if (digits) {
      v = x;
      return true;
    }
  }
  return TryTextToInt(token, v);
}

// While a macro is being recorded the log gets "?" in place of the file's name.
std::string QuotedFileName(const Core& p, const std::string& name) {
  return "\"" + (p.state.MacroRecording ? std::string("?") : name) + "\"";
}

}  // namespace

// "a/b.clu" gives "a", "b.clu" gives "." and "/b.clu" keeps its slash, since cutting it would
// leave an empty name.
std::string DirectoryOfFile(const std::string& fileName) {
  size_t slash = fileName.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return fileName.substr(0, 1);
  return fileName.substr(0, slash);
}

void AddTitleToSelector(tk::ComboBox& selector, const std::string& title) {
  selector.AddItem(title);
  // The new item is selected by its position at the end, so an earlier item with the same title
  // cannot be picked instead.
  selector.SetItemIndex(selector.Count() - 1);
  selector.SetText(title);
}

bool ReadPartitionHeader(Core& p, const std::string& name, bool ownFile, int& n) {
  return ReadVerticesHeader(p, WithExtension(name, ".clu"), ownFile, n);
}

bool ReadPartitionFile(Core& p, kazclu& list, const std::string& name, kazclu& object, bool partition,
                       bool ownFile) {
  const std::string kindWord = partition ? "Partition" : "Permutation";
  const std::string title = "Reading " + kindWord + "   ---    " + name;
  if (p.state.MacroPlaying) ReportLine(p, title);
  else BeginReport(p, title);

  bool ok = true;
  int n = 0;
  // Kept so that a failed read can make the previously current object current again.
  kazclu before = object;
  if (!ReadPartitionHeader(p, name, ownFile, n)) {
    ok = false;
  } else if (!FitsInMemory(p, (uint64_t(std::max(n, 0)) + 1) * sizeof(int))) {
    FailAndCloseFile(p, kNotEnoughMemory, ok);
  } else {
    p.InputLine.clear();
    kazclu obj = NewPartition(p, list, object, n, partition);
    int filled = 0;
    int* values = obj->p.data();
    while (ok && ReadInputLine(p)) {
      const std::string& line = p.InputLine;
      // A section line ends the values without an error, even when fewer than n were read.
      if (IsSectionEnd(line)) break;
      size_t at = 0;
      std::string_view token;
      while (NextValueToken(line, at, token)) {
        int32_t v = 0;
        if (!ValueOfToken(token, v)) {
          // The line is a reference to p.InputLine, so it is copied before the file is closed and
          // the message still shows what was read.
          std::string bad = line;
          FailAndCloseFile(p, "Error reading file!", ok);
          p.dialogs.Information("Error in line: " + bad);
          break;
        }
        // With n = 3, the line "1 2 3 4" fills indexes 1 to 3 and drops the 4. Surplus tokens are
        // still parsed, so a malformed one fails the read.
        if (filled < n) values[++filled] = v;  // values beyond the n-th have no place and are ignored
      }
    }
    if (ok) {
      obj->vsebina = IntToText(obj->oznaka_tabele) + ". " + name + " (" + IntToText(n) + ")";
      if (ownFile) {
        CloseObjectFile(p);
        AppendToLog(p, std::string(partition ? "C " : "P ") + IntToText(obj->oznaka_tabele) +
                           (partition ? " RDC " : " RDP ") + QuotedFileName(p, name) + " (" + IntToText(n) + ")");
      }
    } else {
      // A half-read object never stays: it goes, and so does its number.
      DisposePartition(p, list, object, partition ? kPartitionKind : kPermutationKind, false, true);
      object = before;
    }
  }
  EndReport(p);
  return ok;
}

bool WritePartitionFile(Core& p, const clu1& object, const std::string& name, bool partition, bool ownFile) {
  const std::string fileName = ownFile ? WithExtension(name, partition ? ".clu" : ".per") : name;
  const std::string title =
      std::string(partition ? "Saving partition to file   ---    " : "Saving permutation to file   ---    ") + fileName;
  if (ownFile) {
    if (!CreateObjectFileForWriting(p, fileName, title)) return false;
  } else {
    WriteOutputLine(p, std::string(partition ? "*Partition " : "*Permutation ") + ProjectHeadName(p, object.vsebina));
    BeginReport(p, title);
  }
  WriteOutputLine(p, "*Vertices " + IntToText(object.dimen));
  char buf[16];
  // The 64-bit counter can pass the largest int dimen without overflowing. The longest 32-bit
  // value, -2147483648, has 11 characters and fits the buffer; to_chars adds no closing zero, so
  // the length comes from r.ptr.
  for (int64_t i = 1; i <= object.dimen; ++i) {
    auto r = std::to_chars(buf, buf + sizeof buf, object.p[size_t(i)]);
    WriteOutputLine(p, std::string_view(buf, size_t(r.ptr - buf)));
  }
  if (ownFile) {
    // The result of closing decides whether the save succeeded, so the log line is written only
    // after it.
    if (!CloseObjectFile(p)) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + fileName, ok);
      return false;
    }
    AppendToLog(p, std::string(partition ? "C " : "P ") + IntToText(object.oznaka_tabele) +
                       (partition ? " WC " : " WP ") + "\"" + fileName + "\" (" + IntToText(object.dimen) + ")");
  }
  EndReport(p);
  return true;
}

std::string CurrentNetworkLabel(const Core& p, int n, int v) {
  const Network* net = p.nets.CurrentNetwork;
  // The label is given only if the current network has exactly n vertices, as otherwise the
  // numbers would refer to different vertices. The range check on v matters for permutations,
  // where v is a value read from a file.
  if (net == nullptr || !net->HasVertexData() || net->dimen != n || v < 1 || v > n) return {};
  const VertexRef& r = net->vd[size_t(v)];
  return r ? " - " + r->id : std::string();
}

bool ListObjectLines(Core& p, const ObjectView& view, const std::string& caption, int count,
                     const std::function<std::string(int)>& line) {
  view.Memo1.Clear();
  view.File1.SetVisible(true);
  view.Redisplay1.SetVisible(false);
  view.editor.SetVisible(false);
  view.window.SetCaption(caption);
  view.window.Show();
  for (int i = 1; i <= count; ++i) {
    if ((i == 1001 || i == 10001) && !p.dialogs.YesNo("Still want to continue?")) return false;
    view.Memo1.AddLine(line(i));
  }
  if (p.state.AutoReport) AppendLinesToReport(p, view.window, view.Memo1.Lines(), "");
  return true;
}

void ViewPartition(Core& p, const clu1& object, const ObjectView& view) {
  const int n = object.dimen;
  ListObjectLines(p, view, "Viewing Partition   ---    " + object.vsebina, n, [&](int i) {
    return IntToTextWidth(i, NumberWidth) + ". " + IntToTextWidth(object.p[size_t(i)], 10) +
           CurrentNetworkLabel(p, n, i);
  });
}

void ViewPermutation(Core& p, const clu1& object, const ObjectView& view) {
  const int n = object.dimen;
  ListObjectLines(p, view, "Viewing Permutation ---    " + object.vsebina, n, [&](int i) {
    int v = object.p[size_t(i)];
    // The label belongs to the vertex v placed at position i, whereas a partition's listing labels
    // vertex i itself.
    return IntToTextWidth(i, NumberWidth) + ". " + IntToTextWidth(v, 10) + CurrentNetworkLabel(p, n, v);
  });
}

namespace {

bool ReadWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector, bool partition) {
  dialog.fileName.clear();
  dialog.filter = partition ? "Tulvo partitions (*.clu)|*.clu" : "Tulvo permutations (*.per)|*.per";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.OpenFile(dialog)) return false;
  PartitionLists& L = p.Partitions;
  bool ok = partition ? ReadPartitionFile(p, L.PartitionList, dialog.fileName, L.CurrentPartition, true, true)
                      : ReadPartitionFile(p, L.PermutationList, dialog.fileName, L.CurrentPermutation, false, true);
  if (ok) AddTitleToSelector(selector, (partition ? L.CurrentPartition : L.CurrentPermutation)->vsebina);
  // The directory is remembered even when the read failed, so the next dialog opens where the user
  // last chose a file; a cancelled dialog leaves it as it was.
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
  return ok;
}

}  // namespace

bool ReadPartitionWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector) {
  return ReadWithDialog(p, dialog, selector, true);
}

bool ReadPermutationWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector) {
  return ReadWithDialog(p, dialog, selector, false);
}

}  // namespace tulvo
