// Vectors: a real value per vertex, their list, and the vector file .vec (own files and sections of a
// project file). Arrays are 1-based: values 1..dimen, slot 0 unused.
#pragma once

#include <string>
#include <vector>

#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Core;

struct vec {
  std::vector<double> p;  // values 1..dimen
  int oznaka_tabele = 0;
  std::string vsebina;  // the title
  int dimen = 0;
  vec* nasl = nullptr;  // next vector of the list
};
using kazvec = vec*;

// The vectors of a run: the list owns them.
struct VectorLists {
  kazvec VectorList = nullptr, CurrentVector = nullptr, SecondVector = nullptr;
  kazvec LastVectorHint = nullptr;  // the last of the list (model/objlist.h)
  int NextVectorNumber = 1;

  VectorLists() = default;
  VectorLists(const VectorLists&) = delete;
  VectorLists& operator=(const VectorLists&) = delete;
  ~VectorLists();
};

// A value of at least this is missing.
inline constexpr double kMissingValue = 999999998.0;

// Appends a vector of n values (0) with the next number and a title of 12 blanks; current := it.
kazvec NewVector(Core& p, kazvec& list, kazvec& current, int n);
void ClearRealArray(std::vector<double>& a, int n);
void FillVectorWithMissing(vec& v, int n);
kazvec FindVectorByTitle(const Core& p, const std::string& title);
// Unlinks and frees `current`; current := the list head. log: "V 3 DV  (10)", or "V 3 DV1  (10)" with
// giveBack, which also gives the number back; without log the number is given back silently.
void DisposeVector(Core& p, kazvec& list, kazvec& current, bool log, bool giveBack);
// "Dispose <title> ?"; on Yes disposes with log and without giving the number back.
bool AskDisposeVector(Core& p, kazvec& list, kazvec& current);

// Reads a .vec file (".vec" added unless the name has an extension) or, with ownFile false, a vector
// section of the open project file (name: the section's object name). A file with k values per line
// gives k vectors; current := the first. A failed read leaves no vector behind.
bool ReadVectorFile(Core& p, kazvec& list, const std::string& name, kazvec& current, bool ownFile);
// Writes one vector (rows 0) or, with rows > 0, every vector whose number is a member of the current
// cluster, as columns of `rows` rows.
bool WriteVectorFile(Core& p, const vec& v, const std::string& name, int rows, bool ownFile);
struct ObjectView;
// Lists the vector ("Viewing Vector   ---    " and its title), values with 6 decimals in 30 characters.
void ViewVector(Core& p, const vec& v, const ObjectView& view);
// File > Vector > Read: true when a file was read; the selector shows the result.
bool ReadVectorWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector);

}  // namespace tulvo
