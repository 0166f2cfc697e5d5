/*
 * Answers the menu items that make, change and combine partitions and permutations. A handler
 * checks the objects it needs, asks for parameters and calls a command; ShowPartition or
 * ShowPermutation then adds the title of the object that is current by that time, so the command
 * must have set the pointer first. Commands on several partitions find the others by the titles in
 * the second and third selectors. Some answers are kept in the Tag and Hint of menu items and
 * offered again the next time.
 */
#include "mainwindow/partmenu.h"

#include <algorithm>

#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "partitions/compositions.h"
#include "partitions/partcombine.h"
#include "partitions/partcommands.h"
#include "partitions/permcommands.h"
#include "run/program.h"

namespace tulvo::partmenu {

namespace {

// Form1 is dereferenced without a test, so the main window must exist before a handler runs.
MainWindow& Window(Program& p) { return *p.Form1; }

void ShowPartition(Program& p) { AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina); }
void ShowPermutation(Program& p) {
  AddTitleToSelector(Window(p).Permutation, p.Partitions.CurrentPermutation->vsebina);
}

// The current network's number of vertices, or 1 without a network.
int DefaultDimension(Program& p) { return p.nets.CurrentNetwork ? p.nets.CurrentNetwork->dimen : 1; }

// This is only the text of the prompt. The limits go to InputIntegerInRange separately, so both
// must be built from the same n.
std::string Between(int n) { return "between 1 and " + IntToText(n); }

const std::string& SecondTitle(Program& p) { return Window(p).Drugipart.Text(); }
const std::string& ThirdTitle(Program& p) { return Window(p).TretjiPart.Text(); }

// Identity and Random: the dimension, then the command inside its report block.
void PermutationOfDimension(Program& p, const std::string& title, bool (*make)(Program&, int)) {
  // The network's size is offered first, so accepting it gives a permutation that fits the
  // network.
  int n = DefaultDimension(p);
  if (!InputInteger(p.dialogs, "Dimension of permutation", "", n)) return;
  BeginReport(p, title);
  // The title is added only when the command made something, but the report block is closed in
  // both cases.
  if (make(p, n)) ShowPermutation(p);
  EndReport(p);
}

}  // namespace

void WirePartMenu(Program& p, MainWindow& w) {
  // Tag and Hint hold the first values to offer: the constant 0, and 2 clusters for each mode. The
  // second mode's number is kept as text in the Hint because the item's Tag already holds the
  // first.
  w.CreateNullPartition1.Tag = 0;
  w.N2Mode7.Tag = 2;
  w.N2Mode7.SetHint("2");
  // This cluster selection is read by the extract, make cluster and insert handlers and by
  // WriteStandard1Click, which also replaces it with the user's answer.
  w.Partition2.SetHint("1-*");
  w.MakePermutation1.ShortCut = "F3";
  w.CreateNullPartition1.OnClick = [&p] { CreateNullPartition1Click(p); };
  w.N1Mode3.OnClick = [&p] { N1Mode3Click(p); };
  w.N2Mode7.OnClick = [&p] { N2Mode7Click(p); };
  w.Binarize1.OnClick = [&p] { Binarize1Click(p); };
  w.FuseClusters1.OnClick = [&p] { FuseClusters1Click(p); };
  w.CanonPartition1.OnClick = [&p] { CanonPartition1Click(p); };
  w.CanonicalPartitionDecreasingfrequencies1.OnClick = [&p] { CanonicalPartitionDecreasingfrequencies1Click(p); };
  w.MakeCluster1.OnClick = [&p] { MakeCluster1Click(p); };
  w.MakeHierarchy1.OnClick = [&p] { MakeHierarchy1Click(p); };
  w.MakePermutation1.OnClick = [&p] { MakePermutation1Click(p); };
  w.ExtractSecondFromFirst1.OnClick = [&p] { ExtractSecondFromFirst1Click(p); };
  // The three items share one handler and differ only in the way of combining that they pass on.
  w.AddPartitions1.OnClick = [&p] { CombineCommand(p, CombineAdd); };
  w.Min5.OnClick = [&p] { CombineCommand(p, CombineMin); };
  w.Max6.OnClick = [&p] { CombineCommand(p, CombineMax); };
  w.Fuse2.OnClick = [&p] { Fuse2Click(p); };
  w.ExpandFirstAccordingtoSecondShrink1.OnClick = [&p] { ExpandFirstAccordingtoSecondShrink1Click(p); };
  w.CurrentAccordingtoFirstandSecondExtract1.OnClick = [&p] { CurrentAccordingtoFirstandSecondExtract1Click(p); };
  w.Intersection2.OnClick = [&p] { Intersection2Click(p); };
  w.Coverwith2.OnClick = [&p] { Coverwith2Click(p); };
  w.Coverwith1.OnClick = [&p] { Coverwith1Click(p); };
  w.Identity1.OnClick = [&p] { Identity1Click(p); };
  w.Random2.OnClick = [&p] { Random2Click(p); };
  w.Random2Mode1.OnClick = [&p] { Random2Mode1Click(p); };
  w.Inverse1.OnClick = [&p] { Inverse1Click(p); };
  w.Mirror1.OnClick = [&p] { Mirror1Click(p); };
  w.MakePartition3.OnClick = [&p] { MakePartition3Click(p); };
  w.FusePermutations1.OnClick = [&p] { FusePermutations1Click(p); };
  w.Partition3.OnClick = [&p] { Partition3Click(p); };
  w.PartitionPartition1.OnClick = [&p] { PartitionPartition1Click(p); };
  w.PartitionPermutation1.OnClick = [&p] { PartitionPermutation1Click(p); };
  w.PermutationPartition1.OnClick = [&p] { PermutationPartition1Click(p); };
  w.PermutationPermutation1.OnClick = [&p] { PermutationPermutation1Click(p); };
  w.Defaultlabelspartition1.OnClick = [&p] { Defaultlabelspartition1Click(p); };
  w.WriteStandard1.OnClick = [&p] { WriteStandard1Click(p); };
}

// ---------------------------------------------------------------- Partition menu

void CreateNullPartition1Click(Program& p) {
  tk::MenuItem& item = Window(p).CreateNullPartition1;
  int n = DefaultDimension(p);
  if (!InputInteger(p.dialogs, "Dimension of partition", "", n)) return;
  // The constant of the last partition made is offered again.
  int v = item.Tag;
  if (!InputInteger(p.dialogs, "Constant", "", v)) return;
  if (!MakeConstantPartition(p, n, v)) return;
  // Stored only after success: a cancel or a failure keeps the former value. After a partition of
  // 7s, the next dialog starts at 7.
  item.Tag = v;
  ShowPartition(p);
}

void N1Mode3Click(Program& p) {
  int n = DefaultDimension(p);
  // Two clusters are offered, or one when the offered dimension is 1, as there cannot be more
  // clusters than vertices.
  int k = std::min(n, 2);
  // A dimension below 1 would leave no number of clusters to accept: it is asked again.
  do {
    if (!InputInteger(p.dialogs, "Dimension of partition", "", n)) return;
  } while (n < 1);
  // The loop has made n at least 1, so the range from 1 to n holds at least one number.
  if (!InputIntegerInRange(p.dialogs, "Number of clusters", Between(n), k, 1, n)) return;
  if (MakeRandomPartition(p, n, k)) ShowPartition(p);
}

void N2Mode7Click(Program& p) {
  tk::MenuItem& item = Window(p).N2Mode7;
  const Network* net = p.nets.CurrentNetwork;
  // The first mode has dimen2 vertices and the second has the rest: a network of 30 with dimen2 12
  // offers 12 rows and 18 columns. Without a network both start at 10.
  int rows = net ? net->dimen2 : 10, cols = net ? net->dimen - net->dimen2 : 10;
  int k1 = item.Tag, k2 = TextToInt(item.Hint());
  // Each mode needs a vertex, else no number of its clusters could be accepted: asked again below 1.
  do {
    if (!InputInteger(p.dialogs, "Number of Rows", "Input number of vertices in the first mode", rows)) return;
  } while (rows < 1);
  do {
    if (!InputInteger(p.dialogs, "Number of Cols", "Input number of vertices in the second mode", cols)) return;
  } while (cols < 1);
  if (!InputIntegerInRange(p.dialogs, "Number of Row clusters", Between(rows), k1, 1, rows)) return;
  if (!InputIntegerInRange(p.dialogs, "Number of Col clusters", Between(cols), k2, 1, cols)) return;
  if (!MakeRandomTwoModePartition(p, rows, cols, k1, k2)) return;
  ShowPartition(p);
  // Both numbers are kept only once the partition is made, so a cancel halfway through the four
  // questions changes neither.
  item.Tag = k1;
  item.SetHint(IntToText(k2));
}

void Binarize1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  // A false result means there is no new partition to list, so the selector is left alone.
  if (AskBinarizePartition(p, p.Partitions.CurrentPartition)) ShowPartition(p);
}

void FuseClusters1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  if (AskFuseClusters(p, p.Partitions.CurrentPartition)) ShowPartition(p);
}

void CanonPartition1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  // The answer is only a parameter: a No does not cancel, and a partition is made either way.
  CanonizePartition(p, AskYesNo(p.dialogs, "0 legal cluster number?"));
  ShowPartition(p);
}

void CanonicalPartitionDecreasingfrequencies1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  CanonizeByFrequencies(p);
  ShowPartition(p);
}

void MakeCluster1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  MainWindow& w = Window(p);
  // The command gets the CurrentCluster pointer to work on, and the title is then read from that
  // same pointer.
  if (AskMakeClusterFromPartition(p, p.Clusters.CurrentCluster, w.Partition2.Hint()))
    AddTitleToSelector(w.Cluster, p.Clusters.CurrentCluster->vsebina);
}

void MakeHierarchy1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  const bool single = AskYesNo(p.dialogs, "Make nodes in hierarchy also for single vertices?");
  const bool nested = AskYesNo(p.dialogs, "Make nested clusters?");
  // This is asked only after a Yes to nesting; otherwise it is false without a question. As above,
  // a No is a choice and not a cancel.
  const bool higherInLower = nested && AskYesNo(p.dialogs, "Higher clusters nested in lower?");
  if (MakeHierarchyFromPartition(p, p.Hierarchies.CurrentHierarchy, nested, higherInLower, single))
    AddTitleToSelector(Window(p).Hierarchy, p.Hierarchies.CurrentHierarchy->vsebina);
}

void MakePermutation1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  // The result goes to CurrentPermutation, so the permutation selector gets the title although the
  // input is a partition.
  MakePermutationFromPartition(p, p.Partitions.CurrentPermutation);
  ShowPermutation(p);
}

// ---------------------------------------------------------------- Partitions menu

void ExtractSecondFromFirst1Click(Program& p) {
  MainWindow& w = Window(p);
  // The command receives the selector itself, so no title is added here. The other two-partition
  // and three-partition handlers of this menu work the same way.
  AskExtractPartition(p, SecondTitle(p), w.Clustering, w.Partition2.Hint());
}

void CombineCommand(Program& p, int way) { AskCombinePartitions(p, SecondTitle(p), Window(p).Clustering, way); }

void Fuse2Click(Program& p) { AskFusePartitions(p, SecondTitle(p), Window(p).Clustering); }

void ExpandFirstAccordingtoSecondShrink1Click(Program& p) {
  AskExpandPartition(p, SecondTitle(p), Window(p).Clustering);
}

void CurrentAccordingtoFirstandSecondExtract1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  MainWindow& w = Window(p);
  // Three partitions take part: the current one, tested above, and those named in the second and
  // third selectors.
  AskInsertPartition(p, SecondTitle(p), ThirdTitle(p), w.Clustering, w.Partition2.Hint());
}

void Intersection2Click(Program& p) { AskIntersectPartitions(p, SecondTitle(p), Window(p).Clustering); }

void Coverwith2Click(Program& p) { AskCoverPartition(p, SecondTitle(p), Window(p).Clustering); }

void Coverwith1Click(Program& p) { AskMergePartitions(p, SecondTitle(p), ThirdTitle(p), Window(p).Clustering); }

// ---------------------------------------------------------------- Permutation and Permutations menus

void Identity1Click(Program& p) { PermutationOfDimension(p, "Creating Identity Permutation", MakeIdentityPermutation); }

void Random2Click(Program& p) { PermutationOfDimension(p, "Creating Random Permutation", MakeRandomPermutation); }

void Random2Mode1Click(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  // The network's size and its first mode are offered; without a network the values are 10 and 6.
  int n = net ? net->dimen : 10, rows = net ? net->dimen2 : 6;
  if (!InputInteger(p.dialogs, "Dimension of permutation", "", n)) return;
  if (!InputInteger(p.dialogs, "Number of vertices in the first subset", "", rows)) return;
  // What passes satisfies 0 <= rows <= n. With n 10, both 0 and 10 are accepted, while 11 and -1
  // get the warning. A negative n fails too, since no rows value can meet both tests. The return
  // comes before BeginReport, so no block stays open.
  if (n < rows || rows < 0) {
    ShowWarning(p.dialogs, "Number of vertices in subset cannot be larger than total number of vertices!");
    return;
  }
  BeginReport(p, "Creating Random 2-Mode Permutation");
  if (MakeRandomTwoModePermutation(p, n, rows)) ShowPermutation(p);
  EndReport(p);
}

void Inverse1Click(Program& p) {
  if (p.Partitions.CurrentPermutation == nullptr) return;
  // Inversion can fail, and then no title is added; the mirror command below reports no failure,
  // so its title is added unconditionally.
  if (MakeInversePermutation(p)) ShowPermutation(p);
}

void Mirror1Click(Program& p) {
  if (p.Partitions.CurrentPermutation == nullptr) return;
  MakeMirrorPermutation(p);
  ShowPermutation(p);
}

void MakePartition3Click(Program& p) {
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (perm == nullptr) return;
  int k = 1;
  // The upper limit is the permutation's own size, so no more clusters than vertices can be asked
  // for.
  if (!InputIntegerInRange(p.dialogs, "Number of clusters", Between(perm->dimen), k, 1, perm->dimen)) return;
  if (MakePartitionFromPermutation(p, k)) ShowPartition(p);
}

void FusePermutations1Click(Program& p) {
  MainWindow& w = Window(p);
  AskFusePermutations(p, w.Drugiperm.Text(), w.Permutation);
}

// ---------------------------------------------------------------- Operations

void Partition3Click(Program& p) {
  const PartitionLists& l = p.Partitions;
  // The null tests come first because the size comparison dereferences both pointers. The sizes
  // must agree, since reordering needs a position for each vertex.
  if (l.CurrentPartition == nullptr || l.CurrentPermutation == nullptr ||
      l.CurrentPartition->dimen != l.CurrentPermutation->dimen) {
    ShowWarning(p.dialogs, "Cannot Reorder!");
    return;
  }
  BeginReport(p, "Reordering partition");
  if (ReorderPartition(p)) ShowPartition(p);
  EndReport(p);
}

void PartitionPartition1Click(Program& p) {
  const clu1* c1 = p.Partitions.CurrentPartition;
  // The second partition is looked up by title, and a title that matches nothing gives null and
  // leads to the warning.
  const clu1* c2 = FindPartitionByTitle(p, SecondTitle(p));
  if (c1 == nullptr || c2 == nullptr) {
    ShowWarning(p.dialogs, "Two Partitions needed. Select them first!");
    return;
  }
  ComposePartitionPartition(p, *c1, *c2);
  // CurrentPartition is read anew instead of using c1, because the title wanted is that of the
  // result, not of the input.
  ShowPartition(p);
}

void PartitionPermutation1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr || p.Partitions.CurrentPermutation == nullptr) {
    ShowWarning(p.dialogs, "Permutation and Partition needed!");
    return;
  }
  // Both mixed compositions take the two current objects, without the second selectors, and both
  // list their result as a partition.
  ComposePermutationPartition(p);
  ShowPartition(p);
}

void PermutationPartition1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr || p.Partitions.CurrentPermutation == nullptr) {
    ShowWarning(p.dialogs, "Partition and Permutation needed!");
    return;
  }
  ComposePartitionPermutation(p);
  ShowPartition(p);
}

void PermutationPermutation1Click(Program& p) {
  const clu1* p1 = p.Partitions.CurrentPermutation;
  const clu1* p2 = FindPermutationByTitle(p, Window(p).Drugiperm.Text());
  if (p1 == nullptr || p2 == nullptr) {
    ShowWarning(p.dialogs, "Two Permutations needed. Select them first!");
    return;
  }
  // The kind of result follows from the sizes of the inputs, compared before the composition runs.
  // Sizes 20 and 20 give a permutation; 20 and 15 give a result that is listed among the
  // partitions.
  const bool permutation = p1->dimen == p2->dimen;
  ComposePermutations(p, *p1, *p2);
  if (permutation)
    ShowPermutation(p);
  else
    ShowPartition(p);
}

// ---------------------------------------------------------------- Net > Partitions and Ulmar

void Defaultlabelspartition1Click(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return;
  const PartitionLists& l = p.Partitions;
  // The first object present decides the size to offer, in the order vector, permutation,
  // partition, network. With a vector of 30 and a partition of 50 the dialog starts at 30, and the
  // user can still change it.
  int d = p.Vectors.CurrentVector     ? p.Vectors.CurrentVector->dimen
          : l.CurrentPermutation      ? l.CurrentPermutation->dimen
          : l.CurrentPartition        ? l.CurrentPartition->dimen
                                      : net->dimen;
  if (!InputInteger(p.dialogs, "Dimension of Partition", "", d)) return;
  if (MakeDefaultLabelsPartition(p, d)) ShowPartition(p);
}

void WriteStandard1Click(Program& p) {
  if (p.Partitions.CurrentPartition == nullptr) return;
  MainWindow& w = Window(p);
  std::string answer = w.Partition2.Hint();
  if (!InputCommaList(p.dialogs, "Select clusters", "Example: 1-3,6,10-15", answer)) return;
  // The selection is kept before the file dialog opens, so it is offered again even when the save
  // is cancelled.
  w.Partition2.SetHint(answer);
  tk::FileDialogSpec& dialog = w.SaveDialog1;
  // The spec is shared with the other saves of the main window, so their name and filter must be
  // replaced.
  dialog.fileName.clear();
  dialog.filter = "Tulvo - vertex labels only (*.net)|*.net";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.SaveFile(dialog)) return;
  // The command takes the list in brackets: the answer 1-3,6 is passed as [1-3,6]. NetDir follows
  // only when the file was written.
  if (WriteClusterVerticesAsLabels(p, "[" + answer + "]", dialog.fileName))
    p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

}  // namespace tulvo::partmenu
