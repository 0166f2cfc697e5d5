/*
 * Builds and runs the main window: the menu tree, six stacked panels with selectors for the loaded
 * objects, and the start and end of a session. The constructor creates the items and hands them to
 * the feature modules, which set the handlers. On creation initialize settles the working
 * directory, the logs and the settings; on showing, FormShow plays a start-up log or loads the
 * file named on the command line. Selector events turn a chosen title into the current object of
 * the Program, which the commands work on. LayoutListPanels restacks the panels when a row is
 * shown or hidden, and FormResize follows the width.
 */
#include "mainwindow/unit1.h"

#include <cctype>
#include <set>
#include <unistd.h>

#include "files/netread.h"
#include "files/project.h"
#include "files/recognize.h"
#include "macro/player.h"
#include "mainwindow/balancemenu.h"
#include "mainwindow/blockmodelmenu.h"
#include "mainwindow/centralitymenu.h"
#include "mainwindow/clusteringmenu.h"
#include "mainwindow/relconstraintmenu.h"
#include "mainwindow/coremenu.h"
#include "mainwindow/drawmenu.h"
#include "mainwindow/filemenu.h"
#include "mainwindow/infomenu.h"
#include "mainwindow/netmenu.h"
#include "mainwindow/objectfilemenu.h"
#include "mainwindow/orderingmenu.h"
#include "mainwindow/partmenu.h"
#include "mainwindow/pathsmenu.h"
#include "mainwindow/randommenu.h"
#include "mainwindow/reductionmenu.h"
#include "mainwindow/repeatmenu.h"
#include "mainwindow/shrinkmenu.h"
#include "mainwindow/twomodemenu.h"
#include "mainwindow/relationmenu.h"
#include "mainwindow/settingsmenu.h"
#include "mainwindow/structuremenu.h"
#include "mainwindow/netpartmenu.h"
#include "mainwindow/objecteditors.h"
#include "mainwindow/transformmenu.h"
// Temporal networks.
#include "mainwindow/timemenu.h"
#include "mainwindow/twonetmenu.h"
#include "mainwindow/vecmenu.h"
#include "mainwindow/vecpartmenu.h"
#include "mainwindow/matrixepsmenu.h"
#include "model/cluster.h"
#include "model/guard.h"
#include "model/intlist.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

// Design geometry of a panel's contents.
constexpr int kPanelLeft = 6, kPanelWidth = 766;
// A selector ends at 129 + 628 = 757, nine short of the panel's width of 766. FormResize replaces
// this width when the window is resized; the left edge and the height stay.
constexpr int kSelectorLeft = 129, kSelectorWidth = 628, kSelectorHeight = 24;
// Tops of the first, second and third selector inside a panel, 33 apart. With a height of 24 the
// rows end at 40, 73 and 106, so the design panel height of 62 shows the first row in full and the
// others need a higher panel. A panel with four selectors would need a fourth entry here.
constexpr int kRowTops[3] = {16, 49, 82};

// A submenu that several features fill: the child of that name, else a new one (before `before` when given).
tk::MenuItem& FindOrAddMenu(tk::MenuItem& parent, const tk::MenuItem* before, const std::string& name,
                            const std::string& caption) {
  // The name is the key, not the caption, and just the direct children are searched, so a submenu
  // of that name deeper in the tree is not found. The first user creates the submenu; later users
  // get the same item, and their caption and anchor then have no effect.
  for (const auto& item : parent.Items())
    if (item->Name() == name) return *item;
  // The position is decided at creation. The Nets menu is made here while MultiplyFirstSecond1 is
  // set up, and lands before Operations1. The Expand Partition submenu is made while
  // MakeMultipleRelationsNetwork1 is set up, without an anchor, so it is appended to Operations1;
  // the member ExpandPartition1 then finds it by name.
  return before ? parent.AddBefore(*before, name, caption) : parent.Add(name, caption);
}

}  // namespace

// The initialiser list builds the menu tree: a member is bound to the item that its parent's Add
// or AddBefore returns, so a parent and an anchor must be set up before the items that use them.
// C++ initialises members in the order in which the class declares them, whatever the order
// written here, so the declaration of a new item has to stand after those of its parent and its
// anchor. The body then places the panels, connects the window's events, lets the feature modules
// set their handlers and guards the finished commands.
MainWindow::MainWindow(Program& p)
    : tk::Form("Form1", "Tulvo"),
      File1(Menu().Add("File1", "&File")),
      Network1(File1.Add("Network1", "&Network")),
      Read1(Network1.Add("Read1", "&Read")),
      Save2(Network1.Add("Save2", "&Save")),
      ProjectFile1(File1.Add("ProjectFile1", "Tulvo &Project File")),
      Read7(ProjectFile1.Add("Read7", "&Read")),
      Save9(ProjectFile1.Add("Save9", "&Save")),
      Repeat1(File1.Add("Repeat1", "Repeat Session")),
      Exit1(File1.Add("Exit1", "E&xit")),
      Net1(Menu().Add("Net1", "&Net")),
      Components1(Net1.Add("Components1", "Components")),
      Strong1(Components1.Add("Strong1", "Strong")),
      Weak1(Components1.Add("Weak1", "Weak")),
      StrongPeriodic1(Components1.Add("StrongPeriodic1", "Strong-Periodic")),
      Bicomponents2(Components1.Add("Bicomponents2", "Bi-Components")),
      Numbering1(Net1.Add("Numbering1", "Numbering")),
      Depthfirst1(Numbering1.Add("Depthfirst1", "Depth first")),
      Strong4(Depthfirst1.Add("Strong4", "Strong")),
      Weak4(Depthfirst1.Add("Weak4", "Weak")),
      Breadthfirst1(Numbering1.Add("Breadthfirst1", "Breadth first")),
      Strong5(Breadthfirst1.Add("Strong5", "Strong")),
      Weak5(Breadthfirst1.Add("Weak5", "Weak")),
      ReverseCuthillMcKee1(Numbering1.Add("ReverseCuthillMcKee1", "Reverse Cuthill-McKee")),
      Partitions1(Net1.Add("Partitions1", "Partitions")),
      Degree1(Partitions1.Add("Degree1", "Degree")),
      Inout1(Degree1.Add("Inout1", "Input")),
      Output1(Degree1.Add("Output1", "Output")),
      All1(Degree1.Add("All1", "All")),
      // Net > Partitions > Domain.
      Domain1(Partitions1.Add("Domain1", "Domain")),
      Input19(Domain1.Add("Input19", "Input")),
      Output20(Domain1.Add("Output20", "Output")),
      All22(Domain1.Add("All22", "All")),
      Core1(Partitions1.Add("Core1", "Core")),
      Input1(Core1.Add("Input1", "Input")),
      Output2(Core1.Add("Output2", "Output")),
      All2(Core1.Add("All2", "All")),
      ValuedCore1(Partitions1.Add("ValuedCore1", "Valued Core")),
      FirstThresholdandStep2(ValuedCore1.Add("FirstThresholdandStep2", "First Threshold and Step")),
      Input9(FirstThresholdandStep2.Add("Input9", "Input")),
      Output10(FirstThresholdandStep2.Add("Output10", "Output")),
      All12(FirstThresholdandStep2.Add("All12", "All")),
      SelectedThresholds1(ValuedCore1.Add("SelectedThresholds1", "Selected Thresholds")),
      Input10(SelectedThresholds1.Add("Input10", "Input")),
      Output11(SelectedThresholds1.Add("Output11", "Output")),
      All13(SelectedThresholds1.Add("All13", "All")),
      UseMaxinsteadofSum1(ValuedCore1.Add("UseMaxinsteadofSum1", "Use Max instead of Sum")),
      Depth1(Partitions1.Add("Depth1", "Depth")),
      Acyclic1(Depth1.Add("Acyclic1", "Acyclic")),
      Pathsbetween2vertices1(Net1.Add("Pathsbetween2vertices1", "Paths between 2 vertices")),
      Oneshortest1(Pathsbetween2vertices1.Add("Oneshortest1", "One Shortest")),
      Allshortest1(Pathsbetween2vertices1.Add("Allshortest1", "All Shortest")),
      Porecje1(Pathsbetween2vertices1.Add("Porecje1", "Walks with Limited Length")),
      LongestShortest1(Pathsbetween2vertices1.Add("LongestShortest1", "Diameter")),
      GeodesicsMatrix1(Pathsbetween2vertices1.Add("GeodesicsMatrix1", "Geodesics Matrices*")),
      DistributionofDistances1(Pathsbetween2vertices1.Add("DistributionofDistances1", "Distribution of Distances")),
      AllVertices1(DistributionofDistances1.Add("AllVertices1", "From All Vertices")),
      FromVerticesinCluster1(DistributionofDistances1.Add("FromVerticesinCluster1", "From Vertices in Cluster")),
      CPM1(Net1.Add("CPM1", "Critical Path Method - CPM")),
      MaximumFlow1(Net1.Add("MaximumFlow1", "Maximum Flow")),
      SelectedPair1(MaximumFlow1.Add("SelectedPair1", "Selected Pair")),
      PairsinCluster1(MaximumFlow1.Add("PairsinCluster1", "Pairs in Cluster")),
      kneighbours1(Net1.Add("kneighbours1", "k-Neighbours")),
      Input2(kneighbours1.Add("Input2", "Input")),
      Output3(kneighbours1.Add("Output3", "Output")),
      All3(kneighbours1.Add("All3", "All")),
      FromCluster1(kneighbours1.Add("FromCluster1", "From Cluster")),
      // Net > Vector: centralities, important vertices, structural holes, clustering coefficients, centers.
      NetVector1(Net1.Add("NetVector1", "Vector")),
      Centrality1(NetVector1.Add("Centrality1", "Centrality")),
      Closeness1(Centrality1.Add("Closeness1", "Closeness")),
      Input17(Closeness1.Add("Input17", "Input")),
      Output18(Closeness1.Add("Output18", "Output")),
      All21(Closeness1.Add("All21", "All")),
      Betweenness2(Centrality1.Add("Betweenness2", "Betweenness")),
      ImportantVertices2(NetVector1.Add("ImportantVertices2", "Important Vertices")),
      HubsAuyhorities1(ImportantVertices2.Add("HubsAuyhorities1", "1-Mode: Hubs-Authorities")),
      ImportantVertices1(ImportantVertices2.Add("ImportantVertices1", "2-Mode: Important Vertices")),
      StructuralHoles1(NetVector1.Add("StructuralHoles1", "Structural Holes")),
      ClusteringCoefficients1(NetVector1.Add("ClusteringCoefficients1", "Clustering Coefficients")),
      C11(ClusteringCoefficients1.Add("C11", "CC1")),
      C21(ClusteringCoefficients1.Add("C21", "CC2")),
      Centers1(NetVector1.Add("Centers1", "Centers")),
      Transform1(Net1.Add("Transform1", "Transform")),
      Add1(Transform1.Add("Add1", "Add")),
      VerticesLabelsfromFile1(Add1.Add("VerticesLabelsfromFile1", "Vertex Labels from File")),
      // Net > Transform on one network (transformmenu.cpp).
      CopyEnlarge1(Add1.Add("CopyEnlarge1", "Vertices")),
      Addsourcesink1(Add1.Add("Addsourcesink1", "Source and Sink")),
      StandardVertexLabels1(Add1.Add("StandardVertexLabels1", "Default Vertex Labels")),
      PutLineValuestoLabels1(Add1.Add("PutLineValuestoLabels1", "Line Labels as Line Values")),
      SiblingEdges1(Add1.Add("SiblingEdges1", "Sibling Edges")),
      Input18(SiblingEdges1.Add("Input18", "Input")),
      Output19(SiblingEdges1.Add("Output19", "Output")),
      Transpose1(Transform1.Add("Transpose1", "Transpose")),
      N1Mode2(Transpose1.Add("N1Mode2", "1-Mode")),
      N2Mode4(Transpose1.Add("N2Mode4", "2-Mode")),
      Remove1(Transform1.Add("Remove1", "Remove")),
      Loops1(Remove1.Add("Loops1", "Loops")),
      MultipleLines1(Remove1.Add("MultipleLines1", "Multiple Lines")),
      SumValues1(MultipleLines1.Add("SumValues1", "Sum Values")),
      DonotSum1(MultipleLines1.Add("DonotSum1", "Number of Lines")),
      Min1(MultipleLines1.Add("Min1", "Min Value")),
      Max2(MultipleLines1.Add("Max2", "Max Value")),
      SingleLine1(MultipleLines1.Add("SingleLine1", "Single Line")),
      Edges1(Remove1.Add("Edges1", "all Edges")),
      Arcs1(Remove1.Add("Arcs1", "all Arcs")),
      LineswithValue1(Remove1.Add("LineswithValue1", "Lines with Value")),
      lowerthan1(LineswithValue1.Add("lowerthan1", "lower than")),
      higherthan1(LineswithValue1.Add("higherthan1", "higher than")),
      withininterval1(LineswithValue1.Add("withininterval1", "within interval")),
      Triangle1(Remove1.Add("Triangle1", "Triangle")),
      Upper1(Triangle1.Add("Upper1", "Upper")),
      Lower1(Triangle1.Add("Lower1", "Lower")),
      allArcsfromeachVertexexcept1(Remove1.Add("allArcsfromeachVertexexcept1", "all Arcs from each Vertex except")),
      Ascending1(allArcsfromeachVertexexcept1.Add("Ascending1", "k with Lowest Line Values")),
      Descending1(allArcsfromeachVertexexcept1.Add("Descending1", "k with Highest Line Values")),
      Keeplineswithvaluesequaltothekthvalue1(allArcsfromeachVertexexcept1.Add("Keeplineswithvaluesequaltothekthvalue1", "keep Lines with Value equal to the k-th Value")),
      EdgesArcs1(Transform1.Add("EdgesArcs1", "Edges->Arcs")),
      ArcsEdges1(Transform1.Add("ArcsEdges1", "Arcs->Edges")),
      All6(ArcsEdges1.Add("All6", "All")),
      Bidirectedonly1(ArcsEdges1.Add("Bidirectedonly1", "Bidirected only")),
      SumValues2(Bidirectedonly1.Add("SumValues2", "Sum Values")),
      MinValue1(Bidirectedonly1.Add("MinValue1", "Min Value")),
      MaxValue1(Bidirectedonly1.Add("MaxValue1", "Max Value")),
      BidirectedArcsArc1(Transform1.Add("BidirectedArcsArc1", "Bidirected Arcs -> Arc")),
      MaxValue2(BidirectedArcsArc1.Add("MaxValue2", "Select Max Value")),
      MinValue2(BidirectedArcsArc1.Add("MinValue2", "Select Min Value")),
      LineValues2(Transform1.Add("LineValues2", "Line Values")),
      Multiplyby2(LineValues2.Add("Multiplyby2", "Multiply by")),
      AddConstant1(LineValues2.Add("AddConstant1", "Add Constant")),
      Constant1(LineValues2.Add("Constant1", "Constant")),
      Min6(Constant1.Add("Min6", "Min")),
      Max7(Constant1.Add("Max7", "Max")),
      Absolute1(LineValues2.Add("Absolute1", "Absolute")),
      AbsoluteSqrt1(LineValues2.Add("AbsoluteSqrt1", "Absolute + Sqrt")),
      Truncate2(LineValues2.Add("Truncate2", "Truncate")),
      Exp2(LineValues2.Add("Exp2", "Exp")),
      Ln2(LineValues2.Add("Ln2", "Ln")),
      Power2(LineValues2.Add("Power2", "Power")),
      Normalize1(LineValues2.Add("Normalize1", "Normalize")),
      Sum3(Normalize1.Add("Sum3", "Sum")),
      Max5(Normalize1.Add("Max5", "Max")),
      SortLines1(Transform1.Add("SortLines1", "Sort Lines")),
      AroundVertices1(SortLines1.Add("AroundVertices1", "Neighbors around Vertices")),
      LineValues3(SortLines1.Add("LineValues3", "Line Values")),
      Asc1(LineValues3.Add("Asc1", "Ascending")),
      Desc1(LineValues3.Add("Desc1", "Descending")),
      Recode1(LineValues2.Add("Recode1", "Recode")),
      Operations1(Menu().Add("Operations1", "&Operations")),
      ExtractfromNetwork1(Operations1.Add("ExtractfromNetwork1", "Extract from Network")),
      toGEDCOM1(ExtractfromNetwork1.Add("toGEDCOM1", "to GEDCOM")),
      // Partition, Partitions, Permutation and Permutations menus (partmenu.cpp).
      Partition2(ExtractfromNetwork1.Add("Partition2", "Partition")),
      Reorder1(Operations1.Add("Reorder1", "Reorder")),
      Partition3(Reorder1.Add("Partition3", "Partition")),
      FunctionalComposition1(Operations1.Add("FunctionalComposition1", "Functional Composition")),
      PartitionPartition1(FunctionalComposition1.Add("PartitionPartition1", "Partition*Partition")),
      PartitionPermutation1(FunctionalComposition1.Add("PartitionPermutation1", "Permutation*Partition")),
      PermutationPartition1(FunctionalComposition1.Add("PermutationPartition1", "Partition*Permutation")),
      PermutationPermutation1(FunctionalComposition1.Add("PermutationPermutation1", "Permutation*Permutation")),
      PartitionMenu1(Menu().Add("PartitionMenu1", "&Partition")),
      CreateNullPartition1(PartitionMenu1.Add("CreateNullPartition1", "Create Constant Partition")),
      CreateRandomPartition1(PartitionMenu1.Add("CreateRandomPartition1", "Create Random Partition")),
      N1Mode3(CreateRandomPartition1.Add("N1Mode3", "1-Mode")),
      N2Mode7(CreateRandomPartition1.Add("N2Mode7", "2-Mode")),
      Binarize1(PartitionMenu1.Add("Binarize1", "Binarize")),
      FuseClusters1(PartitionMenu1.Add("FuseClusters1", "Fuse Clusters")),
      CanonPartition1(PartitionMenu1.Add("CanonPartition1", "Canonical Partition")),
      CanonicalPartitionDecreasingfrequencies1(PartitionMenu1.Add("CanonicalPartitionDecreasingfrequencies1",
                                                                  "Canonical Partition [Decreasing frequencies]")),
      MakeCluster1(PartitionMenu1.Add("MakeCluster1", "Make Cluster")),
      MakeHierarchy1(PartitionMenu1.Add("MakeHierarchy1", "Make Hierarchy")),
      MakePermutation1(PartitionMenu1.Add("MakePermutation1", "Make Permutation")),
      PartitionsMenu1(Menu().Add("PartitionsMenu1", "Partition&s")),
      ExtractSecondFromFirst1(PartitionsMenu1.Add("ExtractSecondFromFirst1", "Extract Second from First")),
      AddPartitions1(PartitionsMenu1.Add("AddPartitions1", "Add Partitions")),
      Min5(PartitionsMenu1.Add("Min5", "Min (C1, C2)")),
      Max6(PartitionsMenu1.Add("Max6", "Max (C1, C2)")),
      Fuse2(PartitionsMenu1.Add("Fuse2", "Fuse Partitions")),
      Expand1(PartitionsMenu1.Add("Expand1", "Expand")),
      ExpandFirstAccordingtoSecondShrink1(
          Expand1.Add("ExpandFirstAccordingtoSecondShrink1", "First according to Second (Shrink)")),
      CurrentAccordingtoFirstandSecondExtract1(Expand1.Add("CurrentAccordingtoFirstandSecondExtract1",
                                                           "Insert First into Second according to Third (Extract)")),
      Intersection2(PartitionsMenu1.Add("Intersection2", "Intersection")),
      Coverwith2(PartitionsMenu1.Add("Coverwith2", "Cover with")),
      Coverwith1(PartitionsMenu1.Add("Coverwith1", "Merge")),
      PermutationMenu1(Menu().Add("PermutationMenu1", "P&ermutation")),
      Identity1(PermutationMenu1.Add("Identity1", "Identity")),
      Random2(PermutationMenu1.Add("Random2", "Random")),
      Random2Mode1(PermutationMenu1.Add("Random2Mode1", "Random 2-Mode")),
      Inverse1(PermutationMenu1.Add("Inverse1", "Inverse")),
      Mirror1(PermutationMenu1.Add("Mirror1", "Mirror")),
      MakePartition3(PermutationMenu1.Add("MakePartition3", "Make Partition")),
      PermutationsMenu1(Menu().Add("PermutationsMenu1", "Permutations")),
      FusePermutations1(PermutationsMenu1.Add("FusePermutations1", "Fuse Permutations")),
      Defaultlabelspartition1(Partitions1.Add("Defaultlabelspartition1", "Default Labels Partition")),
      // Draw menu.
      Draw(Menu().Add("Draw", "&Draw")),
      Draw1(Draw.Add("Draw1", "Draw")),
      DrawPartition1(Draw.Add("DrawPartition1", "Draw-Partition")),
      DrawVector1(Draw.Add("DrawVector1", "Draw-Vector")),
      DrawVectors1(Draw.Add("DrawVectors1", "Draw-2Vectors")),
      DrawVectorPartition1(Draw.Add("DrawVectorPartition1", "Draw-Partition-Vector")),
      DrawPartitionVectors1(Draw.Add("DrawPartitionVectors1", "Draw-Partition-2Vectors")),
      DrawSelectAll1(Draw.Add("DrawSelectAll1", "Draw-SelectAll")),
      // Random networks.
      RandomNetwork1(Net1.Add("RandomNetwork1", "Random Network")),
      VertexDegree1(RandomNetwork1.Add("VertexDegree1", "Vertices Output Degree")),
      NoofLines1(RandomNetwork1.Add("NoofLines1", "Total No. of Arcs")),
      BernoulliPoisson1(RandomNetwork1.Add("BernoulliPoisson1", "Bernoulli/Poisson")),
      UndirectedBernoulli1(BernoulliPoisson1.Add("UndirectedBernoulli1", "Undirected")),
      General2(UndirectedBernoulli1.Add("General2", "General")),
      Bipartite1(UndirectedBernoulli1.Add("Bipartite1", "Bipartite")),
      N2Mode1(UndirectedBernoulli1.Add("N2Mode1", "2-Mode")),
      DirectedBernoulli1(BernoulliPoisson1.Add("DirectedBernoulli1", "Directed")),
      General3(DirectedBernoulli1.Add("General3", "General")),
      Acyclic2(DirectedBernoulli1.Add("Acyclic2", "Acyclic")),
      Bipartite2(DirectedBernoulli1.Add("Bipartite2", "Bipartite")),
      AcyclicBipartite1(DirectedBernoulli1.Add("AcyclicBipartite1", "Acyclic Bipartite")),
      ScaleFree1(RandomNetwork1.Add("ScaleFree1", "Scale Free")),
      Directed2(ScaleFree1.Add("Directed2", "Directed")),
      Undirected3(ScaleFree1.Add("Undirected3", "Undirected")),
      Acyclic3(ScaleFree1.Add("Acyclic3", "Acyclic")),
      Adding1(ScaleFree1.Add("Adding1", "Adding")),
      Free1(Adding1.Add("Free1", "Free")),
      SmallWorld1(RandomNetwork1.Add("SmallWorld1", "Small World")),
      MakeNetwork1(PartitionMenu1.Add("MakeNetwork1", "Make Network")),
      RandomNetwork2(MakeNetwork1.Add("RandomNetwork2", "Random Network")),
      Undirected4(RandomNetwork2.Add("Undirected4", "Undirected")),
      Input4(RandomNetwork2.Add("Input4", "Input")),
      Output5(RandomNetwork2.Add("Output5", "Output")),
      MakeRandomNetwork2(PartitionsMenu1.Add("MakeRandomNetwork2", "Make Random Network")),
      // Operations > Vector: harmonic function and diffusion partition.
      OperationsVector1(Operations1.Add("OperationsVector1", "Vector")),
      HarmonicFunction1(OperationsVector1.Add("HarmonicFunction1", "Harmonic Function")),
      Input5(HarmonicFunction1.Add("Input5", "Input")),
      Output6(HarmonicFunction1.Add("Output6", "Output")),
      All11(HarmonicFunction1.Add("All11", "All")),
      DiffusionPartition1(OperationsVector1.Add("DiffusionPartition1", "Diffusion Partition")),
      Macro1(Menu().Add("Macro1", "&Macro")),
      Run1(Macro1.Add("Run1", "Play")),
      Record1(Macro1.Add("Record1", "Record")),
      Addmessage1(Macro1.Add("Addmessage1", "Add message")),
      RepeatLastCommandComplete1(Macro1.Add("RepeatLastCommandComplete1", "Repeat Last Command")),
      // The Info menu.
      Info1(Menu().Add("Info1", "&Info")),
      Network3(Info1.Add("Network3", "Network")),
      General1(Network3.Add("General1", "General")),
      LineValues1(Network3.Add("LineValues1", "Line Values")),
      Indices1(Network3.Add("Indices1", "Indices")),
      MultipleRelations1(Network3.Add("MultipleRelations1", "Multiple Relations")),
      VertexLabelVertexNumber1(Network3.Add("VertexLabelVertexNumber1", "Vertex Label -> Vertex Number")),
      Clustering3(Info1.Add("Clustering3", "Partition")),
      Vector3(Info1.Add("Vector3", "Vector")),
      Hierarchy4(Info1.Add("Hierarchy4", "Hierarchy")),
      Memory1(Info1.Add("Memory1", "Memory")),
      About1(Info1.Add("About1", "About")),
      Ulmar1(Menu().Add("Ulmar1", "Ulmar")),
      WriteStandard1(Ulmar1.Add("WriteStandard1", "PARTITION: Write Numbers of Vertices that are in Selected Clusters as "
                                                  "Default Vertex Labels to File")),
      // Vector commands (vecmenu.cpp).
      VectorMenu1(Menu().AddBefore(Draw, "VectorMenu1", "&Vector")),
      CreateNullVector1(VectorMenu1.Add("CreateNullVector1", "Create Constant Vector")),
      Make2ModeNetwork1(VectorMenu1.Add("Make2ModeNetwork1", "Make 2-Mode Network")),
      Row1(Make2ModeNetwork1.Add("Row1", "Row")),
      col1(Make2ModeNetwork1.Add("col1", "Col")),
      VectorTransform1(VectorMenu1.Add("VectorTransform1", "Transform")),
      Multiplyby1(VectorTransform1.Add("Multiplyby1", "Multiply by")),
      AddConstant2(VectorTransform1.Add("AddConstant2", "Add Constant")),
      Abs1(VectorTransform1.Add("Abs1", "Absolute")),
      Sqrt1(VectorTransform1.Add("Sqrt1", "Absolute + Sqrt")),
      Truncate1(VectorTransform1.Add("Truncate1", "Truncate")),
      Exp1(VectorTransform1.Add("Exp1", "Exp")),
      Ln1(VectorTransform1.Add("Ln1", "Ln")),
      Power1(VectorTransform1.Add("Power1", "Power")),
      Normalize2(VectorTransform1.Add("Normalize2", "Normalize")),
      Sum1(Normalize2.Add("Sum1", "Sum")),
      Max1(Normalize2.Add("Max1", "Max")),
      Standardize1(Normalize2.Add("Standardize1", "Standardize")),
      Invert1(VectorTransform1.Add("Invert1", "Invert")),
      VectorsMenu1(Menu().AddBefore(Draw, "VectorsMenu1", "Vectors")),
      AddVectors1(VectorsMenu1.Add("AddVectors1", "Add Vectors")),
      Subtract1(VectorsMenu1.Add("Subtract1", "Subtract Second from First")),
      MultiplyVectors1(VectorsMenu1.Add("MultiplyVectors1", "Multiply Vectors")),
      DivideFirstbySecond1(VectorsMenu1.Add("DivideFirstbySecond1", "Divide First by Second")),
      MinV1V21(VectorsMenu1.Add("MinV1V21", "Min (V1, V2)")),
      MaxV1V21(VectorsMenu1.Add("MaxV1V21", "Max (V1, V2)")),
      FuseVectors1(VectorsMenu1.Add("FuseVectors1", "Fuse Vectors")),
      LinearRegression1(VectorsMenu1.Add("LinearRegression1", "Linear Regression")),
      Info2(VectorsMenu1.Add("Info2", "Info")),
      VectorsTransform1(VectorsMenu1.Add("VectorsTransform1", "Transform")),
      CartesianPolar2(VectorsTransform1.Add("CartesianPolar2", "Cartesian -> Polar")),
      PolarCartesian1(VectorsTransform1.Add("PolarCartesian1", "Polar ->  Cartesian")),
      Getdiagonal1(NetVector1.Add("Getdiagonal1", "Get Loops")),
      GetCoordinate1(NetVector1.Add("GetCoordinate1", "Get Coordinate")),
      x1(GetCoordinate1.Add("x1", "x")),
      y1(GetCoordinate1.Add("y1", "y")),
      z1(GetCoordinate1.Add("z1", "z")),
      aLL7(GetCoordinate1.Add("aLL7", "All")),
      SummingupValuesofLines1(NetVector1.Add("SummingupValuesofLines1", "Summing up Values of Lines")),
      Input22(SummingupValuesofLines1.Add("Input22", "Input")),
      Output23(SummingupValuesofLines1.Add("Output23", "Output")),
      All25(SummingupValuesofLines1.Add("All25", "All")),
      MinofValuesofLines1(NetVector1.Add("MinofValuesofLines1", "Min of Values of Lines")),
      Input23(MinofValuesofLines1.Add("Input23", "Input")),
      Output24(MinofValuesofLines1.Add("Output24", "Output")),
      All26(MinofValuesofLines1.Add("All26", "All")),
      MaxofValuesofLines1(NetVector1.Add("MaxofValuesofLines1", "Max of Values of Lines")),
      Min4(MaxofValuesofLines1.Add("Min4", "Input")),
      Output25(MaxofValuesofLines1.Add("Output25", "Output")),
      All27(MaxofValuesofLines1.Add("All27", "All")),
      NetworkVector1(OperationsVector1.Add("NetworkVector1", "Network * Vector")),
      VectorNetwork1(OperationsVector1.Add("VectorNetwork1", "Vector # Network")),
      Input21(VectorNetwork1.Add("Input21", "Input")),
      Output22(VectorNetwork1.Add("Output22", "Output")),
      SummingupNeighbours1(OperationsVector1.Add("SummingupNeighbours1", "Summing up Neighbours")),
      Input6(SummingupNeighbours1.Add("Input6", "Input")),
      Output7(SummingupNeighbours1.Add("Output7", "Output")),
      All8(SummingupNeighbours1.Add("All8", "All")),
      MinofNeighbours1(OperationsVector1.Add("MinofNeighbours1", "Min of Neighbours")),
      Input7(MinofNeighbours1.Add("Input7", "Input")),
      Output8(MinofNeighbours1.Add("Output8", "Output")),
      All9(MinofNeighbours1.Add("All9", "All")),
      MaxofNeighbours1(OperationsVector1.Add("MaxofNeighbours1", "Max of Neighbours")),
      Input8(MaxofNeighbours1.Add("Input8", "Input")),
      Output9(MaxofNeighbours1.Add("Output9", "Output")),
      All10(MaxofNeighbours1.Add("All10", "All")),
      PutLoops1(OperationsVector1.Add("PutLoops1", "Put Loops")),
      asArcs1(PutLoops1.Add("asArcs1", "as Arcs")),
      asEdges1(PutLoops1.Add("asEdges1", "as Edges")),
      PutCoordinate1(OperationsVector1.Add("PutCoordinate1", "Put Coordinate")),
      x2(PutCoordinate1.Add("x2", "x")),
      y2(PutCoordinate1.Add("y2", "y")),
      z2(PutCoordinate1.Add("z2", "z")),
      Radius1(PutCoordinate1.Add("Radius1", "Radius")),
      Radius2(Radius1.Add("Radius2", "Lower -> Higher")),
      HigherLower2(Radius1.Add("HigherLower2", "Higher -> Lower")),
      Angle1(PutCoordinate1.Add("Angle1", "Angle")),
      OperationsTransform1(Operations1.Add("OperationsTransform1", "Transform")),
      VectorsLineValues1(OperationsTransform1.Add("VectorsLineValues1", "Vector(s) -> Line Values")),
      Add4(VectorsLineValues1.Add("Add4", "Add")),
      Subtract2(VectorsLineValues1.Add("Subtract2", "Subtract")),
      Multiply1(VectorsLineValues1.Add("Multiply1", "Multiply")),
      Divide1(VectorsLineValues1.Add("Divide1", "Divide")),
      Vector4(Reorder1.Add("Vector4", "Vector")),
      // File menu on every kind of object (objectfilemenu.cpp).
      Edit1(Network1.AddBefore(Save2, "Edit1", "&Edit")),
      Dispose1(Network1.Add("Dispose1", "&Dispose")),
      FilePartition1(File1.AddBefore(ProjectFile1, "FilePartition1", "&Partition")),
      Read2(FilePartition1.Add("Read2", "&Read")),
      Save3(FilePartition1.Add("Save3", "&Save")),
      Dispose2(FilePartition1.Add("Dispose2", "&Dispose")),
      FileVector1(File1.AddBefore(ProjectFile1, "FileVector1", "&Vector")),
      Read6(FileVector1.Add("Read6", "&Read")),
      Save6(FileVector1.Add("Save6", "&Save")),
      Dispose6(FileVector1.Add("Dispose6", "&Dispose")),
      FilePermutation1(File1.AddBefore(ProjectFile1, "FilePermutation1", "P&ermutation")),
      Read3(FilePermutation1.Add("Read3", "&Read")),
      Save1(FilePermutation1.Add("Save1", "&Save")),
      Dispose3(FilePermutation1.Add("Dispose3", "&Dispose")),
      FileCluster1(File1.AddBefore(ProjectFile1, "FileCluster1", "&Cluster")),
      Read4(FileCluster1.Add("Read4", "&Read")),
      Save4(FileCluster1.Add("Save4", "&Save")),
      Dispose4(FileCluster1.Add("Dispose4", "&Dispose")),
      FileHierarchy1(File1.AddBefore(ProjectFile1, "FileHierarchy1", "&Hierarchy")),
      Read5(FileHierarchy1.Add("Read5", "&Read")),
      Save5(FileHierarchy1.Add("Save5", "&Save")),
      Dispose5(FileHierarchy1.Add("Dispose5", "&Dispose")),
      ShowReportWindow1(File1.AddBefore(Exit1, "ShowReportWindow1", "Show Report Window")),
      RefreshObjects1(File1.AddBefore(Exit1, "RefreshObjects1", "Refresh Objects")),
      NETWORKWrite1(Ulmar1.Add("NETWORKWrite1", "NETWORK: Save Network with Cluster Values as Vertex Labels")),
      // Generalized cores, 2-mode cores, islands and neighbour colours (coremenu.cpp).
      N2Mode6(Core1.Add("N2Mode6", "2-Mode")),
      N2ModeOverview1(Core1.Add("N2ModeOverview1", "2-Mode Review")),
      N2ModeBorder1(Core1.Add("N2ModeBorder1", "2-Mode Border")),
      Value2Mode1(ValuedCore1.Add("Value2Mode1", "2-Mode")),
      Islands1(Partitions1.Add("Islands1", "Islands")),
      LineWeights1(Islands1.Add("LineWeights1", "Line Weights")),
      LineWeightsSimple1(Islands1.Add("LineWeightsSimple1", "Line Weights [Simple]")),
      RemoveCorrespondingLinesfromNetwork1(
          Islands1.Add("RemoveCorrespondingLinesfromNetwork1", "Generate Network with Islands")),
      PCore1(NetVector1.Add("PCore1", "PCore")),
      PCoreDegree1(PCore1.Add("PCoreDegree1", "Degree")),
      Input25(PCoreDegree1.Add("Input25", "Input")),
      Output27(PCoreDegree1.Add("Output27", "Output")),
      All29(PCoreDegree1.Add("All29", "All")),
      InputOutput1(PCoreDegree1.Add("InputOutput1", "Input+Output")),
      MaxInputOutput1(PCoreDegree1.Add("MaxInputOutput1", "Max(Input,Output)")),
      PCoreSum1(PCore1.Add("PCoreSum1", "Sum")),
      Input26(PCoreSum1.Add("Input26", "Input")),
      Output28(PCoreSum1.Add("Output28", "Output")),
      All30(PCoreSum1.Add("All30", "All")),
      MaxInputOutput2(PCoreSum1.Add("MaxInputOutput2", "Max(Input,Output)")),
      PCoreMax1(PCore1.Add("PCoreMax1", "Max")),
      Input27(PCoreMax1.Add("Input27", "Input")),
      Output29(PCoreMax1.Add("Output29", "Output")),
      All31(PCoreMax1.Add("All31", "All")),
      Islands2(OperationsVector1.Add("Islands2", "Islands")),
      VertexWeights1(Islands2.Add("VertexWeights1", "Vertex Weights")),
      VertexWeights21(Islands2.Add("VertexWeights21", "Vertex Weights [Simple]")),
      CountNeighbourColors1(Operations1.Add("CountNeighbourColors1", "Count Neighbour Colors")),
      Input15(CountNeighbourColors1.Add("Input15", "Input")),
      Output16(CountNeighbourColors1.Add("Output16", "Output")),
      All19(CountNeighbourColors1.Add("All19", "All")),
      // Networks by partitions (shrinkmenu.cpp).
      ShrinkNetwork1(Operations1.Add("ShrinkNetwork1", "Shrink  Network")),
      Partition1(ShrinkNetwork1.Add("Partition1", "Partition")),
      Hierarchy2(ShrinkNetwork1.Add("Hierarchy2", "Hierarchy")),
      Cluster3(ExtractfromNetwork1.Add("Cluster3", "Cluster")),
      asTwo1(ExtractfromNetwork1.Add("asTwo1", "2-Mode Network")),
      RemoveLines1(OperationsTransform1.Add("RemoveLines1", "Remove Lines")),
      RemoveLinesInsideClusters1(RemoveLines1.Add("RemoveLinesInsideClusters1", "Inside Clusters")),
      LinesBetweenClusters1(RemoveLines1.Add("LinesBetweenClusters1", "Between Clusters")),
      BetweenTwoClusters1(RemoveLines1.Add("BetweenTwoClusters1", "Between Two Clusters")),
      Arcs2(BetweenTwoClusters1.Add("Arcs2", "Arcs")),
      Edges2(BetweenTwoClusters1.Add("Edges2", "Edges")),
      InsideClusterswithvalue1(RemoveLines1.Add("InsideClusterswithvalue1", "Inside Clusters with value")),
      lowerthanVector1(InsideClusterswithvalue1.Add("lowerthanVector1", "lower than Vector value")),
      higherthanVector1(InsideClusterswithvalue1.Add("higherthanVector1", "higher than Vector value")),
      OperationsAdd1(OperationsTransform1.Add("OperationsAdd1", "Add")),
      ArcsfromVertextoCluster1(OperationsAdd1.Add("ArcsfromVertextoCluster1", "Arcs from Vertex to Cluster")),
      ArcsfromClustertoVertex1(OperationsAdd1.Add("ArcsfromClustertoVertex1", "Arcs from Cluster to Vertex")),
      Direction1(OperationsTransform1.Add("Direction1", "Direction")),
      EarlierLater1(Direction1.Add("EarlierLater1", "Lower -> Higher")),
      HigherLower1(Direction1.Add("HigherLower1", "Higher -> Lower")),
      Network2(Reorder1.Add("Network2", "Network")),
      selectedvertices1(Remove1.Add("selectedvertices1", "Selected Vertices")),
      TwoModeNetwork1(MakeNetwork1.Add("TwoModeNetwork1", "2-Mode Network")),
      ExixtedClassesOnly1(TwoModeNetwork1.Add("ExixtedClassesOnly1", "Existing Clusters only")),
      All33(TwoModeNetwork1.Add("All33", "All")),
      // Triadic census, brokerage roles, genetic structure, ring counts and citation weights.
      TriadicCensus1(Network3.Add("TriadicCensus1", "Triadic Census")),
      BrokerageRoles1(Operations1.Add("BrokerageRoles1", "Brokerage Roles")),
      GeneticStructure1(Operations1.Add("GeneticStructure1", "Genetic Structure")),
      Count1(Net1.Add("Count1", "Count")),
      ThreeRings1(Count1.Add("ThreeRings1", "3-Rings")),
      Undirected2(ThreeRings1.Add("Undirected2", "Undirected")),
      ThreeRingsDirected1(ThreeRings1.Add("ThreeRingsDirected1", "Directed")),
      Cyclic1(ThreeRingsDirected1.Add("Cyclic1", "Cyclic")),
      Transitive1(ThreeRingsDirected1.Add("Transitive1", "Transitive")),
      All23(ThreeRingsDirected1.Add("All23", "All")),
      Out2(ThreeRingsDirected1.Add("Out2", "Shortcuts")),
      FourRings1(Count1.Add("FourRings1", "4-Rings")),
      Undirected5(FourRings1.Add("Undirected5", "Undirected")),
      FourRingsDirected1(FourRings1.Add("FourRingsDirected1", "Directed")),
      Cyclic2(FourRingsDirected1.Add("Cyclic2", "Cyclic")),
      Diamond1(FourRingsDirected1.Add("Diamond1", "Diamond")),
      Genealogical1(FourRingsDirected1.Add("Genealogical1", "Genealogical")),
      Transitive2(FourRingsDirected1.Add("Transitive2", "Transitive")),
      All32(FourRingsDirected1.Add("All32", "All")),
      Shortcuts1(FourRingsDirected1.Add("Shortcuts1", "Shortcuts")),
      CitationWeights1(Net1.Add("CitationWeights1", "Citation Weights")),
      PathsCountMethod1(CitationWeights1.Add("PathsCountMethod1", "Search Path Count (SPC)")),
      SPLCMethod1(CitationWeights1.Add("SPLCMethod1", "Search Path Link Count (SPLC)")),
      SPNC1(CitationWeights1.Add("SPNC1", "Search Path Node Pair (SPNP)")),
      NormalizationofWeights1(CitationWeights1.Add("NormalizationofWeights1", "Normalization of Weights")),
      NormalizeFlow1(NormalizationofWeights1.Add("NormalizeFlow1", "Normalize - Flow")),
      LogarithmicWeights1(NormalizationofWeights1.Add("LogarithmicWeights1", "Logarithmic Weights")),
      WithoutNormalization1(NormalizationofWeights1.Add("WithoutNormalization1", "Without Normalization")),
      NormalizeMax1(NormalizationofWeights1.Add("NormalizeMax1", "Normalize - Max")),
      Info6(PartitionsMenu1.Add("Info6", "Info")),
      CramersV1(Info6.Add("CramersV1", "Cramer's V, Rajski, Adjusted Rand Index")),
      SpearmanRank1(Info6.Add("SpearmanRank1", "Spearman Rank")),
      MakeVector1(PartitionMenu1.Add("MakeVector1", "Make Vector")),
      MinMaxVector1(PartitionMenu1.Add("MinMaxVector1", "Count, Min-Max Vector")),
      Extract2(VectorMenu1.Add("Extract2", "Extract  Subvector")),
      ShrinkVector1(VectorMenu1.Add("ShrinkVector1", "Shrink Vector")),
      Sum2(ShrinkVector1.Add("Sum2", "Sum")),
      a1(ShrinkVector1.Add("a1", "Mean")),
      Min3(ShrinkVector1.Add("Min3", "Min")),
      Max4(ShrinkVector1.Add("Max4", "Max")),
      Median2(ShrinkVector1.Add("Median2", "Median")),
      MakePartition4(VectorMenu1.Add("MakePartition4", "Make Partition")),
      byIntervals1(MakePartition4.Add("byIntervals1", "by Intervals")),
      SelectedThresholds2(byIntervals1.Add("SelectedThresholds2", "Selected Thresholds")),
      FirstThresholdandStep1(byIntervals1.Add("FirstThresholdandStep1", "First Threshold  and Step")),
      byTruncating1(MakePartition4.Add("byTruncating1", "by Truncating (Abs)")),
      MakePermutation2(VectorMenu1.Add("MakePermutation2", "Make Permutation")),
      MakeVector2(PermutationMenu1.Add("MakeVector2", "Make Vector")),
      VectorPartition1(FunctionalComposition1.Add("VectorPartition1", "Partition*Vector")),
      VectorPermutation1(FunctionalComposition1.Add("VectorPermutation1", "Permutation*Vector")),
      // Affiliation networks (twomodemenu.cpp).
      N1Modeto2Mode1(Transform1.Add("N1Modeto2Mode1", "1-Mode to 2-Mode")),
      N2Modeto1Mode1(Transform1.Add("N2Modeto1Mode1", "2-Mode to 1-Mode")),
      Rows1(N2Modeto1Mode1.Add("Rows1", "Rows")),
      Columns1(N2Modeto1Mode1.Add("Columns1", "Columns")),
      IncludeLoops1(N2Modeto1Mode1.Add("IncludeLoops1", "Include Loops")),
      MultipleLines2(N2Modeto1Mode1.Add("MultipleLines2", "Multiple Lines")),
      Normalize1Mode1(N2Modeto1Mode1.Add("Normalize1Mode1", "Normalize 1-Mode")),
      Geo1(Normalize1Mode1.Add("Geo1", "Geo")),
      Input20(Normalize1Mode1.Add("Input20", "Input")),
      Output21(Normalize1Mode1.Add("Output21", "Output")),
      Min2(Normalize1Mode1.Add("Min2", "Min")),
      Max3(Normalize1Mode1.Add("Max3", "Max")),
      MinDir1(Normalize1Mode1.Add("MinDir1", "MinDir")),
      MaxDir1(Normalize1Mode1.Add("MaxDir1", "MaxDir")),
      RowsCols1(N2Modeto1Mode1.Add("RowsCols1", "Rows=Cols")),
      Cols01(N2Modeto1Mode1.Add("Cols01", "Cols=0")),
      MultiplyFirstSecond1(FindOrAddMenu(Menu(), &Operations1, "Nets1", "Nets")
                               .Add("MultiplyFirstSecond1", "Multiply First * Second")),
      // Multiple-relation networks (relationmenu.cpp).
      MultipleRelations2(Transform1.Add("MultipleRelations2", "Multiple Relations")),
      SelectNetwork1(MultipleRelations2.Add("SelectNetwork1", "Extract Relation(s)")),
      CanonicalNumbering1(MultipleRelations2.Add("CanonicalNumbering1", "Canonical Numbering")),
      Generate3ModeNetwork1(MultipleRelations2.Add("Generate3ModeNetwork1", "Generate 3-Mode Network")),
      LineValuesRelationNumber1(
          MultipleRelations2.Add("LineValuesRelationNumber1", "Line Values -> Relation Numbers")),
      RelationNumbersLineValues1(
          MultipleRelations2.Add("RelationNumbersLineValues1", "Relation Numbers -> Line Values")),
      ChangeRelationNumberLabel1(
          MultipleRelations2.Add("ChangeRelationNumberLabel1", "Change Relation Number - Label")),
      MakeMultipleRelationsNetwork1(FindOrAddMenu(Operations1, nullptr, "ExpandPartition1", "Expand Partition")
                                        .Add("MakeMultipleRelationsNetwork1", "Make Multiple Relations Network")),
      // Partitions and permutations computed from a network.
      RefinePartition1(Operations1.Add("RefinePartition1", "Refine Partition")),
      Strong3(RefinePartition1.Add("Strong3", "Strong")),
      Weak3(RefinePartition1.Add("Weak3", "Weak")),
      Layers1(RefinePartition1.Add("Layers1", "Layers")),
      ExpandPartition1(FindOrAddMenu(Operations1, nullptr, "ExpandPartition1", "Expand Partition")),
      InfluencePartition1(ExpandPartition1.AddBefore(MakeMultipleRelationsNetwork1, "InfluencePartition1", "Influence Partition")),
      Input16(InfluencePartition1.Add("Input16", "Input")),
      Output17(InfluencePartition1.Add("Output17", "Output")),
      All20(InfluencePartition1.Add("All20", "All")),
      GreedyPartition1(ExpandPartition1.AddBefore(InfluencePartition1, "GreedyPartition1", "Greedy Partition")),
      In1(GreedyPartition1.Add("In1", "Input")),
      Out1(GreedyPartition1.Add("Out1", "Output")),
      All4(GreedyPartition1.Add("All4", "All")),
      Coloring1(Operations1.Add("Coloring1", "Coloring")),
      Permutation2(Coloring1.Add("Permutation2", "Create New")),
      Continue1(Coloring1.Add("Continue1", "Complete Old")),
      BowTie1(Partitions1.Add("BowTie1", "Bow-Tie")),
      Heuristic1(Numbering1.Add("Heuristic1", "Core + Degree")),
      VertexLabels1(Partitions1.Add("VertexLabels1", "Vertex Labels")),
      VertexShapes1(Partitions1.Add("VertexShapes1", "Vertex Shapes")),
      TwoMode8(Partitions1.Add("TwoMode8", "2-Mode")),
      Genealogy21(Depth1.Add("Genealogy21", "Genealogical")),
      DAGWuad2(Depth1.Add("DAGWuad2", "Generational")),
      pCliques1(Partitions1.AddBefore(Islands1, "pCliques1", "p-Cliques")),
      Strong2(pCliques1.Add("Strong2", "Strong")),
      Weak2(pCliques1.Add("Weak2", "Weak")),
      // Editing, renaming and making objects from each other (objecteditors.cpp).
      Edit2(FilePartition1.AddBefore(Dispose2, "Edit2", "&Edit")),
      Edit3(FileVector1.AddBefore(Dispose6, "Edit3", "&Edit")),
      Edit5(FilePermutation1.AddBefore(Dispose3, "Edit5", "&Edit")),
      Edit6(FileCluster1.AddBefore(Dispose4, "Edit6", "&Edit")),
      Edit4(FileHierarchy1.AddBefore(Dispose5, "Edit4", "&Edit")),
      ChangeName1(Network1.AddBefore(Dispose1, "ChangeName1", "Change &Label")),
      ChangeName2(FilePartition1.AddBefore(Dispose2, "ChangeName2", "Change &Label")),
      ChangeName6(FileVector1.AddBefore(Dispose6, "ChangeName6", "Change &Label")),
      ChangeName3(FilePermutation1.AddBefore(Dispose3, "ChangeName3", "Change &Label")),
      ChangeName4(FileCluster1.AddBefore(Dispose4, "ChangeName4", "Change &Label")),
      ChangeName5(FileHierarchy1.AddBefore(Dispose5, "ChangeName5", "Change &Label")),
      ClusterMenu1(Menu().AddBefore(Macro1, "ClusterMenu1", "&Cluster")),
      CreateEmptyCluster1(ClusterMenu1.Add("CreateEmptyCluster1", "Create Empty Cluster")),
      CreateCompleteCluster1(ClusterMenu1.Add("CreateCompleteCluster1", "Create Complete Cluster")),
      HierarchyMenu1(Menu().AddBefore(Macro1, "HierarchyMenu1", "&Hierarchy")),
      ExtractCluster1(HierarchyMenu1.Add("ExtractCluster1", "Extract Cluster")),
      MakePartition2(HierarchyMenu1.Add("MakePartition2", "Make Partition")),
      MakePermutation3(HierarchyMenu1.Add("MakePermutation3", "Make Permutation")),
      Options1(Menu().AddBefore(Info1, "Options1", "O&ptions")),
      ReadOptions1(Options1.Add("ReadOptions1", "Read - Write")),
      Blockmodel1(Options1.Add("Blockmodel1", "Blockmodel  - Shrink")),
      IniFile1(Options1.Add("IniFile1", "Ini File")),
      Load1(IniFile1.Add("Load1", "Load")),
      Save8(IniFile1.Add("Save8", "Save")),
      Windows7(Options1.Add("Windows7", "Use Old Style Dialogs")),
      // Dissimilarities and hierarchical clustering (clusteringmenu.cpp).
      Dissimilarity1(FindOrAddMenu(Operations1, nullptr, "Dissimilarity1", "Dissimilarity*")),
      NetworkBased1(Dissimilarity1.Add("NetworkBased1", "Network based")),
      d11(NetworkBased1.Add("d11", "d1")),
      Input11(d11.Add("Input11", "Input")),
      Output12(d11.Add("Output12", "Output")),
      All14(d11.Add("All14", "All")),
      d21(NetworkBased1.Add("d21", "d2")),
      Input12(d21.Add("Input12", "Input")),
      Output13(d21.Add("Output13", "Output")),
      All15(d21.Add("All15", "All")),
      d31(NetworkBased1.Add("d31", "d3")),
      Input14(d31.Add("Input14", "Input")),
      Output15(d31.Add("Output15", "Output")),
      All18(d31.Add("All18", "All")),
      d41(NetworkBased1.Add("d41", "d4")),
      Input13(d41.Add("Input13", "Input")),
      Output14(d41.Add("Output14", "Output")),
      All16(d41.Add("All16", "All")),
      d51(NetworkBased1.Add("d51", "d5 - Corrected Euclidean")),
      CorrectedManhattan1(NetworkBased1.Add("CorrectedManhattan1", "d6 - Corrected Manhattan")),
      DissimilarityOptions1(NetworkBased1.Add("DissimilarityOptions1", "Options")),
      Includevertexinitsneighourhood1(DissimilarityOptions1.Add("Includevertexinitsneighourhood1",
                                                                "Include Vertex in its Neighourhood d1-d4")),
      amongconn1(DissimilarityOptions1.Add("amongconn1", "Among all linked Vertices only")),
      UpperTriangleonly1(DissimilarityOptions1.Add("UpperTriangleonly1", "Undirected")),
      ReportMatrix1(DissimilarityOptions1.Add("ReportMatrix1", "Report Matrix")),
      Normalized4d51(DissimilarityOptions1.Add("Normalized4d51", "Normalize d5-d6")),
      VectorBased1(Dissimilarity1.Add("VectorBased1", "Vector based")),
      euclid(VectorBased1.Add("euclid", "Euclidean")),
      Manhattan(VectorBased1.Add("Manhattan", "Manhattan")),
      CanberrausingVectorsinCluster1(VectorBased1.Add("CanberrausingVectorsinCluster1", "Canberra")),
      N1cos2usingVectorsinCluster1(VectorBased1.Add("N1cos2usingVectorsinCluster1", "(1-Cosine)/2")),
      HierarchicalDecomposition1(FindOrAddMenu(Net1, nullptr, "HierarchicalDecomposition1", "Hierarchical Decomposition")),
      Clustering2(FindOrAddMenu(HierarchicalDecomposition1, nullptr, "Clustering2", "Clustering*")),
      Run2(Clustering2.Add("Run2", "Run")),
      Options3(Clustering2.Add("Options3", "Options")),
      // Symmetric-acyclic decomposition and clustering with a relational constraint (relconstraintmenu.cpp).
      AcyclicSymmetric1(HierarchicalDecomposition1.Add("AcyclicSymmetric1", "Symmetric-Acyclic")),
      RelationalConstraint1(FindOrAddMenu(HierarchicalDecomposition1, nullptr, "RelationalConstraint1",
                                          "Clustering with Relational Constraint")),
      Run4(RelationalConstraint1.Add("Run4", "Run")),
      MakePartition5(RelationalConstraint1.Add("MakePartition5", "Make Partition")),
      Threshold1(MakePartition5.Add("Threshold1", "using Threshold determined by Vector")),
      SizeofCluster1(MakePartition5.Add("SizeofCluster1", "with selected Size of Clusters")),
      MakeHierarchy2(RelationalConstraint1.Add("MakeHierarchy2", "Extract Subtree as Hierarchy")),
      Options5(RelationalConstraint1.Add("Options5", "Options")),
      // Operations > Permutation* (orderingmenu.cpp).
      OperationsPermutation1(FindOrAddMenu(Operations1, nullptr, "OperationsPermutation1", "Permutation*")),
      TravellingSalesman1(OperationsPermutation1.Add("TravellingSalesman1", "Travelling Salesman")),
      rUN3(TravellingSalesman1.Add("rUN3", "Run")),
      TspOptions1(TravellingSalesman1.Add("TspOptions1", "Options")),
      Diagonal1(TspOptions1.Add("Diagonal1", orderingmenu::kTspOptionItems[0].start)),
      AdditionalVertices01(TspOptions1.Add("AdditionalVertices01", orderingmenu::kTspOptionItems[1].start)),
      ValueofAdditionalvertice1(TspOptions1.Add("ValueofAdditionalvertice1", orderingmenu::kTspOptionItems[2].start)),
      ChangeLinrValue0to01(TspOptions1.Add("ChangeLinrValue0to01", orderingmenu::kTspOptionItems[3].start)),
      Seriation1(OperationsPermutation1.Add("Seriation1", "Seriation")),
      Mode1(Seriation1.Add("Mode1", "1-Mode")),
      N2Mode3(Seriation1.Add("N2Mode3", "2-Mode")),
      Clumping1(OperationsPermutation1.Add("Clumping1", "Clumping")),
      N1Mode1(Clumping1.Add("N1Mode1", "1-Mode")),
      N2Mode2(Clumping1.Add("N2Mode2", "2-Mode")),
      // Matrix pictures and dendrograms in EPS (matrixepsmenu.cpp).
      ExportMatrixtoEPS1(FindOrAddMenu(Network1, &Dispose1, "ExportMatrixtoEPS1", "Export Matrix to EPS")),
      Original1(ExportMatrixtoEPS1.Add("Original1", "Original ")),
      UsingPermutation1(ExportMatrixtoEPS1.Add("UsingPermutation1", "Using Permutation")),
      UsingPartition1(ExportMatrixtoEPS1.Add("UsingPartition1", "Using Partition")),
      Structural1(UsingPartition1.Add("Structural1", "Structural")),
      Delta1(UsingPartition1.Add("Delta1", "Delta")),
      OnlyBlackBorders1(ExportMatrixtoEPS1.Add("OnlyBlackBorders1", "Only Black Borders")),
      DifferentShapeforNegativeValues1(ExportMatrixtoEPS1.Add("DifferentShapeforNegativeValues1",
                                                              "Diamonds for Negative Values, Circles for 0")),
      LongLabelsonTopRight1(ExportMatrixtoEPS1.Add("LongLabelsonTopRight1", "Labels on Top/Right")),
      DiamondsinGrayScale1(
          ExportMatrixtoEPS1.Add("DiamondsinGrayScale1", "Diamonds, Circles and Lines in GreyScale")),
      WidthofBoundaryLine1(ExportMatrixtoEPS1.Add("WidthofBoundaryLine1", "Thick Boundary Line")),
      LargeSquaresDiamonds1(ExportMatrixtoEPS1.Add("LargeSquaresDiamonds1", "Large Squares/Diamonds/Circles")),
      UsePartitionColorsforVertexLabels1(ExportMatrixtoEPS1.Add("UsePartitionColorsforVertexLabels1",
                                                                "Use Partition Colors for Vertex Labels")),
      Drawdendrogram1(HierarchyMenu1.Add("Drawdendrogram1", "Export as Dendrogram to EPS")),
      // Partitions from clusters and the leader partition.
      MakePartition1(ClusterMenu1.Add("MakePartition1", "Make Partition")),
      BinarizePartition1(ClusterMenu1.Add("BinarizePartition1", "Binarize Partition")),
      Median1(Operations1.Add("Median1", "Leader Partition")),
      Negopy1(OperationsPermutation1.Add("Negopy1", "R-Enumeration")),
      Identify1(Operations1.Add("Identify1", "Identify")),
      Blockmodeling1(Operations1.Add("Blockmodeling1", "Blockmodeling*")),
      Simple1(Blockmodeling1.Add("Simple1", "Restricted Options")),
      ShortReport1(Blockmodeling1.Add("ShortReport1", "Short Report")),
      UpdatingClusterwithOriginalVertexNumbers1(
          Ulmar1.Add("UpdatingClusterwithOriginalVertexNumbers1", "Updating Cluster with Original Vertex Numbers")),
      // Reductions, Petri nets and the network of a hierarchy (reductionmenu.cpp).
      Reduction2(Transform1.AddBefore(SortLines1, "Reduction2", "Reduction")),
      Degree3(Reduction2.Add("Degree3", "Degree")),
      Input3(Degree3.Add("Input3", "Input")),
      Output4(Degree3.Add("Output4", "Output")),
      All5(Degree3.Add("All5", "All")),
      VerticesinClusteronly1(Degree3.Add("VerticesinClusteronly1", "Vertices in Cluster only")),
      Hierarchy3(Reduction2.Add("Hierarchy3", "Hierarchy")),
      Betweenness1(Reduction2.Add("Betweenness1", "Subdivisions")),
      McCabe1(Reduction2.Add("McCabe1", "Design (McCabe)")),
      Structuralflowgraph1(Reduction2.Add("Structuralflowgraph1", "Structural (flow graph)")),
      Reduction1(Operations1.Add("Reduction1", "Expand Reduction")),
      Petri1(Operations1.Add("Petri1", "Petri")),
      RandomExecution1(Petri1.Add("RandomExecution1", "Random")),
      Complete1(Petri1.Add("Complete1", "Complete")),
      MakeNetwork4(HierarchyMenu1.AddBefore(MakePartition2, "MakeNetwork4", "Make Network")),
      Tools(Menu(), Info1),
      p_(p) {
  // One entry describes one panel: its selectors from top to bottom, the caption control on the
  // left and the three buttons below that. The loop further down treats the six kinds of object
  // alike, so a difference between panels belongs in this table and not in the loop.
  struct PanelSpec {
    tk::Panel& panel;
    // One to three selectors. The position in the vector picks the entry of kRowTops, so a fourth
    // selector would read past the end of that array.
    std::vector<tk::ComboBox*> rows;
    // A button for the four kinds that have further rows to show or hide, a label for cluster and
    // hierarchy. The loop needs no more than caption, hint and bounds, which the common base class
    // offers.
    tk::CaptionControl* head;
    std::string headCaption, headHint;
    // Read, save and edit, in this order; hints is read with the same index, so the two arrays
    // have to be kept in step.
    tk::SpeedButton* buttons[3];
    const char* hints[3];
  };
  // The order of the entries does not decide the order on the screen, since LayoutListPanels
  // stacks the panels from a list of its own. What counts is the order inside an entry: the first
  // selector is the one that sets the current object and stays visible, and the ones after it are
  // the rows that the caption button shows and hides.
  PanelSpec specs[] = {
      {Panel6, {&Relations, &Druginet}, &NetButton, "Networks", "Show/Hide Second Network",
       {&SpeedButton1, &SpeedButton5, &SpeedButton7}, {"Read Network", "Save Network", "Edit Network"}},
      {Panel5, {&Clustering, &Drugipart, &TretjiPart}, &PartButton, "Partitions",
       "Show/Hide Second and Third Partition", {&SpeedButton2, &SpeedButton6, &SpeedButton12},
       {"Read Partition", "Save Partition", "Edit Partition"}},
      {Panel3, {&Vector, &Drugivekt}, &VecButton, "Vectors", "Show/Hide Second Vector",
       {&SpeedButton13, &SpeedButton14, &SpeedButton15}, {"Read Vector", "Save Vector", "Edit Vector"}},
      {Panel7, {&Permutation, &Drugiperm}, &PermButton, "Permutations", "Show/Hide Second Permutation",
       {&SpeedButton3, &SpeedButton4, &SpeedButton17}, {"Read Permutation", "Save Permutation", "Edit Permutation"}},
      {Panel1, {&Cluster}, &Label3, "Cluster", "", {&SpeedButton8, &SpeedButton9, &SpeedButton18},
       {"Read Cluster", "Save Cluster", "Edit Cluster"}},
      {Panel2, {&Hierarchy}, &Label5, "Hierarchy", "", {&SpeedButton10, &SpeedButton11, &SpeedButton16},
       {"Read Hierarchy", "Save Hierarchy", "Edit Hierarchy"}},
  };
  // The entries hold references and pointers to the window's own controls, so the loop changes the
  // members themselves, and nothing is lost when specs goes out of scope at the end of the
  // constructor.
  for (PanelSpec& s : specs) {
    // Each panel starts at top 0 with the height of a single row. The panels lie on top of one
    // another until initialize sets the larger heights and LayoutListPanels moves them apart.
    s.panel.SetBounds(kPanelLeft, 0, kPanelWidth, 62);
    for (size_t r = 0; r < s.rows.size(); ++r) {
      s.rows[r]->SetBounds(kSelectorLeft, kRowTops[r], kSelectorWidth, kSelectorHeight);
      // The bounds are offsets inside the panel that adopts the control. That is why the six
      // panels can use the same numbers, and why LayoutListPanels moves the contents of a panel by
      // moving just the panel.
      s.panel.Adopt(*s.rows[r]);
    }
    s.head->SetCaption(s.headCaption);
    // Cluster and Hierarchy come with an empty hint, because they have a single selector and
    // nothing to show or hide.
    if (!s.headHint.empty()) s.head->SetHint(s.headHint);
    s.head->SetBounds(7, 6, 82, 22);
    s.panel.Adopt(*s.head);
    // Three buttons of width 25 at 7, 36 and 64 leave gaps of 4 and 3 and end at 89, which is also
    // the right edge of the caption control above them (7 + 82).
    const int lefts[3] = {7, 36, 64};
    for (int b = 0; b < 3; ++b) {
      // The buttons end at 32 + 25 = 57, and 5 more give the panel's design height of 62.
      // LayoutListPanels computes the same sum from the first button of the four panels that can
      // grow, so their lowest height follows when the buttons are moved or resized.
      s.buttons[b]->SetBounds(lefts[b], 32, 25, 25);
      s.buttons[b]->SetHint(s.hints[b]);
      s.panel.Adopt(*s.buttons[b]);
    }
  }
  ListBox1.SetVisible(false);
  SetLeft(100);
  SetTop(80);
  // 6 + 766 + 5 = 777. FormResize takes the same margins off again, so at this width the panels
  // keep their 766, while the selectors get 766 - 129 - 10 = 627.
  SetClientWidth(kPanelLeft + kPanelWidth + 5);

  // Work on files is left to the events: the working directory, the logs and the settings wait for
  // creation, the start-up log and the command line for the first showing.
  OnCreate = [this] { initialize(); };
  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormResize(); };
  OnCloseQuery = [this](bool& can) { FormCloseQuery(can); };
  OnClose = [this] { FormClose(); };
  // These six selectors decide the current objects. Each has a handler of its own, because each
  // kind of object has its own list and its own current pointer.
  Relations.OnChange = [this] { RelationsChange(); };
  Clustering.OnChange = [this] { ClusteringChange(); };
  Permutation.OnChange = [this] { PermutationChange(); };
  Cluster.OnChange = [this] { ClusterChange(); };
  Hierarchy.OnChange = [this] { HierarchyChange(); };
  Vector.OnChange = [this] { VectorChange(); };
  // The second and third selectors share two handlers, which tell them apart by address. The
  // pointer c is captured by value: it is a loop variable, and a reference to it would dangle by
  // the time an event arrives.
  for (tk::ComboBox* c : {&Druginet, &Drugipart, &TretjiPart, &Drugiperm, &Drugivekt}) {
    c->OnChange = [this, c] { SecondSelectorChange(*c); };
    // The list is rebuilt whenever it opens, so it shows the objects that exist at that moment.
    c->OnDropDown = [this, c] { SecondSelectorDropDown(*c); };
  }
  // P in either case adds the number of the current partition to the current cluster; the key
  // itself is passed on unchanged. Without a current partition nothing happens, and
  // AddNumberToCurrentCluster deals with the lack of a cluster.
  Clustering.OnKeyPress = [this](char& key) {
    if ((key == 'P' || key == 'p') && p_.Partitions.CurrentPartition)
      AddNumberToCurrentCluster(p_.Partitions.CurrentPartition->oznaka_tabele, " ADDCLSP ");
  };
  // The same for vectors, with V. The keyword differs from the one for partitions because the log
  // line carries a bare number, and the keyword is what tells which kind of object it belongs to.
  Vector.OnKeyPress = [this](char& key) {
    if ((key == 'V' || key == 'v') && p_.Vectors.CurrentVector)
      AddNumberToCurrentCluster(p_.Vectors.CurrentVector->oznaka_tabele, " ADDCLS ");
  };
  // Networks, vectors and permutations toggle one row through ToggleRow. Partitions have two
  // further rows, so PartButtonClick steps through three states instead.
  NetButton.OnClick = [this] { NetButtonClick(); };
  PartButton.OnClick = [this] { PartButtonClick(); };
  VecButton.OnClick = [this] { VecButtonClick(); };
  PermButton.OnClick = [this] { PermButtonClick(); };
  Exit1.OnClick = [this] { Close(); };
  // The Wire functions can rely on the items they name, since the initialiser list has already
  // run. Some also add items, as WireTwoNetMenu does to the Nets menu, so the menu tree is
  // complete no earlier than after the last of these calls, which is one more reason for guarding
  // it at the very end.
  netmenu::WireNetMenu(p_, *this);
  transformmenu::WireTransformMenu(p_, *this);
  pathsmenu::WirePathsMenu(p_, *this);
  infomenu::WireInfoMenu(p_, *this);
  partmenu::WirePartMenu(p_, *this);
  drawmenu::WireDrawMenu(p_, *this);
  randommenu::WireRandomMenu(p_, *this);
  centralitymenu::WireCentralityMenu(p_, *this);
  vecmenu::WireVecMenu(p_, *this);
  objectfilemenu::WireObjectFileMenu(p_, *this);
  coremenu::WireCoreMenu(p_, *this);
  shrinkmenu::WireShrinkMenu(p_, *this);
  structuremenu::WireStructureMenu(p_, *this);
  vecpartmenu::WireVecPartMenu(p_, *this);
  // This sets the handler of MultiplyFirstSecond1, the item that WireTwoNetMenu uses further down
  // as the anchor for its own items. The item itself comes from the initialiser list, so these two
  // calls do not depend on each other's order.
  twomodemenu::WireTwoModeMenu(p_, *this);
  relationmenu::WireRelationMenu(p_, *this);
  netpartmenu::WireNetPartMenu(p_, *this);
  WireObjectEditors(p_, *this);
  settingsmenu::WireSettingsMenu(p_, *this);
  matrixepsmenu::WireMatrixEpsMenu(p_, *this);
  clusteringmenu::WireClusteringMenu(p_, *this);
  relconstraintmenu::WireRelConstraintMenu(p_, *this);
  // Temporal networks: time events, generate in time, extended model, time intervals (timemenu.cpp).
  timemenu::WireTimeMenu(p_, *this);
  // Operations on two networks and fragment search (twonetmenu.cpp).
  twonetmenu::WireTwoNetMenu(p_, *this);
  // Signed-graph balance: Operations > Balance* and the Options window's RUN.
  balancemenu::WireBalanceMenu(p_, *this);
  orderingmenu::WireOrderingMenu(p_, *this);
  reductionmenu::WireReductionMenu(p_, *this);
  // Blockmodeling*: Random Start and Optimize Partition open the blockmodeling windows (blockmodelmenu.cpp).
  blockmodelmenu::WireBlockmodelMenu(p_, *this);
  // R, SPSS, tab-delimited tables and the registered programs (toolsmenu.cpp).
  toolsmenu::WireToolsMenu(p_, *this);
  // Menu item and speed button run the same command: the button's handler is set first and then
  // copied to the item, so each holds a copy and replacing one later leaves the other as it was.
  // The partition and vector selectors go along because reading a network can bring in objects of
  // these kinds, as FormShow also allows for.
  Read1.OnClick = SpeedButton1.OnClick = [this] {
    ReadNetworkWithDialog(p_, OpenDialog1, Relations, Clustering, Vector);
  };
  Save2.OnClick = SpeedButton5.OnClick = [this] { SaveNetworkWithDialog(p_, SaveDialog1); };
  VerticesLabelsfromFile1.OnClick = [this] { VertexLabelsFromFileCommand(p_, OpenDialog1, Relations); };
  toGEDCOM1.OnClick = [this] { ExtractToGedcomCommand(p_, SaveDialog1); };
  Read7.ShortCut = "F1";
  // A project can hold several kinds of object, so the reader gets the whole set of selectors.
  // Selectors() is called at the click and builds the set anew, so nothing has to be kept between
  // reads.
  Read7.OnClick = [this] { ReadProjectWithDialog(p_, OpenDialog1, Selectors()); };
  Save9.ShortCut = "F2";
  Save9.OnClick = [this] { SaveProjectWithDialog(p_, SaveDialog1); };
  // Ctrl+S repeats the session and does not save; a project is saved with F2 and read with F1.
  Repeat1.ShortCut = "Ctrl+S";
  Repeat1.OnClick = [this] { RepeatSession(p_); };
  Run1.ShortCut = "Ctrl+M";
  Run1.OnClick = [this] { PlayMacro(p_); };
  Record1.OnClick = [this] { RecordMacro(p_); };
  Addmessage1.OnClick = [this] { AddMacroMessage(p_); };
  repeatmenu::WireRepeatMenu(p_, *this);
  // FormShow calls this function object with the path of the log. The tulvo:: prefix is needed
  // because inside the class the plain name finds this member, which takes a path alone, and hides
  // the free function that also takes the Program.
  PlayStartupLog = [this](const std::string& log) { tulvo::PlayStartupLog(p_, log); };
  // Keep last, after every handler is set.
  GuardCommands();
}

// Hands the menu tree and the eighteen read, save and edit buttons to GuardMenu. The buttons have
// to be listed one by one, because they stand outside the menu and a walk through its items would
// not reach them. A button added to the panel table in the constructor therefore needs an entry
// here as well. The four caption buttons, which just change the layout, are not in the list.
void MainWindow::GuardCommands() {
  GuardMenu(p_, Menu(),
            {&SpeedButton1, &SpeedButton5, &SpeedButton7, &SpeedButton2, &SpeedButton6, &SpeedButton12,
             &SpeedButton13, &SpeedButton14, &SpeedButton15, &SpeedButton3, &SpeedButton4, &SpeedButton17,
             &SpeedButton8, &SpeedButton9, &SpeedButton18, &SpeedButton10, &SpeedButton11, &SpeedButton16});
}

// The result is filled by position, so this order has to match the fields of ObjectSelectors. The
// selectors are of one type, so two of them swapped by mistake would still compile and would put
// the titles of one kind of object into the list of another.
ObjectSelectors MainWindow::Selectors() {
  return {Relations, Druginet, Clustering, Drugipart, TretjiPart, Permutation,
          Drugiperm, Cluster,  Hierarchy,  Vector,    Drugivekt};
}

// The same eleven selectors in the same order, as pointers for the loops that treat them alike
// when setting colours, fonts and widths. The count is part of the return type, so a further
// selector means changing the type in the header too.
std::array<tk::ComboBox*, 11> MainWindow::AllSelectors() {
  return {&Relations, &Druginet, &Clustering, &Drugipart, &TretjiPart, &Permutation,
          &Drugiperm, &Cluster,  &Hierarchy,  &Vector,    &Drugivekt};
}

// Finds a directory that can be written to and makes it the current one of the process. A
// protected directory can redirect to another through the first line of its tulvo.dir; failing
// that, the user picks one. Each candidate goes through the loop's test again, so a redirect to a
// directory that is protected too is followed in its turn. Returns false when the user cancels;
// WorkingDir then still names a directory that cannot be used, and the caller has to stop.
bool MainWindow::SettleWorkingDirectory() {
  RunState& s = p_.state;
  bool warned = false;
  std::set<std::string> followed;  // directories whose tulvo.dir was already followed: no endless loop
  // Example: /a is protected and its tulvo.dir names /b, which is protected as well and points
  // back to /a. The first pass moves to /b, the second back to /a, and the third finds /a in
  // followed and asks the user.
  while (IsWriteProtected(s.WorkingDir)) {
    // False for a directory that cannot be entered, such as one that does not exist. Its tulvo.dir
    // is then not looked for, and the user is asked.
    bool entered = chdir(s.WorkingDir.c_str()) == 0;
    std::string dirFile = s.WorkingDir + "/tulvo.dir";
    std::vector<std::string> lines;
    // The file is read after the first two tests have passed, so a directory already followed is
    // not read again. A tulvo.dir without any line counts as if there were none, which also makes
    // the use of lines[0] below valid.
    if (entered && !followed.count(s.WorkingDir) && LoadLines(dirFile, lines) && !lines.empty()) {
      followed.insert(s.WorkingDir);
      s.WorkingDir = lines[0];
    } else {
      // The message appears once in a start, and the picker then opens at the root. On later
      // rounds WorkingDir is the directory just rejected, so the picker opens there and the user
      // can go on from it.
      if (!warned) {
        p_.dialogs.Information("Disk is write protected. Select another directory for writing logs, reports and ini file!");
        warned = true;
        s.WorkingDir = "/";
      }
      auto chosen = p_.dialogs.PickDirectory("Select Directory", s.WorkingDir);
      if (!chosen) {
        // Cancelling ends the run with status 1. The return value is needed besides, because it
        // keeps initialize from going on to open the log and the report in a directory that cannot
        // be written to.
        p_.Terminate(1);
        return false;
      }
      s.WorkingDir = *chosen;
    }
    if (chdir(s.WorkingDir.c_str()) != 0) continue;
  }
  // Also covers the case where the loop did not run at all. On success the stored name becomes the
  // one the system reports for the directory; when the change fails, the name stays as it is.
  if (chdir(s.WorkingDir.c_str()) == 0) s.WorkingDir = tk::CurrentDirectory();
  return true;
}

// Sets up the run state in an order that matters. The working directory comes first, because the
// log, the report and the ini file are meant for it, as the message in SettleWorkingDirectory
// says. The defaults and the layout follow, and the settings file is read near the end, on top of
// the defaults. FormShow relies on the directory settled here when it looks for a start-up log.
void MainWindow::initialize() {
  RunState& s = p_.state;
  s.UseLatestCommonDialogs = true;
  s.LongTimeFormat = "h:mm:ss";
  p_.random.Randomize(p_.clock);
  s.WorkingDir = tk::CurrentDirectory();
  if (!SettleWorkingDirectory()) return;  // the user cancelled the directory picker: the run ends

  // A default-constructed RunState supplies some of the start values below. These defaults are
  // thus written down once, in the class itself, and a change made there is picked up here.
  RunState fresh;
  s.FontSize = fresh.FontSize;
  s.GedcomAsPgraph = fresh.GedcomAsPgraph;
  s.GedcomPgraphLabels = s.GedcomBipartitePgraph = false;
  s.OreMaleFemaleRelations = s.OreGodparentRelation = false;
  s.ReadLineThreshold = 0;
  s.MaxVerticesToDraw = fresh.MaxVerticesToDraw;
  s.LargeNetworkLimit = fresh.LargeNetworkLimit;
  s.SaveVertexLabels = true;
  s.AutoReport = false;
  // The results for 0 / 0 and for x / 0 start out as the same value but are two fields, so they
  // can be set apart later.
  s.ZeroDivZeroResult = s.XDivZeroResult = InfiniteInt;

  // Opened after the early return above, so a start that the user cancels in the directory picker
  // does not get as far as making either file.
  OpenNewSessionLog(p_);
  CreateReportFile(p_);

  // The directories for the four kinds of file start out equal. FormShow moves NetDir to the
  // process's current directory once it has dealt with a file named on the command line.
  s.NetDir = s.ExportDir = s.MacroDir = s.ModelDir = s.WorkingDir;
  s.FontName = "MS Sans Serif";
  s.FontMonospacedName = "Courier New";

  // The first button ends at 32 + 25 = 57; with 5 below it that makes 62, and RowHeight() adds the
  // room for the second network's selector. ToggleRow takes the same amount off when that row is
  // hidden, which brings the panel back to 62.
  Panel6.SetHeight(SpeedButton1.Top() + SpeedButton1.Height() + RowHeight() + 5);
  // Druginet.Top() - Relations.Top() is 49 - 16 = 33, the step from one row to the next, so this
  // panel is one row higher than Panel6 and has room for the third partition.
  Panel5.SetHeight(Druginet.Top() + Panel6.Height() - Relations.Top());
  Panel3.SetHeight(Panel6.Height());
  Panel7.SetHeight(Panel6.Height());
  // Has to follow the four heights set above, because the top of a panel is computed from the top
  // and the height of the one before it.
  LayoutListPanels();
  ApplyMainWindowColors();

  // The hints of these four controls hold numbers as text, not help for the user. Those of Panel5
  // and Clustering repeat what ApplyMainWindowColors has just stored there, so a change of colour
  // in that method has to be made here too, or these lines put the former numbers back.
  Panel5.SetHint("9146230");
  Panel6.SetHint("10789024");
  Relations.SetHint("14811135");
  Clustering.SetHint("14612478");
  SetCaption("Tulvo64");
  // Hides the whole submenu through its top item. The items below it are created all the same, so
  // the members bound to them stay valid for code that uses them.
  Ulmar1.SetVisible(false);
  // Read after the defaults, since in the opposite order the defaults would overwrite what the
  // file brings. The font is applied afterwards, so that it uses the font name as it stands once
  // the settings have been read.
  ReadMainWindowSettings(p_, SettingsFileName(p_));
  // False, because no font dialog has been shown: the size held by the dialog must not replace the
  // FontSize already in the run state.
  ApplyMainWindowFont(false);
}

// Stacks the six panels one below the other and fits the window's height to them. Call it after a
// change to the height of a panel, as positions are worked out from top to bottom. With six panels
// of 62 the tops are 0, 63, 126, 189, 252 and 315, and the client height becomes 315 + 62 + 5 =
// 382.
void MainWindow::LayoutListPanels() {
  // Panel1 and Panel2 are left out: they have one row each, and the height of 62 given in the
  // constructor is not changed by the toggling of rows.
  struct { tk::Panel& panel; tk::SpeedButton& first; } grow[] = {
      {Panel6, SpeedButton1}, {Panel7, SpeedButton3}, {Panel3, SpeedButton13}, {Panel5, SpeedButton2}};
  // A lower bound, not a fixed height. A panel stays at least as high as the bottom of its buttons
  // plus 5, here 57 + 5 = 62, however many rows have been taken off it, so the buttons are not cut
  // off. A higher panel stays as it is.
  for (auto& g : grow) g.panel.SetHeight(std::max(g.panel.Height(), g.first.Top() + g.first.Height() + 5));
  // The order on the screen from top to bottom: networks, partitions, vectors, permutations,
  // cluster, hierarchy. The last entry also has to be the panel that gives the window's height
  // below and in FormResize; moving another panel to the end means changing both places.
  tk::Panel* order[] = {&Panel6, &Panel5, &Panel3, &Panel7, &Panel1, &Panel2};
  // Starts at 1 because Panel6 keeps its own top and anchors the rest. Each step uses the top set
  // in the step before, so the loop has to run downwards through the stack.
  for (int i = 1; i < 6; ++i) order[i]->SetTop(order[i - 1]->Top() + order[i - 1]->Height() + 1);
  SetClientHeight(Panel2.Top() + Panel2.Height() + 5);
}

// Gives the panels one background and the selectors another, and stores the two numbers as text in
// the hints of Panel5 and Clustering. Panel1 and Relations are set first and the other controls
// copy from them, so each colour stands in this method once.
void MainWindow::ApplyMainWindowColors() {
  Panel1.SetColor(9146230);
  Panel5.SetHint(IntToText(Panel1.Color()));
  for (tk::Panel* pn : {&Panel2, &Panel3, &Panel5, &Panel6, &Panel7}) pn->SetColor(Panel1.Color());
  Relations.SetColor(14612478);
  Clustering.SetHint(IntToText(Relations.Color()));
  ListBox1.SetColor(Relations.Color());
  // Collects the controls whose font colour is to change: the eleven selectors and the six
  // captions. The background colour is set in the first loop and so reaches the selectors alone;
  // the captions keep theirs.
  std::vector<tk::Control*> fonts;
  for (tk::ComboBox* c : AllSelectors()) {
    c->SetColor(Relations.Color());
    fonts.push_back(c);
  }
  // Naming the element type turns each pointer into a pointer to Control, so controls of different
  // classes fit into one list.
  for (tk::Control* c : std::initializer_list<tk::Control*>{&NetButton, &PartButton, &VecButton, &PermButton,
                                                            &Label3, &Label5})
    fonts.push_back(c);
  for (tk::Control* c : fonts) {
    // The font is read, changed in one field and written back, so its name and size survive.
    // ApplyMainWindowFont works the same way with the name, so the two can run in either order
    // without undoing each other.
    tk::FontSpec f = c->Font();
    f.color = 128;
    c->SetFont(f);
  }
}

// Puts the font name of the run state on the eleven selectors; the size and colour of each font
// stay, and the captions are not touched. The caller has to store the name in the run state
// beforehand. With fromDialog set, the size held by the font dialog is copied into the run state
// as well.
void MainWindow::ApplyMainWindowFont(bool fromDialog) {
  for (tk::ComboBox* c : AllSelectors()) {
    tk::FontSpec f = c->Font();
    f.name = p_.state.FontName;
    c->SetFont(f);
  }
  if (fromDialog) p_.state.FontSize = FontDialog1.size;
}

// Looks for work at start-up, and the first find wins: a tulvo.log in the working directory, then
// a file named on the command line, else nothing. It needs initialize to have run, because the
// path of the log is made from the working directory settled there.
void MainWindow::FormShow() {
  std::string log = p_.InWorkingDir("tulvo.log");
  if (tk::FileExists(log)) {
    // The start-up log is played by the macro player; the command line is then not looked at.
    if (PlayStartupLog) PlayStartupLog(log);
    return;
  }
  // A start without arguments is an ordinary interactive one; StartupLogRanToEnd is then left as
  // it was.
  if (Arguments.empty()) return;
  std::string name;
  // A file name with blanks that was not quoted arrives in pieces: my and data.tuv are joined
  // again into my data.tuv. The whole command line therefore names a single file, and two names
  // given together would be taken for one.
  for (size_t i = 0; i < Arguments.size(); ++i) name += (i ? " " : "") + Arguments[i];
  // A name shorter than three characters is taken whole. Without the test, size() - 3 would wrap
  // round to a huge number for such a name and substr would throw. For my.tuv the tail is tuv.
  std::string tail = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  // The cast is needed because toupper is undefined for negative values other than EOF, and
  // letters outside ASCII are negative where char is signed. After the loop my.Tuv and MY.TUV both
  // count as projects.
  for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
  // The start-up's outcome: a batch run ends with status 1 when the named file did not load.
  bool loaded = false;
  // Three letters are compared and the dot is not looked at, so a name that just ends in tuv
  // counts as a project too. Any other ending is tried as a network file.
  if (tail == "TUV") {
    loaded = ReadProjectFile(p_, name);
    // Runs whether or not the project loaded, so the selectors agree with the object lists in
    // either case; loaded alone carries the outcome further.
    RefreshObjectCombos(p_, Selectors());
    p_.state.NetDir = tk::CurrentDirectory();
  } else if (uint8_t format = 0; ReadNetworkFile(p_, name, format, rows_, true)) {
    // Reading a network can also create partitions and vectors, hence three selectors to fill. The
    // branch is entered on success alone, so a failed read leaves the selectors and NetDir as they
    // were.
    loaded = true;
    FillNetworkCombo(p_, p_.nets.CurrentNetwork, Relations);
    // The last argument chooses between two lists filled by one function: true for partitions, as
    // here, and false for permutations, as in SecondSelectorDropDown.
    FillPartitionCombo(p_, p_.Partitions.CurrentPartition, Clustering, true);
    FillVectorCombo(p_, p_.Vectors.CurrentVector, Vector);
    p_.state.NetDir = tk::CurrentDirectory();
  }
  if (!loaded) p_.Macro.StartupLogRanToEnd = false;
}

// Lets panels and selectors follow the width of the window, while its height is put back to what
// the panels need. A client width of 900 gives panels of 900 - 6 - 5 = 889 and selectors of 889 -
// 129 - 10 = 750.
void MainWindow::FormResize() {
  Panel6.SetWidth(ClientWidth() - Panel6.Left() - 5);
  Relations.SetWidth(Panel6.Width() - Relations.Left() - 10);
  // One width fits the other ten, because the selectors start at the same left edge in panels of
  // the same width. Hidden selectors are resized too, so they fit when their row is shown again.
  for (tk::ComboBox* c : AllSelectors())
    if (c != &Relations) c->SetWidth(Relations.Width());
  for (tk::Panel* pn : {&Panel5, &Panel7, &Panel1, &Panel2, &Panel3}) pn->SetWidth(Panel6.Width());
  int h = Panel2.Top() + Panel2.Height() + 5;
  // The test keeps the method from going round in circles: setting the height can bring another
  // resize event, which then finds the height right and stops. The formula has to stay the same as
  // in LayoutListPanels, or a resize would change the height that was set when a row was toggled.
  if (ClientHeight() != h) SetClientHeight(h);
}

// Asks before closing when at least one kind of object has a current one; an empty session closes
// without a question. canClose is lowered on a refusal and otherwise left as it came, so a refusal
// already given by the caller is not overruled.
void MainWindow::FormCloseQuery(bool& canClose) {
  bool any = p_.nets.CurrentNetwork || p_.Partitions.CurrentPartition || p_.Partitions.CurrentPermutation ||
             p_.Vectors.CurrentVector || p_.Hierarchies.CurrentHierarchy || p_.Clusters.CurrentCluster;
  if (any && !p_.dialogs.OkCancel("Exit " + Caption() + " now?")) canClose = false;
}

// The settings go to the name that initialize also gets from SettingsFileName, so both calls have
// to keep using that function for the saved values to be found at the next start.
void MainWindow::FormClose() {
  SaveReportAtEndOfRun(p_);
  SaveSettingsFile(p_, SettingsFileName(p_));
}

namespace {

// The object whose title is the selector's text becomes current. A text that names none snaps back to
// the current object; an empty text, one that starts or ends with "*" (and for the network selector the
// text "a") selects the first object of the list.
template <class T>
void SelectByTitle(tk::ComboBox& selector, T* list, T*& current, bool letterA) {
  // current is a reference to the Program's own pointer, so an assignment to it changes the
  // current object for the commands too. The old value is kept for a text that names nothing.
  T* previous = current;
  // With an empty list the pointer has to become null as well: keeping it would leave a current
  // object that is no longer in any list.
  if (list == nullptr) {
    current = nullptr;
    selector.SetText("");
    return;
  }
  const std::string& text = selector.Text();
  // Titles are compared in full and in list order, so of two objects with the same title the first
  // one is taken. An exact match comes before the star rule, so an object titled *x can still be
  // picked by its title.
  for (T* o = list; o; o = o->nasl) {
    if (o->vsebina == text) {
      current = o;
      return;
    }
  }
  current = previous;
  // With objects A and B and B current, typing xyz shows B again, while *, A* or nothing makes A
  // current. The test for an empty text has to come first, because front() and back() are
  // undefined on an empty string. If nothing was current, an unknown text leaves it so and blanks
  // the selector.
  if (text.empty() || text.front() == '*' || text.back() == '*' || (letterA && text == "a")) current = list;
  selector.SetText(current ? current->vsebina : std::string());
}

}  // namespace

// The six handlers differ in the list and the current pointer they pass. The letter rule is
// switched on here and off in the other five.
void MainWindow::RelationsChange() { SelectByTitle(Relations, p_.nets.NetworkList, p_.nets.CurrentNetwork, true); }
void MainWindow::ClusteringChange() {
  SelectByTitle(Clustering, p_.Partitions.PartitionList, p_.Partitions.CurrentPartition, false);
}
// Permutations are kept in the Partitions store beside the partitions, but with a list and a
// current pointer of their own, so choosing a permutation does not change the current partition.
void MainWindow::PermutationChange() {
  SelectByTitle(Permutation, p_.Partitions.PermutationList, p_.Partitions.CurrentPermutation, false);
}
void MainWindow::ClusterChange() {
  SelectByTitle(Cluster, p_.Clusters.ClusterList, p_.Clusters.CurrentCluster, false);
}
void MainWindow::HierarchyChange() {
  SelectByTitle(Hierarchy, p_.Hierarchies.HierarchyList, p_.Hierarchies.CurrentHierarchy, false);
}
void MainWindow::VectorChange() { SelectByTitle(Vector, p_.Vectors.VectorList, p_.Vectors.CurrentVector, false); }

// Takes over a choice made in a second or third selector. For the partitions a pointer is kept in
// step with the text; for the other kinds nothing but the text is kept here, and
// MultiplyFirstSecond, for one, looks up its second network by that text when it runs.
void MainWindow::SecondSelectorChange(tk::ComboBox& selector) {
  int i = selector.ItemIndex();
  if (i < 0 || i >= selector.Count()) return;  // typed text that selects no item leaves the selector as it is
  // The text is set from the chosen item, so that what is looked up below, or read later by a
  // command, is the title of that item.
  selector.SetText(selector.Items()[size_t(i)]);
  // The addresses are compared because five selectors share this handler. Typed text has already
  // returned above, so it leaves both pointers as they were.
  if (&selector == &Drugipart) p_.Partitions.SecondPartition = FindPartitionByTitle(p_, selector.Text());
  if (&selector == &TretjiPart) p_.Partitions.ThirdPartition = FindPartitionByTitle(p_, selector.Text());
}

// Fills the list from the objects loaded at the moment and then restores what was selected. Index
// and text are saved first, because filling replaces the items.
void MainWindow::SecondSelectorDropDown(tk::ComboBox& selector) {
  int keep = selector.ItemIndex();
  std::string text = selector.Text();
  if (&selector == &Druginet) {
    // A local null pointer stands in for the current network that FormShow passes to the same
    // function, so opening the second selector cannot change which network is current. The other
    // two branches do the same for their kinds.
    Network* cursor = nullptr;
    FillNetworkCombo(p_, cursor, selector);
  } else if (&selector == &Drugipart || &selector == &TretjiPart || &selector == &Drugiperm) {
    clu1* cursor = nullptr;
    // Partitions and permutations share a type and a fill function; the flag is false for
    // Drugiperm and so picks the permutations.
    FillPartitionCombo(p_, cursor, selector, &selector != &Drugiperm);
  } else {
    // The one selector left is Drugivekt. A further selector connected to this handler would also
    // end up here and be filled with vectors, so it needs a branch of its own above.
    vec* cursor = nullptr;
    FillVectorCombo(p_, cursor, selector);
  }
  // A blank entry lets the user go back to having no second object. It is added at the end so that
  // it does not shift the other entries, on whose positions the saved index relies.
  selector.AddItem("");
  selector.SetItemIndex(keep);
  // With an index of -1 there is no item to restore, so the text that stood in the selector is put
  // back by hand.
  if (keep < 0) selector.SetText(text);
}

// Adds an object's number to the current cluster. Without a cluster, or when the number is already
// a member, nothing happens and no log line is written, so pressing the key twice counts once.
// Otherwise four things are kept in step: the ring of numbers, its count, the session log and the
// title, which shows the count.
void MainWindow::AddNumberToCurrentCluster(int number, const char* keyword) {
  skupina* c = p_.Clusters.CurrentCluster;
  if (c == nullptr || IsInCircularList(c->k, number)) return;
  AppendCircular(c->k, number);
  // The count is kept by hand beside the ring, so an append without this line would leave the
  // number in the title below too low.
  c->dimen += 1;
  // For cluster 3 and vector 7 the line reads S 3 ADDCLS 7. The blanks round the keyword are part
  // of the argument, so a new caller has to include them.
  AppendToLog(p_, "S " + IntToText(c->oznaka_tabele) + keyword + IntToText(number));
  // Kept because the selector's entry still shows the old title and is found by it below.
  std::string old = c->vsebina;
  size_t open = old.rfind('(');
  // The count in the last pair of brackets is replaced: Men (a) (4) becomes Men (a) (5), because
  // rfind passes over the earlier bracket. A title without a bracket gets one, so Men becomes Men
  // (5). Whatever stood after the last opening bracket is dropped.
  c->vsebina = (open == std::string::npos ? old + " (" : old.substr(0, open + 1)) + IntToText(c->dimen) + ")";
  for (int i = 0; i < Cluster.Count(); ++i) {
    if (Cluster.Items()[size_t(i)] == old) {
      // Changed in place, so the entry keeps its position in the list. The loop ends at the first
      // match, so of two entries with equal titles the first is changed.
      Cluster.SetItem(i, c->vsebina);
      break;
    }
  }
  // Needed because ClusterChange finds the cluster by the text shown, and the old title no longer
  // belongs to this cluster.
  Cluster.SetText(c->vsebina);
}

// Shows or hides a second selector and gives its panel the room for it. The selector's visibility
// is the state, so no other flag has to be kept, and two clicks bring back the former height: if
// RowHeight() is 33, a panel of 62 goes to 95 and back to 62.
void MainWindow::ToggleRow(tk::Panel& panel, tk::ComboBox& selector) {
  if (selector.Visible()) {
    selector.SetVisible(false);
    // Clears the selection, so that a hidden selector does not keep an entry chosen that the user
    // can no longer see.
    selector.SetItemIndex(-1);
    panel.SetHeight(panel.Height() - RowHeight());
  } else {
    selector.SetVisible(true);
    panel.SetHeight(panel.Height() + RowHeight());
  }
  // A new height moves the panels below and the bottom of the window, so the whole stack is laid
  // out again.
  LayoutListPanels();
}

void MainWindow::NetButtonClick() { ToggleRow(Panel6, Druginet); }
void MainWindow::VecButtonClick() { ToggleRow(Panel3, Drugivekt); }
void MainWindow::PermButtonClick() { ToggleRow(Panel7, Drugiperm); }

// Steps through three states: no further row, both, the second alone, and back to none. The first
// click adds two rows and the next two take off one each, so a full round adds up to zero before
// LayoutListPanels applies its lower bound.
void MainWindow::PartButtonClick() {
  if (!Drugipart.Visible() && !TretjiPart.Visible()) {
    Drugipart.SetVisible(true);
    TretjiPart.SetVisible(true);
    Panel5.SetHeight(Panel5.Height() + 2 * RowHeight());
  } else if (TretjiPart.Visible()) {
    // The third selector goes before the second because it is the lowest row: the height taken off
    // is then the part of the panel that it covered.
    TretjiPart.SetVisible(false);
    TretjiPart.SetItemIndex(-1);
    Panel5.SetHeight(Panel5.Height() - RowHeight());
  } else {
    // Reached with the second selector visible and the third hidden, since the first test has
    // ruled out that both are hidden and the one after it that the third is visible.
    Drugipart.SetVisible(false);
    Drugipart.SetItemIndex(-1);
    Panel5.SetHeight(Panel5.Height() - RowHeight());
  }
  LayoutListPanels();
}

}  // namespace tulvo
