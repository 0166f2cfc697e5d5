// The network window: a view face, where the network listing writes a network as text into the memo,
// and an editor face, where the lines at one vertex of the current network stand one a row in a list
// and are added, deleted, changed and subdivided at once, each edit but the subdivision logging its E
// line. The rows are formatted only when shown, so that a vertex with a million lines opens at once.
#pragma once

#include <string>
#include <vector>

#include "files/netlisting.h"
#include "model/network.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

class TForm2 : public tk::Form {
 public:
  explicit TForm2(Program& p);

  tk::Memo& Memo1 = Make<tk::Memo>("Memo1");
  tk::VirtualListBox& Lineslist = Make<tk::VirtualListBox>("Lineslist");
  tk::MenuItem& File1;
  tk::MenuItem& Save1;    // "Append to Report"
  tk::MenuItem& SaveAs1;  // "Save As"
  tk::FileDialogSpec SaveDialog1;

  // True while the drawing window opened the editor: a subdivision then repaints the drawing and offers
  // the mirror question.
  bool EditFromDrawing = false;

  // (Re)builds the editor on vertex v of the current network and shows the window. selectRow >= 0
  // selects that row; a negative one the last row whose other end is -selectRow.
  void ListVertexLines(int v, int selectRow);
  // The view face for the network listing.
  NetworkView View() { return {*this, Memo1, Lineslist}; }

  // Events.
  void FormActivate();
  void LineslistDblClick();
  void LineslistMouseUp(int button);
  void Save1Click();
  void SaveAs1Click();

  // The text of row i and the number of line rows (the "Newline" row follows them).
  std::string Row(int i) const;
  int LineRows() const { return int(rows_.size()); }

 private:
  struct RowFields {
    int relation = 0, first = 0, second = 0;
    bool edge = false;
    char kind = '.';
    std::string valueText;
    double value = 0;
  };
  void FormatRow(LineRef e, std::string& out) const;
  // The length of the row FormatRow makes, found without making it (the widest row sets the scroll range).
  size_t RowLength(LineRef e) const;
  bool ReadRow(int i, RowFields& f) const;
  void AddLineAt(int v);
  void DeleteRowLine(int v, int row);
  void ChangeRowLine(int v, int row);
  void SubdivideRowLine(int v, int row);
  std::vector<std::string> ListedRows() const;
  Program& p_;
  const Network* listed_ = nullptr;  // the network whose lines the rows show
  int vertex_ = 0;
  std::vector<LineRef> rows_;
};

// The network window of the run (null in a run without the windows of the layers above the core).
TForm2* NetworkWindow(Program& p);
// File > Network > Edit: asks for a vertex of the current network and opens the editor on it.
void AskEditVertexLines(Program& p);

}  // namespace tulvo
