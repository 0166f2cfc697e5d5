// The main window: six panels of object selectors (networks, partitions, vectors, permutations, cluster,
// hierarchy) with their show/hide buttons and speed buttons, and the main menu. Its creation handler
// prepares the whole run; its closing ends it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/settings.h"
#include "mainwindow/toolsmenu.h"
#include "model/selectors.h"
#include "run/windows.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

class MainWindow : public tk::Form, public MainWindowLink {
 public:
  explicit MainWindow(Program& p);

  // Panels from top to bottom, each with its selectors, its button or label and its three speed buttons.
  tk::Panel& Panel6 = Make<tk::Panel>("Panel6");
  tk::Panel& Panel5 = Make<tk::Panel>("Panel5");
  tk::Panel& Panel3 = Make<tk::Panel>("Panel3");
  tk::Panel& Panel7 = Make<tk::Panel>("Panel7");
  tk::Panel& Panel1 = Make<tk::Panel>("Panel1");
  tk::Panel& Panel2 = Make<tk::Panel>("Panel2");

  tk::ComboBox& Relations = Make<tk::ComboBox>("Relations");
  tk::ComboBox& Druginet = Make<tk::ComboBox>("Druginet");
  tk::ComboBox& Clustering = Make<tk::ComboBox>("Clustering");
  tk::ComboBox& Drugipart = Make<tk::ComboBox>("Drugipart");
  tk::ComboBox& TretjiPart = Make<tk::ComboBox>("TretjiPart");
  tk::ComboBox& Vector = Make<tk::ComboBox>("Vector");
  tk::ComboBox& Drugivekt = Make<tk::ComboBox>("Drugivekt");
  tk::ComboBox& Permutation = Make<tk::ComboBox>("Permutation");
  tk::ComboBox& Drugiperm = Make<tk::ComboBox>("Drugiperm");
  tk::ComboBox& Cluster = Make<tk::ComboBox>("Cluster");
  tk::ComboBox& Hierarchy = Make<tk::ComboBox>("Hierarchy");

  tk::Button& NetButton = Make<tk::Button>("NetButton");
  tk::Button& PartButton = Make<tk::Button>("PartButton");
  tk::Button& VecButton = Make<tk::Button>("VecButton");
  tk::Button& PermButton = Make<tk::Button>("PermButton");
  tk::Label& Label3 = Make<tk::Label>("Label3");
  tk::Label& Label5 = Make<tk::Label>("Label5");

  tk::SpeedButton& SpeedButton1 = Make<tk::SpeedButton>("SpeedButton1");
  tk::SpeedButton& SpeedButton5 = Make<tk::SpeedButton>("SpeedButton5");
  tk::SpeedButton& SpeedButton7 = Make<tk::SpeedButton>("SpeedButton7");
  tk::SpeedButton& SpeedButton2 = Make<tk::SpeedButton>("SpeedButton2");
  tk::SpeedButton& SpeedButton6 = Make<tk::SpeedButton>("SpeedButton6");
  tk::SpeedButton& SpeedButton12 = Make<tk::SpeedButton>("SpeedButton12");
  tk::SpeedButton& SpeedButton13 = Make<tk::SpeedButton>("SpeedButton13");
  tk::SpeedButton& SpeedButton14 = Make<tk::SpeedButton>("SpeedButton14");
  tk::SpeedButton& SpeedButton15 = Make<tk::SpeedButton>("SpeedButton15");
  tk::SpeedButton& SpeedButton3 = Make<tk::SpeedButton>("SpeedButton3");
  tk::SpeedButton& SpeedButton4 = Make<tk::SpeedButton>("SpeedButton4");
  tk::SpeedButton& SpeedButton17 = Make<tk::SpeedButton>("SpeedButton17");
  tk::SpeedButton& SpeedButton8 = Make<tk::SpeedButton>("SpeedButton8");
  tk::SpeedButton& SpeedButton9 = Make<tk::SpeedButton>("SpeedButton9");
  tk::SpeedButton& SpeedButton18 = Make<tk::SpeedButton>("SpeedButton18");
  tk::SpeedButton& SpeedButton10 = Make<tk::SpeedButton>("SpeedButton10");
  tk::SpeedButton& SpeedButton11 = Make<tk::SpeedButton>("SpeedButton11");
  tk::SpeedButton& SpeedButton16 = Make<tk::SpeedButton>("SpeedButton16");

  // The hidden list of the external programs of the Tools menu.
  tk::ListBox& ListBox1 = Make<tk::ListBox>("ListBox1");

  // Main menu.
  tk::MenuItem& File1;
  tk::MenuItem& Network1;
  tk::MenuItem& Read1;
  tk::MenuItem& Save2;
  tk::MenuItem& ProjectFile1;
  tk::MenuItem& Read7;
  tk::MenuItem& Save9;
  tk::MenuItem& Repeat1;      // File > Repeat Session
  tk::MenuItem& Exit1;
  // Net menu: components, numberings, partitions by degree, core, valued core and depth.
  tk::MenuItem &Net1, &Components1, &Strong1, &Weak1;
  tk::MenuItem &StrongPeriodic1, &Bicomponents2, &Numbering1, &Depthfirst1;
  tk::MenuItem &Strong4, &Weak4, &Breadthfirst1, &Strong5;
  tk::MenuItem &Weak5, &ReverseCuthillMcKee1, &Partitions1, &Degree1;
  tk::MenuItem &Inout1, &Output1, &All1;
  // Net > Partitions > Domain.
  tk::MenuItem &Domain1, &Input19, &Output20, &All22;
  tk::MenuItem &Core1;
  tk::MenuItem &Input1, &Output2, &All2, &ValuedCore1;
  tk::MenuItem &FirstThresholdandStep2, &Input9, &Output10, &All12;
  tk::MenuItem &SelectedThresholds1, &Input10, &Output11, &All13;
  tk::MenuItem &UseMaxinsteadofSum1, &Depth1, &Acyclic1;
  // Net menu: paths between two vertices, distances, the critical path, maximum flow, k-neighbours.
  tk::MenuItem &Pathsbetween2vertices1, &Oneshortest1, &Allshortest1, &Porecje1;
  tk::MenuItem &LongestShortest1, &GeodesicsMatrix1, &DistributionofDistances1, &AllVertices1;
  tk::MenuItem &FromVerticesinCluster1, &CPM1, &MaximumFlow1, &SelectedPair1, &PairsinCluster1;
  tk::MenuItem &kneighbours1, &Input2, &Output3, &All3, &FromCluster1;
  // Net > Vector: centralities, important vertices, structural holes, clustering coefficients, centers.
  tk::MenuItem &NetVector1, &Centrality1, &Closeness1, &Input17, &Output18, &All21, &Betweenness2;
  tk::MenuItem &ImportantVertices2, &HubsAuyhorities1, &ImportantVertices1, &StructuralHoles1;
  tk::MenuItem &ClusteringCoefficients1, &C11, &C21, &Centers1;
  tk::MenuItem &Transform1, &Add1, &VerticesLabelsfromFile1;
  // Net > Transform on one network: Add items, Transpose, Remove, Edges and Arcs, Bidirected Arcs, Line
  // Values, Sort Lines (handlers in transformmenu.cpp).
  tk::MenuItem &CopyEnlarge1, &Addsourcesink1, &StandardVertexLabels1, &PutLineValuestoLabels1;
  tk::MenuItem &SiblingEdges1, &Input18, &Output19;
  tk::MenuItem &Transpose1, &N1Mode2, &N2Mode4;
  tk::MenuItem &Remove1, &Loops1, &MultipleLines1, &SumValues1, &DonotSum1, &Min1, &Max2, &SingleLine1;
  tk::MenuItem &Edges1, &Arcs1, &LineswithValue1, &lowerthan1, &higherthan1, &withininterval1;
  tk::MenuItem &Triangle1, &Upper1, &Lower1;
  tk::MenuItem &allArcsfromeachVertexexcept1, &Ascending1, &Descending1, &Keeplineswithvaluesequaltothekthvalue1;
  tk::MenuItem &EdgesArcs1, &ArcsEdges1, &All6, &Bidirectedonly1, &SumValues2, &MinValue1, &MaxValue1;
  tk::MenuItem &BidirectedArcsArc1, &MaxValue2, &MinValue2;
  tk::MenuItem &LineValues2, &Multiplyby2, &AddConstant1, &Constant1, &Min6, &Max7, &Absolute1, &AbsoluteSqrt1;
  tk::MenuItem &Truncate2, &Exp2, &Ln2, &Power2, &Normalize1, &Sum3, &Max5;
  tk::MenuItem &SortLines1, &AroundVertices1, &LineValues3, &Asc1, &Desc1;
  // Net > Transform > Line Values > Recode (infomenu.cpp).
  tk::MenuItem &Recode1;
  tk::MenuItem &Operations1, &ExtractfromNetwork1, &toGEDCOM1;
  // Partition, Partitions, Permutation and Permutations menus, the reorder and functional-composition
  // items of Operations, Net > Partitions > Default Labels Partition and the hidden vertices-only file item
  // (src/mainwindow/partmenu.cpp). Partition2 holds in its Hint the default list of clusters.
  tk::MenuItem &Partition2, &Reorder1, &Partition3, &FunctionalComposition1;
  tk::MenuItem &PartitionPartition1, &PartitionPermutation1, &PermutationPartition1, &PermutationPermutation1;
  tk::MenuItem &PartitionMenu1, &CreateNullPartition1, &CreateRandomPartition1, &N1Mode3, &N2Mode7;
  tk::MenuItem &Binarize1, &FuseClusters1, &CanonPartition1, &CanonicalPartitionDecreasingfrequencies1;
  tk::MenuItem &MakeCluster1, &MakeHierarchy1, &MakePermutation1, &PartitionsMenu1, &ExtractSecondFromFirst1;
  tk::MenuItem &AddPartitions1, &Min5, &Max6;
  tk::MenuItem &Fuse2, &Expand1, &ExpandFirstAccordingtoSecondShrink1, &CurrentAccordingtoFirstandSecondExtract1;
  tk::MenuItem &Intersection2, &Coverwith2, &Coverwith1, &PermutationMenu1, &Identity1, &Random2;
  tk::MenuItem &Random2Mode1, &Inverse1, &Mirror1, &MakePartition3, &PermutationsMenu1, &FusePermutations1;
  tk::MenuItem &Defaultlabelspartition1;
  // Draw menu: the drawing window on the current network, partition and vectors.
  tk::MenuItem &Draw, &Draw1, &DrawPartition1, &DrawVector1, &DrawVectors1, &DrawVectorPartition1,
      &DrawPartitionVectors1, &DrawSelectAll1;
  // Random networks: Net > Random Network, Partition > Make Network > Random Network, Partitions > Make
  // Random Network.
  tk::MenuItem &RandomNetwork1, &VertexDegree1, &NoofLines1, &BernoulliPoisson1;
  tk::MenuItem &UndirectedBernoulli1, &General2, &Bipartite1, &N2Mode1;
  tk::MenuItem &DirectedBernoulli1, &General3, &Acyclic2, &Bipartite2, &AcyclicBipartite1;
  tk::MenuItem &ScaleFree1, &Directed2, &Undirected3, &Acyclic3, &Adding1, &Free1, &SmallWorld1;
  tk::MenuItem &MakeNetwork1, &RandomNetwork2, &Undirected4, &Input4, &Output5;
  tk::MenuItem &MakeRandomNetwork2;
  // Operations > Vector: harmonic function and diffusion partition.
  tk::MenuItem &OperationsVector1, &HarmonicFunction1, &Input5, &Output6, &All11, &DiffusionPartition1;
  tk::MenuItem& Macro1;
  tk::MenuItem& Run1;         // Macro > Play
  tk::MenuItem& Record1;
  tk::MenuItem& Addmessage1;
  // Macro > Repeat Last Command (F10): its Tag keeps the number of repetitions asked last (repeatmenu.cpp).
  tk::MenuItem& RepeatLastCommandComplete1;
  // Info menu: reports on the current network, partition, vector and hierarchy, the memory, the about box.
  tk::MenuItem &Info1, &Network3, &General1, &LineValues1, &Indices1, &MultipleRelations1;
  tk::MenuItem &VertexLabelVertexNumber1, &Clustering3, &Vector3, &Hierarchy4, &Memory1, &About1;
  tk::MenuItem& Ulmar1;
  tk::MenuItem& WriteStandard1;  // in Ulmar1: the vertices-only file of selected clusters (partmenu.cpp)
  // Vector commands: the Vector and Vectors menus, the vertex values of Net > Vector, Operations > Vector
  // with networks, Operations > Transform by vectors and Operations > Reorder > Vector (vecmenu.cpp).
  tk::MenuItem &VectorMenu1, &CreateNullVector1, &Make2ModeNetwork1, &Row1, &col1;
  tk::MenuItem &VectorTransform1, &Multiplyby1, &AddConstant2, &Abs1, &Sqrt1, &Truncate1, &Exp1, &Ln1, &Power1;
  tk::MenuItem &Normalize2, &Sum1, &Max1, &Standardize1, &Invert1;
  tk::MenuItem &VectorsMenu1, &AddVectors1, &Subtract1, &MultiplyVectors1, &DivideFirstbySecond1, &MinV1V21;
  tk::MenuItem &MaxV1V21, &FuseVectors1, &LinearRegression1, &Info2, &VectorsTransform1, &CartesianPolar2;
  tk::MenuItem &PolarCartesian1;
  tk::MenuItem &Getdiagonal1, &GetCoordinate1, &x1, &y1, &z1, &aLL7;
  tk::MenuItem &SummingupValuesofLines1, &Input22, &Output23, &All25;
  tk::MenuItem &MinofValuesofLines1, &Input23, &Output24, &All26;
  tk::MenuItem &MaxofValuesofLines1, &Min4, &Output25, &All27;
  tk::MenuItem &NetworkVector1, &VectorNetwork1, &Input21, &Output22;
  tk::MenuItem &SummingupNeighbours1, &Input6, &Output7, &All8;
  tk::MenuItem &MinofNeighbours1, &Input7, &Output8, &All9;
  tk::MenuItem &MaxofNeighbours1, &Input8, &Output9, &All10;
  tk::MenuItem &PutLoops1, &asArcs1, &asEdges1;
  tk::MenuItem &PutCoordinate1, &x2, &y2, &z2, &Radius1, &Radius2, &HigherLower2, &Angle1;
  tk::MenuItem &OperationsTransform1, &VectorsLineValues1, &Add4, &Subtract2, &Multiply1, &Divide1;
  tk::MenuItem &Vector4;
  // File menu on every kind of object (objectfilemenu.cpp): Network > Edit and Dispose; Read, Save and
  // Dispose of partitions, vectors, permutations, clusters and hierarchies; Show Report Window, Refresh
  // Objects; and in Ulmar1 the F12 network save.
  tk::MenuItem &Edit1, &Dispose1, &FilePartition1, &Read2, &Save3, &Dispose2, &FileVector1, &Read6, &Save6, &Dispose6;
  tk::MenuItem &FilePermutation1, &Read3, &Save1, &Dispose3, &FileCluster1, &Read4, &Save4, &Dispose4;
  tk::MenuItem &FileHierarchy1, &Read5, &Save5, &Dispose5, &ShowReportWindow1, &RefreshObjects1, &NETWORKWrite1;
  // Generalized cores, 2-mode cores, islands and neighbour colours (coremenu.cpp).
  tk::MenuItem &N2Mode6, &N2ModeOverview1, &N2ModeBorder1, &Value2Mode1;
  tk::MenuItem &Islands1, &LineWeights1, &LineWeightsSimple1, &RemoveCorrespondingLinesfromNetwork1;
  tk::MenuItem &PCore1, &PCoreDegree1, &Input25, &Output27, &All29, &InputOutput1, &MaxInputOutput1;
  tk::MenuItem &PCoreSum1, &Input26, &Output28, &All30, &MaxInputOutput2;
  tk::MenuItem &PCoreMax1, &Input27, &Output29, &All31;
  tk::MenuItem &Islands2, &VertexWeights1, &VertexWeights21;
  tk::MenuItem &CountNeighbourColors1, &Input15, &Output16, &All19;
  // Networks by partitions (shrinkmenu.cpp): Operations > Shrink Network, Extract from Network > Cluster and
  // 2-Mode Network, Transform > Remove Lines, Add and Direction, Reorder > Network; Net > Transform >
  // Remove > Selected Vertices; Partition > Make Network > 2-Mode Network.
  tk::MenuItem &ShrinkNetwork1, &Partition1, &Hierarchy2, &Cluster3, &asTwo1;
  tk::MenuItem &RemoveLines1, &RemoveLinesInsideClusters1, &LinesBetweenClusters1, &BetweenTwoClusters1, &Arcs2,
      &Edges2;
  tk::MenuItem &InsideClusterswithvalue1, &lowerthanVector1, &higherthanVector1;  // vecmenu.cpp
  tk::MenuItem &OperationsAdd1, &ArcsfromVertextoCluster1, &ArcsfromClustertoVertex1;
  tk::MenuItem &Direction1, &EarlierLater1, &HigherLower1, &Network2, &selectedvertices1;
  tk::MenuItem &TwoModeNetwork1, &ExixtedClassesOnly1, &All33;
  // Info > Network > Triadic Census, Operations > Brokerage Roles and Genetic Structure, Net > Count (3-rings
  // and 4-rings), Net > Citation Weights with its normalisation radio items (structuremenu.cpp).
  tk::MenuItem &TriadicCensus1, &BrokerageRoles1, &GeneticStructure1;
  tk::MenuItem &Count1, &ThreeRings1, &Undirected2, &ThreeRingsDirected1, &Cyclic1, &Transitive1, &All23, &Out2;
  tk::MenuItem &FourRings1, &Undirected5, &FourRingsDirected1, &Cyclic2, &Diamond1, &Genealogical1, &Transitive2,
      &All32, &Shortcuts1;
  tk::MenuItem &CitationWeights1, &PathsCountMethod1, &SPLCMethod1, &SPNC1, &NormalizationofWeights1,
      &NormalizeFlow1, &LogarithmicWeights1, &WithoutNormalization1, &NormalizeMax1;
  // Comparison of two partitions and vectors with partitions and permutations (vecpartmenu.cpp):
  // Partitions > Info, Partition > Make Vector and Count, Min-Max Vector, Vector > Extract Subvector,
  // Shrink Vector, Make Partition and Make Permutation, Permutation > Make Vector, Operations > Functional
  // Composition > Partition*Vector and Permutation*Vector.
  tk::MenuItem &Info6, &CramersV1, &SpearmanRank1, &MakeVector1, &MinMaxVector1, &Extract2, &ShrinkVector1;
  tk::MenuItem &Sum2, &a1, &Min3, &Max4, &Median2, &MakePartition4, &byIntervals1, &SelectedThresholds2;
  tk::MenuItem &FirstThresholdandStep1, &byTruncating1, &MakePermutation2, &MakeVector2, &VectorPartition1,
      &VectorPermutation1;
  // Affiliation networks (twomodemenu.cpp): Net > Transform > 1-Mode to 2-Mode and 2-Mode to 1-Mode, Nets >
  // Multiply First * Second.
  tk::MenuItem &N1Modeto2Mode1, &N2Modeto1Mode1, &Rows1, &Columns1, &IncludeLoops1, &MultipleLines2;
  tk::MenuItem &Normalize1Mode1, &Geo1, &Input20, &Output21, &Min2, &Max3, &MinDir1, &MaxDir1, &RowsCols1, &Cols01;
  tk::MenuItem &MultiplyFirstSecond1;
  // Multiple-relation networks (relationmenu.cpp): Net > Transform > Multiple Relations, Operations > Expand
  // Partition > Make Multiple Relations Network. SelectNetwork1 and ChangeRelationNumberLabel1 keep in their
  // Hints the lists of relation numbers last asked.
  tk::MenuItem &MultipleRelations2, &SelectNetwork1, &CanonicalNumbering1, &Generate3ModeNetwork1;
  tk::MenuItem &LineValuesRelationNumber1, &RelationNumbersLineValues1, &ChangeRelationNumberLabel1;
  tk::MenuItem &MakeMultipleRelationsNetwork1;
  // Partitions and permutations computed from a network: Operations > Refine Partition, Expand Partition >
  // Influence Partition and Greedy Partition, Coloring; Net > Partitions > Bow-Tie, Vertex Labels, Vertex
  // Shapes, 2-Mode; Net > Numbering > Core +
  // Degree (netpartmenu.cpp).
  tk::MenuItem &RefinePartition1, &Strong3, &Weak3, &Layers1, &ExpandPartition1, &InfluencePartition1, &Input16,
      &Output17, &All20, &GreedyPartition1, &In1, &Out1, &All4, &Coloring1, &Permutation2, &Continue1, &BowTie1,
      &Heuristic1, &VertexLabels1, &VertexShapes1, &TwoMode8;
  // Net > Partitions > Depth > Genealogical and Generational, p-Cliques > Strong and Weak (netpartmenu.cpp).
  tk::MenuItem &Genealogy21, &DAGWuad2, &pCliques1, &Strong2, &Weak2;
  // Editing, renaming and making objects from each other (objecteditors.cpp): File > (kind) > Edit and
  // Change Label; Cluster > Create Empty and Create Complete Cluster; Hierarchy > Extract Cluster, Make
  // Partition and Make Permutation.
  tk::MenuItem &Edit2, &Edit3, &Edit5, &Edit6, &Edit4;
  tk::MenuItem &ChangeName1, &ChangeName2, &ChangeName6, &ChangeName3, &ChangeName4, &ChangeName5;
  tk::MenuItem &ClusterMenu1, &CreateEmptyCluster1, &CreateCompleteCluster1;
  tk::MenuItem &HierarchyMenu1, &ExtractCluster1, &MakePartition2, &MakePermutation3;

  // The settings file: the Options menu with Read - Write, Blockmodel - Shrink, Ini File > Load and Save
  // and Use Old Style Dialogs, and the settings whose menu items come with later commands
  // (settingsmenu.cpp).
  tk::MenuItem &Options1, &ReadOptions1, &Blockmodel1, &IniFile1, &Load1, &Save8, &Windows7;
  // Dissimilarities and hierarchical clustering (clusteringmenu.cpp): Operations > Dissimilarity* with the
  // network-based measures, their five option items and the vector-based measures; Net > Hierarchical
  // Decomposition > Clustering* > Run and Options.
  tk::MenuItem &Dissimilarity1, &NetworkBased1, &d11, &Input11, &Output12, &All14, &d21, &Input12, &Output13, &All15;
  tk::MenuItem &d31, &Input14, &Output15, &All18, &d41, &Input13, &Output14, &All16, &d51, &CorrectedManhattan1;
  tk::MenuItem &DissimilarityOptions1, &Includevertexinitsneighourhood1, &amongconn1, &UpperTriangleonly1,
      &ReportMatrix1, &Normalized4d51;
  tk::MenuItem &VectorBased1, &euclid, &Manhattan, &CanberrausingVectorsinCluster1, &N1cos2usingVectorsinCluster1;
  tk::MenuItem &HierarchicalDecomposition1, &Clustering2, &Run2, &Options3;
  // Net > Hierarchical Decomposition > Symmetric-Acyclic and Clustering with Relational Constraint with
  // Run, Make Partition (by threshold, by cluster size), Extract Subtree as Hierarchy and Options
  // (relconstraintmenu.cpp).
  tk::MenuItem &AcyclicSymmetric1, &RelationalConstraint1, &Run4, &MakePartition5, &Threshold1, &SizeofCluster1,
      &MakeHierarchy2, &Options5;
  // Operations > Permutation*: Travelling Salesman with its option items (their captions hold the values),
  // Seriation and Clumping (orderingmenu.cpp).
  tk::MenuItem &OperationsPermutation1, &TravellingSalesman1, &rUN3, &TspOptions1, &Diagonal1, &AdditionalVertices01,
      &ValueofAdditionalvertice1, &ChangeLinrValue0to01, &Seriation1, &Mode1, &N2Mode3, &Clumping1, &N1Mode1, &N2Mode2;
  SettingsCarry Settings;
  // Matrix pictures and dendrograms in EPS: File > Network > Export Matrix to EPS with its commands and
  // check items, Hierarchy > Export as Dendrogram to EPS (matrixepsmenu.cpp).
  tk::MenuItem &ExportMatrixtoEPS1, &Original1, &UsingPermutation1, &UsingPartition1, &Structural1, &Delta1,
      &OnlyBlackBorders1, &DifferentShapeforNegativeValues1, &LongLabelsonTopRight1, &DiamondsinGrayScale1,
      &WidthofBoundaryLine1, &LargeSquaresDiamonds1, &UsePartitionColorsforVertexLabels1, &Drawdendrogram1;

  // Partitions from clusters and the leader partition (netpartmenu.cpp): Cluster > Make Partition and
  // Binarize Partition, Operations > Leader Partition.
  tk::MenuItem &MakePartition1, &BinarizePartition1, &Median1;
  // R-enumeration and identification by a partition (netpartmenu.cpp): Operations > Permutation* >
  // R-Enumeration and Operations > Identify.
  tk::MenuItem &Negopy1, &Identify1;
  // Operations > Blockmodeling* with its two switches, which the blockmodeling runs read (checked at start;
  // a click turns the mark over); and Ulmar's "Updating Cluster with Original Vertex Numbers", which runs
  // nothing: its Tag keeps a number 0..2 (start 2) from one run to the next (settingsmenu.cpp).
  tk::MenuItem &Blockmodeling1, &Simple1, &ShortReport1, &UpdatingClusterwithOriginalVertexNumbers1;
  // Net > Transform > Reduction, Operations > Expand Reduction and Petri, Hierarchy > Make Network
  // (reductionmenu.cpp). Input3, Output4 and All5 keep in their Tags the minimum degree last asked.
  tk::MenuItem &Reduction2, &Degree3, &Input3, &Output4, &All5, &VerticesinClusteronly1, &Hierarchy3, &Betweenness1,
      &McCabe1, &Structuralflowgraph1, &Reduction1, &Petri1, &RandomExecution1, &Complete1, &MakeNetwork4;
  // The Tools menu: R, SPSS, tab-delimited tables, the web browser and the registered programs
  // (toolsmenu.cpp).
  ToolsMenu Tools;

  tk::FileDialogSpec OpenDialog1;
  tk::FileDialogSpec SaveDialog1;
  tk::FontSpec FontDialog1;

  // The command line's arguments, for the show handler.
  std::vector<std::string> Arguments;
  // What the show handler calls to play the start-up log; the macro player sets it.
  std::function<void(const std::string&)> PlayStartupLog;

  // What the lower layers may ask of the main window.
  ObjectSelectors Selectors() override;
  tk::Form& Window() override { return *this; }
  tk::FileDialogSpec& OpenDialog() override { return OpenDialog1; }
  tk::FileDialogSpec& SaveDialog() override { return SaveDialog1; }
  tk::MenuItem& RecordItem() override { return Record1; }

  void initialize();
  void FormShow();
  void FormResize();
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void LayoutListPanels();
  void ApplyMainWindowColors();
  void ApplyMainWindowFont(bool fromDialog);

  // The selectors' events.
  void RelationsChange();
  void ClusteringChange();
  void PermutationChange();
  void ClusterChange();
  void HierarchyChange();
  void VectorChange();
  void SecondSelectorChange(tk::ComboBox& selector);
  void SecondSelectorDropDown(tk::ComboBox& selector);
  void AddNumberToCurrentCluster(int number, const char* keyword);

  void NetButtonClick();
  void PartButtonClick();
  void VecButtonClick();
  void PermButtonClick();

 private:
  // Every command of the menu and the speed buttons runs inside the command boundary (model/guard.h).
  void GuardCommands();
  bool SettleWorkingDirectory();
  int RowHeight() const { return Druginet.Top() - Relations.Top(); }
  void ToggleRow(tk::Panel& panel, tk::ComboBox& selector);
  // The eleven object selectors, without taking memory (the window lays them out at every resize).
  std::array<tk::ComboBox*, 11> AllSelectors();
  Program& p_;
  int rows_ = 0;  // rows of the network read last (0 for 1-mode)
};

}  // namespace tulvo
