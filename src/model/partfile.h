// Partition (.clu) and permutation (.per) files, also as sections of a project file: a "*Vertices n"
// header, then whole numbers separated by blanks or any of ( ) , - / [ ] |, read into entries 1, 2, 3 ...
#pragma once

#include <functional>
#include <string>

#include "model/partition.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Core;

// The header step: in own-file mode opens the file (".clu" added unless the name has an extension, for
// permutations too), then reads up to the "*Vertices" line, echoing comments. n is the header's number;
// a file without a header gives the number of its non-empty lines and, as its own file, is read again
// from its start for the values. False when the file cannot be opened or n is 0.
bool ReadPartitionHeader(Core& p, const std::string& name, bool ownFile, int& n);
// Reads one partition (partition true) or permutation into a new object of the list; `object` then
// refers to it. With ownFile false a section of the open project file is read (name: the section's
// object name): the file is neither opened nor closed, nothing is logged, and the line that ended the
// section stays in InputLine. A failed read leaves no object behind and `object` as it was.
bool ReadPartitionFile(Core& p, kazclu& list, const std::string& name, kazclu& object, bool partition,
                       bool ownFile);
// Writes the object to its own file (".clu" or ".per" added) or as a section of the open project file.
bool WritePartitionFile(Core& p, const clu1& object, const std::string& name, bool partition, bool ownFile);

// File > Partition > Read and File > Permutation > Read: true when an object was read; the selector then
// shows its title.
bool ReadPartitionWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector);
bool ReadPermutationWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector);

// The view face of an object window (partitions, permutations, vectors, clusters): the memo the object
// is listed in, the menus shown and hidden, and the editor that the list replaces.
struct ObjectView {
  tk::Form& window;
  tk::Memo& Memo1;
  tk::MenuItem& File1;
  tk::MenuItem& Redisplay1;
  tk::Control& editor;  // StringGrid1 or ListBox1
};

// Lists a partition ("Viewing Partition   ---    " and its title) or a permutation, one line per entry,
// with vertex labels when the current network has the object's size.
void ViewPartition(Core& p, const clu1& object, const ObjectView& view);
void ViewPermutation(Core& p, const clu1& object, const ObjectView& view);
// Shows the view face with the caption and lists lines 1..count; before lines 1001 and 10001 it asks
// "Still want to continue?" and stops on any answer but Yes. A complete list goes to the report file
// when "Auto Report?" is on. True when the list is complete.
bool ListObjectLines(Core& p, const ObjectView& view, const std::string& caption, int count,
                     const std::function<std::string(int)>& line);
// The label of vertex v of the current network when it has vertex records and exactly n vertices;
// empty otherwise.
std::string CurrentNetworkLabel(const Core& p, int n, int v);

// The directory of a chosen file, without a final separator (shared by the object read dialogs).
std::string DirectoryOfFile(const std::string& fileName);
// Adds a title as the selector's last entry and shows it.
void AddTitleToSelector(tk::ComboBox& selector, const std::string& title);

}  // namespace tulvo
