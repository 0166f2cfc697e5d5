/*
 * Builds the drawing window's menu tree, ties its items to layout, colour, size and export
 * actions, and loads the window's saved settings. The constructor creates the items, BuildMenu
 * gives them their starting marks and WireMenu attaches their handlers. A handler typically
 * changes a member, a check mark or a Tag of the form and then calls Repaint, which hands the
 * current marking mode to DrawNetwork. FormPaint and FormResize reach DrawNetwork too, but only
 * after testing that there is a network with vertex data of a drawable size. Settings are read
 * line by line through a key table and written into the same members and menu marks that the
 * handlers use, so a mode and its mark have to change together in both places.
 */
#include "drawing/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "drawing/drawlay.h"
#include "drawing/paint.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

tk::MenuItem& Toggle(tk::MenuItem& m, bool checked = false) {
  // AutoCheck leaves the flipping of the mark to the toolkit, so handlers of such items read
  // Checked() as the new state instead of changing it.
  m.AutoCheck = true;
  m.SetChecked(checked);
  return m;
}

// Items of one radio group: checking one clears the others.
void Radio(std::initializer_list<tk::MenuItem*> items, int group, tk::MenuItem* checked) {
  for (tk::MenuItem* m : items) {
    m->RadioItem = true;
    m->GroupIndex = group;
  }
  // A null choice leaves the whole group unchecked at the start, as groups 4 and 13 need: there
  // "none" is a valid state.
  if (checked != nullptr) checked->SetChecked(true);
}

// A full stop among the three characters before the last one (the name has an extension).
bool DotBeforeLast(const std::string& name) {
  const size_t len = name.size();
  // Looks at no more than three characters and leaves out the last one. "a.bmp" has length 5, so i
  // runs from 1 to 3 and finds the stop at 1. "x.jpeg" has length 6, i runs from 2 to 4 and finds
  // none, so the caller still adds an extension. Writing i + 1 < len instead of i < len - 1 keeps
  // an empty name from wrapping the unsigned length.
  for (size_t i = len >= 4 ? len - 4 : 0; i + 1 < len; ++i)
    if (name[i] == '.') return true;
  return false;
}

bool IsRegularFile(const std::string& name) {
  // With an error code passed in, a missing or unreadable path gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

}  // namespace

// Each submenu item is created by calling Add on its parent, so the parent must already be
// constructed. C++ initialises members in the order the class declares them, not in the order
// written here; a new item therefore has to be declared after its parent in the class as well.
TForm8::TForm8(Program& p)
    : tk::Form("Form8", "Draw"),
      DecimalPlaces(p.state.DecimalPlaces),
      InterruptSeconds(p.state.InterruptSeconds),
      Layout1(Menu().Add("Layout1", "Layout")),
      Circular2(Layout1.Add("Circular2", "Circular")),
      Original1(Circular2.Add("Original1", "Original")),
      Random3(Circular2.Add("Random3", "Random")),
      usingPermutation1(Circular2.Add("usingPermutation1", "using Permutation")),
      usingPartition1(Circular2.Add("usingPartition1", "using Partition")),
      Energy1(Layout1.Add("Energy1", "Energy")),
      KamadaKawai3(Energy1.Add("KamadaKawai3", "Kamada-Kawai")),
      Free1(KamadaKawai3.Add("Free1", "Free")),
      Fixfirstandlast1(KamadaKawai3.Add("Fixfirstandlast1", "Fix first and last")),
      Fixoneinthemiddle1(KamadaKawai3.Add("Fixoneinthemiddle1", "Fix one in the middle")),
      Fixselectedvertices1(KamadaKawai3.Add("Fixselectedvertices1", "Fix selected vertices")),
      Selectedgrouponly1(KamadaKawai3.Add("Selectedgrouponly1", "Selected group only")),
      FreeonComponents1(KamadaKawai3.Add("FreeonComponents1", "Separate Components")),
      StartingPositions1(Energy1.Add("StartingPositions1", "Starting Positions")),
      Random1(StartingPositions1.Add("Random1", "Random")),
      Circular1(StartingPositions1.Add("Circular1", "Circular")),
      Given1(StartingPositions1.Add("Given1", "Given xy")),
      Givenz1(StartingPositions1.Add("Givenz1", "Given z")),
      Layers1(Menu().Add("Layers1", "Layers")),
      TypeofLayout1(Layers1.Add("TypeofLayout1", "Type of Layout")),
      N2D1(TypeofLayout1.Add("N2D1", "2D")),
      N3D1(TypeofLayout1.Add("N3D1", "3D")),
      Fixed1(Layers1.Add("Fixed1", "In y Direction")),
      Random2(Layers1.Add("Random2", "In y Direction + Random in x")),
      Fixedinz1(Layers1.Add("Fixedinz1", "In z Direction")),
      Inzdirectionrandom1(Layers1.Add("Inzdirectionrandom1", "In z Direction + Random in xy")),
      Averagingx1(Layers1.Add("Averagingx1", "Averaging x Coordinate")),
      Forward2(Averagingx1.Add("Forward2", "Forward")),
      Backward2(Averagingx1.Add("Backward2", "Backward")),
      SelectedVertex1(Averagingx1.Add("SelectedVertex1", "Selected Vertex")),
      Averagingxy1(Layers1.Add("Averagingxy1", "Averaging x and y Coordinates")),
      Forward3(Averagingxy1.Add("Forward3", "Forward")),
      Backward3(Averagingxy1.Add("Backward3", "Backward")),
      SelectedVertex2(Averagingxy1.Add("SelectedVertex2", "Selected Vertex")),
      Tile1(Layers1.Add("Tile1", "Tile in x Direction")),
      Tile2(Layers1.Add("Tile2", "Tile in xy Plane")),
      OptimizeLayersx1(Layers1.Add("OptimizeLayersx1", "Optimize Layers in x Direction")),
      Forward1(OptimizeLayersx1.Add("Forward1", "Forward")),
      Backward1(OptimizeLayersx1.Add("Backward1", "Backward")),
      Complete1(OptimizeLayersx1.Add("Complete1", "Complete")),
      OptimizeLayersxy1(Layers1.Add("OptimizeLayersxy1", "Optimize Layers in xy Plane")),
      Forward4(OptimizeLayersxy1.Add("Forward4", "Forward")),
      Backward4(OptimizeLayersxy1.Add("Backward4", "Backward")),
      Complete2(OptimizeLayersxy1.Add("Complete2", "Complete")),
      Numberofpositions1(Layers1.Add("Numberofpositions1", "Resolution")),
      Minimal1(Numberofpositions1.Add("Minimal1", "Minimal")),
      Low1(Numberofpositions1.Add("Low1", "Low")),
      Middle1(Numberofpositions1.Add("Middle1", "Middle")),
      High1(Numberofpositions1.Add("High1", "High")),
      Edit1(Menu().Add("Edit1", "GraphOnly")),
      Previous1(Menu().Add("Previous1", "Previous")),
      Redraw1(Menu().Add("Redraw1", "Redraw")),
      Next1(Menu().Add("Next1", "Next")),
      ZoomOut1(Menu().Add("ZoomOut1", "ZoomOut")),
      Options1(Menu().Add("Options1", "Options")),
      MarkVerticesUsing1(Options1.Add("MarkVerticesUsing1", "Mark Vertices Using")),
      Labels2(MarkVerticesUsing1.Add("Labels2", "Labels")),
      Number1(MarkVerticesUsing1.Add("Number1", "Numbers")),
      No1(MarkVerticesUsing1.Add("No1", "No Labels")),
      NoLabelsnoArrows1(MarkVerticesUsing1.Add("NoLabelsnoArrows1", "No Labels no Arrows")),
      PartitionClasses1(MarkVerticesUsing1.Add("PartitionClasses1", "Partition Clusters")),
      VectorValues1(MarkVerticesUsing1.Add("VectorValues1", "Vector Values")),
      SelectedGroup1(MarkVerticesUsing1.Add("SelectedGroup1", "Mark Cluster Only")),
      Lines3(Options1.Add("Lines3", "Lines")),
      DrawLines1(Lines3.Add("DrawLines1", "Draw Lines")),
      Edges2(DrawLines1.Add("Edges2", "Edges")),
      Arcs1(DrawLines1.Add("Arcs1", "Arcs")),
      Relations2(DrawLines1.Add("Relations2", "Relations")),
      MarkLines1(Lines3.Add("MarkLines1", "Mark Lines")),
      No3(MarkLines1.Add("No3", "No")),
      withLabels1(MarkLines1.Add("withLabels1", "with Labels")),
      withValues1(MarkLines1.Add("withValues1", "with Values")),
      DifferentWidths2(Lines3.Add("DifferentWidths2", "Different Widths")),
      Greyscale1(Lines3.Add("Greyscale1", "GreyScale")),
      Size1(Options1.Add("Size1", "Size")),
      ofVertices1(Size1.Add("ofVertices1", "of Vertices")),
      Realsizes1(Size1.Add("Realsizes1", "of Vertices Defined in Input File")),
      ofVerticesBorder1(Size1.Add("ofVerticesBorder1", "of Vertices Border")),
      ofLines1(Size1.Add("ofLines1", "of Lines")),
      ofArrows2(Size1.Add("ofArrows2", "of Arrows")),
      ofFont1(Size1.Add("ofFont1", "of Font")),
      Select6(ofFont1.Add("Select6", "Select")),
      UseThirdPartitionforFontSize1(ofFont1.Add("UseThirdPartitionforFontSize1", "Use Third Partition for FontSize")),
      Default1(Size1.Add("Default1", "Default")),
      Colors1(Options1.Add("Colors1", "Colors")),
      BackGround1(Colors1.Add("BackGround1", "BackGround")),
      Vertices1(Colors1.Add("Vertices1", "Vertices")),
      Select1(Vertices1.Add("Select1", "Select")),
      DefinedonInputFile1(Vertices1.Add("DefinedonInputFile1", "As Defined on Input File")),
      VerticesBorder1(Colors1.Add("VerticesBorder1", "Vertices Border")),
      Select4(VerticesBorder1.Add("Select4", "Select")),
      AsDefinedonInputFile1(VerticesBorder1.Add("AsDefinedonInputFile1", "As Defined on Input File")),
      Edges1(Colors1.Add("Edges1", "Edges")),
      Select2(Edges1.Add("Select2", "Select")),
      DefinedonInputFile3(Edges1.Add("DefinedonInputFile3", "As Defined on Input File")),
      RelationNumber1(Edges1.Add("RelationNumber1", "Relation Number")),
      Lines1(Colors1.Add("Lines1", "Arcs")),
      Select3(Lines1.Add("Select3", "Select")),
      DefinedonInputFile2(Lines1.Add("DefinedonInputFile2", "As Defined  on Input File")),
      RelationNumber2(Lines1.Add("RelationNumber2", "Relation Number")),
      Font1(Colors1.Add("Font1", "Font")),
      Vertices3(Font1.Add("Vertices3", "Vertices")),
      Select5(Vertices3.Add("Select5", "Select")),
      SecondPartitionforFont1(Vertices3.Add("SecondPartitionforFont1", "Use Second Partition for FontColor")),
      Lines2(Font1.Add("Lines2", "Lines")),
      PartitionColors1(Colors1.Add("PartitionColors1", "Partition Colors")),
      Vertices2(PartitionColors1.Add("Vertices2", "for Vertices")),
      Font2(PartitionColors1.Add("Font2", "for Font")),
      RelationColors1(Colors1.Add("RelationColors1", "Relation Colors")),
      Default2(Colors1.Add("Default2", "Default")),
      Layout2(Options1.Add("Layout2", "Layout")),
      Redraw2(Layout2.Add("Redraw2", "Redraw")),
      Redrawduringmoving1(Redraw2.Add("Redrawduringmoving1", "during Moving")),
      aftermoving1(Redraw2.Add("aftermoving1", "after Moving")),
      onpaint1(Redraw2.Add("onpaint1", "on Paint")),
      RealProportions1(Layout2.Add("RealProportions1", "Real xy Proportions")),
      Arrowsinthemiddle1(Layout2.Add("Arrowsinthemiddle1", "Arrows in the Middle")),
      SizeofVertex01(Layout2.Add("SizeofVertex01", "Size of Vertex 0")),
      Drawvertex1(SizeofVertex01.Add("Drawvertex1", "Hide Vertex")),
      Dreaattachedlines1(SizeofVertex01.Add("Dreaattachedlines1", "Hide Attached Lines")),
      DecimalPlaces1(Layout2.Add("DecimalPlaces1", "Decimal Places")),
      ShowSubLabel1(Layout2.Add("ShowSubLabel1", "Show SubLabel")),
      ValuesofLines1(Options1.Add("ValuesofLines1", "Values of Lines")),
      Forget2(ValuesofLines1.Add("Forget2", "Forget")),
      Similarities2(ValuesofLines1.Add("Similarities2", "Similarities")),
      Dissimilarities1(ValuesofLines1.Add("Dissimilarities1", "Dissimilarities")),
      Interrupt1(Options1.Add("Interrupt1", "Interrupt")),
      Donotstop1(Interrupt1.Add("Donotstop1", "No")),
      Stopevery30sek1(Interrupt1.Add("Stopevery30sek1", "Every 30 seconds")),
      Stopafterfirstinterrupt1(Interrupt1.Add("Stopafterfirstinterrupt1", "Stop after First Interrupt")),
      PreviousNext1(Options1.Add("PreviousNext1", "Previous/Next")),
      Maxnumber1(PreviousNext1.Add("Maxnumber1", "Max. number: 1")),
      Wait1(PreviousNext1.Add("Wait1", "Seconds to wait: 0")),
      OptimizeLayouts1(PreviousNext1.Add("OptimizeLayouts1", "Optimize Layouts")),
      KamadaKawai1(OptimizeLayouts1.Add("KamadaKawai1", "Kamada-Kawai")),
      FruchtRein2D1(OptimizeLayouts1.Add("FruchtRein2D1", "2D Frucht. Rein.")),
      FruchtRein3D1(OptimizeLayouts1.Add("FruchtRein3D1", "3D Frucht. Rein.")),
      No2(OptimizeLayouts1.Add("No2", "No")),
      Applyto1(PreviousNext1.Add("Applyto1", "Apply to")),
      Network1(Applyto1.Add("Network1", "Network")),
      Partition1(Applyto1.Add("Partition1", "Partition")),
      Both1(Applyto1.Add("Both1", "Vector")),
      Transform1(Options1.Add("Transform1", "Transform")),
      FitArea1(Transform1.Add("FitArea1", "Fit Area")),
      maxxmaxymaxz1(FitArea1.Add("maxxmaxymaxz1", "max(x),max(y),max(z)")),
      maxxyz1(FitArea1.Add("maxxyz1", "max(x,y,z)")),
      Resize1(Transform1.Add("Resize1", "Resize")),
      Translate1(Transform1.Add("Translate1", "Translate")),
      Reflect1(Transform1.Add("Reflect1", "Reflect y axis")),
      Rotate1(Transform1.Add("Rotate1", "Rotate 2D")),
      Fisheye1(Transform1.Add("Fisheye1", "Fisheye")),
      Cartesian1(Fisheye1.Add("Cartesian1", "Cartesian")),
      Polar1(Fisheye1.Add("Polar1", "Polar")),
      Selectall1(Options1.Add("Selectall1", "Select All")),
      Export1(Menu().Add("Export1", "Export")),
      N2D2(Export1.Add("N2D2", "2D")),
      Bitmap1(N2D2.Add("Bitmap1", "Bitmap")),
      SVG1(N2D2.Add("SVG1", "SVG")),
      Partition2(SVG1.Add("Partition2", "Partition")),
      LineValues1(SVG1.Add("LineValues1", "Line Values")),
      LineValuesOptions1(LineValues1.Add("LineValuesOptions1", "Options")),
      UseColors1(LineValuesOptions1.Add("UseColors1", "Different Colors")),
      UseGrayScale1(LineValuesOptions1.Add("UseGrayScale1", "GreyScale")),
      DifferentWidths1(LineValuesOptions1.Add("DifferentWidths1", "Different Widths")),
      Spin1(Menu().Add("Spin1", "Spin")),
      Fixedsizes1(Spin1.Add("Fixedsizes1", "Perspective")),
      Stepindegrees21(Spin1.Add("Stepindegrees21", "Step in degrees: 2")),
      Move1(Menu().Add("Move1", "Move")),
      Fix1(Move1.Add("Fix1", "Fix")),
      x2(Fix1.Add("x2", "x")),
      y2(Fix1.Add("y2", "y")),
      radius1(Fix1.Add("radius1", "Radius")),
      Grasp1(Move1.Add("Grasp1", "Grasp")),
      ClosestClassonly1(Grasp1.Add("ClosestClassonly1", "Closest  Class Only")),
      ClosestClassandHigher1(Grasp1.Add("ClosestClassandHigher1", "Closest Class and Higher")),
      ClosestClassandLower1(Grasp1.Add("ClosestClassandLower1", "Closest Class and Lower")),
      Info1(Menu().Add("Info1", "Info")),
      Wait2(Menu().Add("Wait2", "Wait")),
      Component1(Menu().Add("Component1", "Component")),
      FruchtermanReingold1(Energy1.Add("FruchtermanReingold1", "Fruchterman Reingold")),
      N2D2Frucht(FruchtermanReingold1.Add("N2D2Frucht", "2D")),
      N3D2(FruchtermanReingold1.Add("N3D2", "3D")),
      Factor1(FruchtermanReingold1.Add("Factor1", "Factor")),
      TileComponents1(Layout1.Add("TileComponents1", "Tile Components")),
      N3DSpin1(Spin1.Add("N3DSpin1", "Spin around")),
      Normal1(Spin1.Add("Normal1", "Normal")),
      Minstep1(Move1.Add("Minstep1", "Grid ")),
      Circles1(Move1.Add("Circles1", "Circles")),
      NavigationToolbarOnOff1(Move1.Add("NavigationToolbarOnOff1", "ScrollBar On/Off")),
      p_(p),
      recording_(std::make_unique<tk::RecordingSurface>()) {
  // BuildMenu comes before WireMenu because WireMenu adjusts some of the flags and adds AutoCheck
  // to several of the radio items.
  BuildMenu();
  WireMenu();
  WireInteraction();
  SetLeft(487);
  SetTop(5);
  SetClientWidth(629);
  SetClientHeight(295);
  WindowColor = BackGroundColor;
  // Both bars start hidden and in the middle of their range, 5000 of 0 to 10000.
  for (tk::ScrollBar* s : {&ScrollBar1, &ScrollBar2}) {
    s->Min = 0;
    s->Max = 10000;
    s->SetVisible(false);
    s->SetPosition(5000);
  }
  // The hooks are attached after the position and size calls above, so those calls do not run
  // FormResize on a half-prepared window.
  OnCreate = [this] { FormCreate(); };
  OnPaint = [this](tk::Canvas&) { FormPaint(); };
  OnResize = [this] { FormResize(); };
}

TForm8::~TForm8() = default;

void TForm8::BuildMenu() {
  // Group numbers 1 to 14 are each used for one radio group in this method. A new group needs a
  // number of its own, or checking one of its items would clear a mark elsewhere.
  Radio({&Random1, &Circular1, &Given1}, 1, &Random1);
  Toggle(Givenz1);
  Radio({&N2D1, &N3D1}, 2, &N2D1);
  Radio({&Minimal1, &Low1, &Middle1, &High1}, 3, &Minimal1);
  // The Tag carries the chosen resolution. It has to agree with the item checked in the line
  // above: WireMenu gives Minimal1 the value -1.
  Numberofpositions1.Tag = -1;
  // These five belong to the 3D layer layout and are hidden because N2D1 is the starting choice.
  // The showLayerItems helper in WireMenu later shows them and hides their 2D counterparts.
  for (tk::MenuItem* m : {&Fixedinz1, &Inzdirectionrandom1, &Averagingxy1, &Tile2, &OptimizeLayersxy1})
    m->SetVisible(false);
  ZoomOut1.SetVisible(false);
  Selectedgrouponly1.SetVisible(false);
  Radio({&PartitionClasses1, &VectorValues1}, 4, nullptr);
  Toggle(SelectedGroup1);
  Toggle(Edges2, true);
  Toggle(Arcs1, true);
  Relations2.ShortCut = "Insert";
  Radio({&No3, &withLabels1, &withValues1}, 5, &No3);
  Toggle(DifferentWidths2);
  Toggle(Greyscale1);
  Toggle(Realsizes1);
  Toggle(UseThirdPartitionforFontSize1);
  Radio({&Select1, &DefinedonInputFile1}, 6, &Select1);
  Radio({&Select4, &AsDefinedonInputFile1}, 7, &Select4);
  Radio({&Select2, &DefinedonInputFile3, &RelationNumber1}, 8, &Select2);
  // The Tag of Edges1, like that of Lines1 below, records where line colours come from: 1 for the
  // colour picked by the user, 2 for the one defined in the input file, 3 for the relation number.
  // It must match the checked item of the radio group.
  Edges1.Tag = 1;
  Radio({&Select3, &DefinedonInputFile2, &RelationNumber2}, 9, &Select3);
  Lines1.Tag = 1;
  Toggle(SecondPartitionforFont1);
  // Matches the value that Vertices2 sets, so the class colours for vertices are the ones edited
  // first.
  PartitionColors1.Tag = 1;
  Toggle(Redrawduringmoving1);
  Toggle(aftermoving1, true);
  Toggle(onpaint1, true);
  Toggle(RealProportions1);
  Toggle(Arrowsinthemiddle1);
  Toggle(Drawvertex1);
  Toggle(Dreaattachedlines1);
  Radio({&Forget2, &Similarities2, &Dissimilarities1}, 10, &Forget2);
  Radio({&Donotstop1, &Stopevery30sek1}, 11, &Stopevery30sek1);
  Toggle(Stopafterfirstinterrupt1);
  Radio({&KamadaKawai1, &FruchtRein2D1, &FruchtRein3D1, &No2}, 12, &No2);
  Toggle(Network1, true);
  Toggle(Partition1);
  Toggle(Both1);
  // The start value is 1; the settings key Form8.SVGwithControls changes it to 2.
  SVG1.Tag = 1;
  Toggle(UseColors1);
  Toggle(UseGrayScale1);
  Toggle(DifferentWidths1);
  Toggle(Fixedsizes1, true);
  Radio({&x2, &y2, &radius1}, 13, nullptr);
  Radio({&ClosestClassonly1, &ClosestClassandHigher1, &ClosestClassandLower1}, 14, &ClosestClassonly1);
  for (tk::MenuItem* m : {&Wait2, &Component1}) m->SetVisible(false);
  Labels2.ShortCut = "Ctrl+L";
  Number1.ShortCut = "Ctrl+N";
  No1.ShortCut = "Ctrl+D";
  No3.ShortCut = "Ctrl+O";
  withLabels1.ShortCut = "Ctrl+B";
  withValues1.ShortCut = "Ctrl+V";
}

void TForm8::WireMenu() {
  // Since p is itself a reference, the handlers that capture it by reference are bound to the
  // Program object and not to this local name. They stay valid after WireMenu returns, for as long
  // as the Program and the form exist.
  Program& p = p_;
  // Radio items that only take their check mark.
  for (tk::MenuItem* m : {&Random1, &Circular1, &Given1, &No3, &withLabels1, &withValues1, &Select1,
                          &DefinedonInputFile1, &Select4, &AsDefinedonInputFile1, &KamadaKawai1, &FruchtRein2D1,
                          &FruchtRein3D1, &No2, &ClosestClassonly1, &ClosestClassandHigher1, &ClosestClassandLower1})
    m->AutoCheck = true;
  // The start position is kept twice, as a check mark and as a letter: 'r', 'c' or 'g'.
  // ReadDrawWindowSettings sets the same pairs, so a new choice has to be added in both places.
  Random1.OnClick = [this] { StartPositionMode = 'r'; };
  Circular1.OnClick = [this] { StartPositionMode = 'c'; };
  Given1.OnClick = [this] { StartPositionMode = 'g'; };
  // Layers > Type of Layout and Resolution.
  auto showLayerItems = [this](bool threeD) {
    N2D1.SetChecked(!threeD);
    N3D1.SetChecked(threeD);
    // The two lists are counterparts: whatever one shows, the other hides. A new item that fits
    // only one kind of layout belongs in one of them, and a 3D item also in the hidden list of
    // BuildMenu.
    for (tk::MenuItem* m : {&Fixed1, &Random2, &OptimizeLayersx1, &Averagingx1, &Tile1}) m->SetVisible(!threeD);
    for (tk::MenuItem* m : {&Fixedinz1, &OptimizeLayersxy1, &Averagingxy1, &Tile2, &Inzdirectionrandom1})
      m->SetVisible(threeD);
  };
  N2D1.OnClick = [showLayerItems] { showLayerItems(false); };
  N3D1.OnClick = [showLayerItems] { showLayerItems(true); };
  auto resolution = [this](tk::MenuItem& m, int tag) {
    // m refers to a menu item that is a member of the form, so capturing it by reference outlasts
    // this helper, while tag is copied. The mark is set by hand because these items have no
    // AutoCheck.
    m.OnClick = [this, &m, tag] {
      m.SetChecked(true);
      Numberofpositions1.Tag = tag;
    };
  };
  resolution(Minimal1, -1);
  resolution(Low1, 0);
  resolution(Middle1, 2);
  resolution(High1, 6);
  // Layout > Circular.
  Original1.OnClick = [this, &p] {
    LayoutCircularOriginal(p);
    Repaint();
  };
  Random3.OnClick = [this, &p] {
    LayoutCircularRandom(p);
    Repaint();
  };
  usingPermutation1.OnClick = [this, &p] {
    const Network* net = p.nets.CurrentNetwork;
    const clu1* q = p.Partitions.CurrentPermutation;
    // The permutation must have exactly as many entries as the network has vertices. With no
    // network, no permutation or different sizes the click does nothing and does not repaint.
    if (net == nullptr || q == nullptr || q->dimen != net->dimen) return;
    LayoutCircularByPermutation(p);
    Repaint();
  };
  usingPartition1.OnClick = [this, &p] {
    const Network* net = p.nets.CurrentNetwork;
    const clu1* c = p.Partitions.CurrentPartition;
    // Same rule as for the permutation: one class number per vertex, or the click is ignored.
    if (net == nullptr || c == nullptr || c->dimen != net->dimen) return;
    LayoutCircularByPartition(p);
    Repaint();
  };
  // Top-level items and Mark Vertices Using.
  Edit1.OnClick = [this] { Edit1Click(); };
  Redraw1.OnClick = [this] { Redraw1Click(); };
  // The four marking modes offered here are 0 for no labels, 1 for labels, 2 for numbers and 4 for
  // neither labels nor arrows.
  Labels2.OnClick = [this] { SetMarking(1); };
  Number1.OnClick = [this] { SetMarking(2); };
  No1.OnClick = [this] { SetMarking(0); };
  NoLabelsnoArrows1.OnClick = [this] { SetMarking(4); };
  // The two prefixes exclude each other, and each also turns itself off.
  auto prefix = [this](tk::MenuItem& m) {
    m.OnClick = [this, &m] {
      // The handler flips the mark itself, so AutoCheck has to stay off for these two items; with
      // both at work the flips would cancel out. It is also what lets a checked radio item be
      // unchecked again.
      m.SetChecked(!m.Checked());
      Repaint();
    };
  };
  prefix(PartitionClasses1);
  prefix(VectorValues1);
  // The toolkit has already flipped the mark here, so the handler only has to redraw. The same
  // holds for the loop below.
  SelectedGroup1.OnClick = [this] { Repaint(); };
  // Options > Lines.
  for (tk::MenuItem* m : {&No3, &withLabels1, &withValues1, &Edges2, &Arcs1, &Greyscale1, &Realsizes1,
                          &Arrowsinthemiddle1, &Drawvertex1, &Dreaattachedlines1})
    m->OnClick = [this] { Repaint(); };
  Relations2.OnClick = [this] { Relations2Click(); };
  DifferentWidths2.OnClick = [this] { DifferentWidths2Click(); };
  // Options > Size.
  ofVertices1.OnClick = [this] { ofVertices1Click(); };
  // The member is passed by reference and edited in place by the dialog, so these three entries
  // need no handler method of their own.
  ofVerticesBorder1.OnClick = [this] { RealDialogThenRepaint("Width of Vertex Border", SizeofVertexBorder); };
  ofLines1.OnClick = [this] { RealDialogThenRepaint("Width of Line", SizeofLines); };
  ofArrows2.OnClick = [this] { RealDialogThenRepaint("Size of Arrow", SizeofArrows); };
  Select6.OnClick = [this] { Select6Click(); };
  UseThirdPartitionforFontSize1.OnClick = [this] { UseThirdPartitionforFontSize1Click(); };
  Default1.OnClick = [this] { Default1Click(); };
  // Options > Colors.
  BackGround1.OnClick = [this] { PickColorInto(BackGroundColor, [this] { WindowColor = BackGroundColor; }); };
  // Takes back the AutoCheck set at the top of this method. The mark may move only after a colour
  // has been chosen; with AutoCheck on, cancelling the colour dialog would still switch away from
  // the colours of the input file.
  Select1.AutoCheck = false;
  Select1.OnClick = [this] { PickColorInto(VertexColor, [this] { Select1.SetChecked(true); }); };
  DefinedonInputFile1.OnClick = [this] { Repaint(); };
  Select4.AutoCheck = false;
  Select4.OnClick = [this] { PickColorInto(VertexBorderColor, [this] { Select4.SetChecked(true); }); };
  AsDefinedonInputFile1.OnClick = [this] { Repaint(); };
  Select2.OnClick = [this] {
    // Mark and Tag are set in the callback, so a cancelled dialog leaves both the colour and its
    // source as they were.
    PickColorInto(EdgeColor, [this] {
      Select2.SetChecked(true);
      Edges1.Tag = 1;
    });
  };
  DefinedonInputFile3.OnClick = [this] { LineColorMode(Edges1, DefinedonInputFile3, 2); };
  RelationNumber1.OnClick = [this] { LineColorMode(Edges1, RelationNumber1, 3); };
  Select3.OnClick = [this] {
    PickColorInto(ArcColor, [this] {
      Select3.SetChecked(true);
      Lines1.Tag = 1;
    });
  };
  DefinedonInputFile2.OnClick = [this] { LineColorMode(Lines1, DefinedonInputFile2, 2); };
  RelationNumber2.OnClick = [this] { LineColorMode(Lines1, RelationNumber2, 3); };
  Select5.OnClick = [this] {
    // Picking one colour for the font ends the use of the second partition for font colours, since
    // both settle the same thing.
    PickColorInto(FontColor, [this] { SecondPartitionforFont1.SetChecked(false); });
  };
  SecondPartitionforFont1.OnClick = [this] { SecondPartitionforFont1Click(); };
  // No mark depends on this colour, so there is no follow-up step; PickColorInto tests for the
  // empty callback.
  Lines2.OnClick = [this] { PickColorInto(FontLinesColor, nullptr); };
  Default2.OnClick = [this] { Default2Click(); };
  // Which of the three class-colour maps the Options window's colour panel edits.
  Vertices2.OnClick = [this] { PartitionColors1.Tag = 1; };
  Font2.OnClick = [this] { PartitionColors1.Tag = 2; };
  RelationColors1.OnClick = [this] { PartitionColors1.Tag = 0; };
  // Options > Layout and Values of Lines.
  DecimalPlaces1.OnClick = [this] { DecimalPlaces1Click(); };
  ShowSubLabel1.OnClick = [this] { ShowSubLabel1Click(); };
  Forget2.AutoCheck = Similarities2.AutoCheck = Dissimilarities1.AutoCheck = true;
  Forget2.OnClick = [this] { LineValueMode = 'n'; };
  Similarities2.OnClick = [this] { LineValueMode = 's'; };
  Dissimilarities1.OnClick = [this] { LineValueMode = 'd'; };
  Selectall1.OnClick = [this] {
    // Sets the view corners just inside the range 0 to 1. Only the four numbers change here; the
    // handler does not redraw.
    ViewXMin = ViewYMin = 0.0001;
    ViewXMax = ViewYMax = 0.9999;
  };
  // Options > Transform: every item repaints after its service, also after a cancelled prompt.
  maxxmaxymaxz1.OnClick = [this, &p] {
    FitLayoutPerAxis(p, true);
    Repaint();
  };
  maxxyz1.OnClick = [this, &p] {
    FitLayoutUniform(p);
    Repaint();
  };
  Resize1.OnClick = [this, &p] {
    AskResizeLayout(p);
    Repaint();
  };
  Translate1.OnClick = [this, &p] {
    AskTranslateLayout(p);
    Repaint();
  };
  Reflect1.OnClick = [this, &p] {
    ReflectLayoutYAxis(p);
    Repaint();
  };
  Rotate1.OnClick = [this, &p] {
    AskRotateLayout2D(p);
    Repaint();
  };
  Cartesian1.OnClick = [this, &p] {
    // Cartesian and polar fisheye differ only in the last argument. DrawWithPartition is read at
    // the moment of the click, not when the handler is attached.
    ApplyFisheye(p, DrawWithPartition, true);
    Repaint();
  };
  Polar1.OnClick = [this, &p] {
    ApplyFisheye(p, DrawWithPartition, false);
    Repaint();
  };
  // Export.
  Bitmap1.OnClick = [this] { Bitmap1Click(); };
  // These two are toggles and not a radio group, because both may be off. Switching one on clears
  // the other; switching one off leaves the other alone.
  UseColors1.OnClick = [this] {
    if (UseColors1.Checked()) UseGrayScale1.SetChecked(false);
  };
  UseGrayScale1.OnClick = [this] {
    if (UseGrayScale1.Checked()) UseColors1.SetChecked(false);
  };
  // Move > Fix: at most one constraint; each item also turns itself off.
  for (tk::MenuItem* m : {&x2, &y2, &radius1}) m->OnClick = [m] { m->SetChecked(!m->Checked()); };
}

// ---------------------------------------------------------------- hooks

void TForm8::FormCreate() {
  // These four marks hold when there is no settings file. When there is one,
  // ReadDrawWindowSettings sets them again before it applies the lines.
  Redrawduringmoving1.SetChecked(false);
  RealProportions1.SetChecked(false);
  aftermoving1.SetChecked(true);
  onpaint1.SetChecked(true);
  const std::string ini = p_.state.WorkingDir + "/tulvo.ini";
  if (IsRegularFile(ini)) ReadDrawWindowSettings(ini);
  // Repeated here because the settings reader, which also copies this flag, runs only when the
  // file exists.
  SaveDialog1.oldStyle = p_.state.OldStyleDialogs;
}

void TForm8::FormPaint() {
  const Network* net = p_.nets.CurrentNetwork;
  // The null test has to precede the uses of net. The upper limit on vertices keeps very large
  // networks from being drawn on every paint event.
  if (!onpaint1.Checked() || net == nullptr || net->dimen < 1 || net->dimen > p_.state.MaxVerticesToDraw ||
      !net->HasVertexData())
    return;
  // A view that has shrunk to almost nothing is not drawn. A view 0.002 wide and 0.002 high sums
  // to 0.004 and is skipped; one 0.004 wide and 0.002 high sums to 0.006 and is drawn.
  if (std::fabs(ViewXMax - ViewXMin) + std::fabs(ViewYMax - ViewYMin) > 0.005) DrawNetwork(p_, MarkVerticesUsing, false);
}

void TForm8::FormResize() {
  const Network* net = p_.nets.CurrentNetwork;
  // FormDestroy sets the marking mode to 10, so a resize that arrives after closing ends here
  // without drawing.
  if (net == nullptr || !net->HasVertexData() || net->dimen < 1 || net->dimen > p_.state.MaxVerticesToDraw ||
      MarkVerticesUsing >= 10)
    return;
  // Stays true when real proportions are switched off, and also when the view has no extent, which
  // avoids a division by zero below.
  bool proportional = true;
  if (RealProportions1.Checked()) {
    const double w = ViewXMax - ViewXMin, h = ViewYMax - ViewYMin;
    // The longer side of the view is fitted to the window and the other side is compared after
    // rounding. For a view 1 wide and 0.5 high, a client area of 600 by 300 passes, as 0.5 / 1 *
    // 600 is 300; at 600 by 400 the window is out of proportion.
    if (w > h)
      proportional = std::nearbyint(h / w * ClientWidth()) == ClientHeight();
    else if (h > 0)
      proportional = std::nearbyint(w / h * ClientHeight()) == ClientWidth();
  }
  // A resize that breaks the proportions causes one more; the repaint comes with that one.
  const int width = ClientWidth(), height = ClientHeight();
  // The hook is taken out while the proportions are applied, so a size change made in that call
  // cannot enter FormResize from inside. It is cleared explicitly because a moved-from
  // std::function has no guaranteed content, and it must be put back before this method draws or
  // calls itself.
  auto again = std::move(OnResize);
  OnResize = nullptr;
  ApplyRealXYProportions(*this);
  OnResize = std::move(again);
  // Draws at once if the window already had the right shape. Otherwise the method runs again, but
  // only if the size really changed; that test is what ends the recursion when the proportions
  // cannot be reached exactly.
  if (proportional || !RealProportions1.Checked())
    DrawNetwork(p_, MarkVerticesUsing, true);
  else if (ClientWidth() != width || ClientHeight() != height)
    FormResize();
}

void TForm8::FormDestroy() {
  // Any value of 10 or more makes FormResize ignore the window. The form is only hidden, not
  // deleted, so its members remain usable.
  MarkVerticesUsing = 10;
  Hide();
}

// Takes the marking mode at the time of the call, so a handler has to store its new values before
// calling it.
void TForm8::Repaint() { DrawNetwork(p_, MarkVerticesUsing, true); }

// ---------------------------------------------------------------- display options

void TForm8::Edit1Click() {
  // The whole view is restored before ApplyRealXYProportions runs, because the window's shape is
  // worked out from the view's width and height.
  SetWholeView();
  No3.SetChecked(true);
  // Mode 5 survives this command; every other mode becomes 4, the one without labels and arrows.
  if (MarkVerticesUsing != 5) MarkVerticesUsing = 4;
  ApplyRealXYProportions(*this);
  // Both prefixes are cleared as well, so that no partition or vector values are left beside the
  // bare vertices.
  VectorValues1.SetChecked(false);
  PartitionClasses1.SetChecked(false);
  Repaint();
}

void TForm8::Redraw1Click() {
  // Starts from a fresh mouse state and the full view before the window is shaped and redrawn; the
  // proportions again depend on the view set just before.
  MouseDownCount = 0;
  SetWholeView();
  ApplyRealXYProportions(*this);
  Repaint();
}

void TForm8::SetMarking(int mode) {
  MarkVerticesUsing = mode;
  Repaint();
}

void TForm8::Relations2Click() {
  // The menu item's hint stores the last accepted text and serves as the starting text of the next
  // prompt. The dialog works on a copy, so cancelling changes neither the hint nor the selection.
  std::string text = Relations2.Hint();
  if (!InputCommaList(p_.dialogs, "Select Relation Number(s)", "Empty string or list of relations,\ne.g. 1-3,6,10-15",
                      text))
    return;
  Relations2.SetHint(text);
  // The old selection is released before the new one is parsed, so the lists do not mix. The
  // parser gets the text in brackets: "1-3,6" becomes "[1-3,6]". Empty text skips the parser and
  // leaves no relation listed.
  FreeRangeList(SelectedRelations);
  if (!text.empty()) ParseRangeList("[" + text + "]", SelectedRelations);
  Repaint();
}

void TForm8::DifferentWidths2Click() {
  // Switching different widths off puts line width and arrow size back to 1 and 7, the same values
  // as in Default1Click. Switching it on keeps the present sizes.
  if (!DifferentWidths2.Checked()) {
    SizeofLines = 1;
    SizeofArrows = 7;
  }
  Repaint();
}

void TForm8::ofVertices1Click() {
  // The dialog edits a local copy, so the member changes only after the input is accepted. Size 0
  // means automatic sizing, which the menu shows by a mark and by the longer caption; any other
  // size removes both.
  double size = SizeofVertices;
  if (!InputReal(p_.dialogs, "Reading", "Size of Vertex (0=AutoSize)", size)) return;
  SizeofVertices = size;
  ofVertices1.SetChecked(size == 0);
  ofVertices1.SetCaption(size == 0 ? "of Vertices (AutoSize)" : "of Vertices");
  Repaint();
}

void TForm8::RealDialogThenRepaint(const std::string& prompt, double& value) {
  // The result of the dialog is ignored on purpose: the window is redrawn whether or not the value
  // changed.
  InputReal(p_.dialogs, "Reading", prompt, value);
  Repaint();
}

void TForm8::Select6Click() {
  if (!InputReal(p_.dialogs, "Reading", "Size of Font", SizeofFont)) return;
  Repaint();
  UseThirdPartitionforFontSize1.SetChecked(false);
}

void TForm8::UseThirdPartitionforFontSize1Click() {
  // The partition is looked up by the title that the selector shows at the moment of the click.
  // Unchecking stores a null pointer, which takes the third partition out of use.
  p_.Partitions.ThirdPartition =
      UseThirdPartitionforFontSize1.Checked() ? FindPartitionByTitle(p_, p_.Selectors().TretjiPart.Text()) : nullptr;
  Repaint();
}

void TForm8::SecondPartitionforFont1Click() {
  // Works like the third partition above, with its own selector: checking looks the title up,
  // unchecking stores null.
  p_.Partitions.SecondPartition =
      SecondPartitionforFont1.Checked() ? FindPartitionByTitle(p_, p_.Selectors().Drugipart.Text()) : nullptr;
  Repaint();
}

void TForm8::Default1Click() {
  SizeofVertices = 4;
  SizeofLines = 1;
  SizeofArrows = 7;
  SizeofFont = 8;
  SizeofVertexBorder = 1;
  Repaint();
}

void TForm8::PickColorInto(int& color, const std::function<void()>& onOk) {
  const auto chosen = p_.dialogs.PickColor(color);
  // No colour means the dialog was cancelled: the colour, the marks and the drawing all stay as
  // they are.
  if (!chosen) return;
  // Only the low 24 bits are kept, so a choice of 0x01FF0000 is stored as 0xFF0000. The colour is
  // stored before the callback runs, because the one for the background reads it.
  color = *chosen & 0xFFFFFF;
  // Calling an empty std::function throws, and Lines2 passes none, hence the test.
  if (onOk) onOk();
  Repaint();
}

void TForm8::LineColorMode(tk::MenuItem& parent, tk::MenuItem& item, int tag) {
  // The mark shows the choice and the parent's Tag holds it as a number, so the two are changed in
  // one place. The parent is Edges1 or Lines1, with 2 for the input file's colours and 3 for the
  // relation number.
  item.SetChecked(true);
  parent.Tag = tag;
  Repaint();
}

void TForm8::Default2Click() {
  BackGroundColor = 12632256;
  VertexColor = 255;
  ArcColor = 0;
  EdgeColor = 16711680;
  FontColor = 0;
  FontLinesColor = 128;
  VertexBorderColor = 0;
  // Going back to fixed colours also means going back to the Select items; the Tags of Edges1 and
  // Lines1 have to become 1 with them, since the marks alone do not carry the line colour source.
  for (tk::MenuItem* m : {&Select1, &Select4, &Select2, &Select3}) m->SetChecked(true);
  Edges1.Tag = Lines1.Tag = 1;
  Repaint();
}

void TForm8::DecimalPlaces1Click() {
  int places = DecimalPlaces;
  // When the prompt returns false the number of places becomes 0 rather than keeping its old
  // value.
  if (!InputInteger(p_.dialogs, "Number of decimal places", "Decimal places in draw window", places)) places = 0;
  // Keeps the value within 0 to 255: an entry of 300 is stored as 255 and -2 as 0. The settings
  // reader applies the same limits.
  DecimalPlaces = std::clamp(places, 0, 255);
}

void TForm8::ShowSubLabel1Click() {
  // Both ends are edited in local copies and stored only after both prompts succeed, so cancelling
  // the second one does not leave a new start with an old end.
  int start = LabelStart;
  // Asks again until the start is at least 1, as positions are counted from 1.
  do {
    if (!InputInteger(p_.dialogs, "Beginning of sublabel", "Show sublabel from position", start)) return;
  } while (start <= 0);
  int stop = LabelStop;
  // Asks again while the end lies before the start. With start 3, an end of 2 is refused and an
  // end of 3 is accepted, so the range is never empty.
  do {
    if (!InputInteger(p_.dialogs, "End of sublabel ",
                      "Show sublabel from position " + IntToText(start) + " to position", stop))
      return;
  } while (start > stop);
  LabelStart = start;
  LabelStop = stop;
  Repaint();
}

// ---------------------------------------------------------------- the window's own values

std::function<void()> TForm8::KeepOwnValues() {
  // KeepOwnValues copies the window's values and returns a function that puts them back. Menu
  // marks, Tags, the window's position and size, DecimalPlaces and InterruptSeconds are not part
  // of the copy. A new value has to be added in three places: this struct, the list that fills it
  // and the function that restores it.
  struct Values {
    int MarkVerticesUsing;
    double SizeofVertices, SizeofLines, SizeofArrows, SizeofFont, SizeofVertexBorder;
    int BackGroundColor, VertexColor, VertexBorderColor, EdgeColor, ArcColor, FontColor, FontLinesColor;
    double FruchtFaktor;
    int LabelStart, LabelStop;
    bool DrawWithPartition, DrawWithVector;
    RangeList SelectedRelations;
    // SpinAxis and SavedView are plain arrays in the form, which cannot be assigned as a whole.
    // They are held as std::array here and written back with std::copy.
    std::array<double, 3> SpinAxis;
    char LineValueMode, StartPositionMode;
    double SnapStepX, SnapStepY;
    bool PaintOffScreen;
    std::string BitmapFileName;
    int MouseDownCount, DrawTag;
    double MaxAbsLineValue;
    ClassColorMaps Colors;
    int WindowColor;
    double ViewXMin, ViewYMin, ViewXMax, ViewYMax;
    std::vector<ViewRect> ZoomStack;
    tk::FileDialogSpec SaveDialog1;
    int MouseTarget;
    std::array<double, 4> SavedView;
    int LastMouseX, LastMouseY, Gesture, DragClass;
    // Held by value and not by pointer. Restoring assigns into the surface that recording_ already
    // owns, so the pointer itself does not change.
    tk::RecordingSurface recording;
  };
  // The list is matched to the struct by position, so its order must follow the declarations
  // exactly; two swapped neighbours of one type would compile without complaint. The copy sits
  // behind a shared pointer so that the returned function stays cheap to copy, with all its copies
  // using one snapshot.
  auto kept = std::make_shared<const Values>(Values{
      MarkVerticesUsing, SizeofVertices, SizeofLines, SizeofArrows, SizeofFont, SizeofVertexBorder,
      BackGroundColor, VertexColor, VertexBorderColor, EdgeColor, ArcColor, FontColor, FontLinesColor,
      FruchtFaktor, LabelStart, LabelStop, DrawWithPartition, DrawWithVector, SelectedRelations,
      {SpinAxis[0], SpinAxis[1], SpinAxis[2]}, LineValueMode, StartPositionMode, SnapStepX, SnapStepY,
      PaintOffScreen, BitmapFileName, MouseDownCount, DrawTag, MaxAbsLineValue, Colors, WindowColor, ViewXMin,
      ViewYMin, ViewXMax, ViewYMax, ZoomStack, SaveDialog1, MouseTarget,
      {SavedView[0], SavedView[1], SavedView[2], SavedView[3]}, LastMouseX, LastMouseY, Gesture, DragClass,
      *recording_});
  // The snapshot is constant and only read, so the function may be called more than once with the
  // same result. It also holds a plain pointer to the form and must not be called after the form
  // is gone.
  return [this, kept] {
    const Values& v = *kept;
    MarkVerticesUsing = v.MarkVerticesUsing;
    SizeofVertices = v.SizeofVertices;
    SizeofLines = v.SizeofLines;
    SizeofArrows = v.SizeofArrows;
    SizeofFont = v.SizeofFont;
    SizeofVertexBorder = v.SizeofVertexBorder;
    BackGroundColor = v.BackGroundColor;
    VertexColor = v.VertexColor;
    VertexBorderColor = v.VertexBorderColor;
    EdgeColor = v.EdgeColor;
    ArcColor = v.ArcColor;
    FontColor = v.FontColor;
    FontLinesColor = v.FontLinesColor;
    FruchtFaktor = v.FruchtFaktor;
    LabelStart = v.LabelStart;
    LabelStop = v.LabelStop;
    DrawWithPartition = v.DrawWithPartition;
    DrawWithVector = v.DrawWithVector;
    SelectedRelations = v.SelectedRelations;
    std::copy(v.SpinAxis.begin(), v.SpinAxis.end(), SpinAxis);
    LineValueMode = v.LineValueMode;
    StartPositionMode = v.StartPositionMode;
    SnapStepX = v.SnapStepX;
    SnapStepY = v.SnapStepY;
    PaintOffScreen = v.PaintOffScreen;
    BitmapFileName = v.BitmapFileName;
    MouseDownCount = v.MouseDownCount;
    DrawTag = v.DrawTag;
    MaxAbsLineValue = v.MaxAbsLineValue;
    Colors = v.Colors;
    WindowColor = v.WindowColor;
    ViewXMin = v.ViewXMin;
    ViewYMin = v.ViewYMin;
    ViewXMax = v.ViewXMax;
    ViewYMax = v.ViewYMax;
    ZoomStack = v.ZoomStack;
    SaveDialog1 = v.SaveDialog1;
    MouseTarget = v.MouseTarget;
    std::copy(v.SavedView.begin(), v.SavedView.end(), SavedView);
    LastMouseX = v.LastMouseX;
    LastMouseY = v.LastMouseY;
    Gesture = v.Gesture;
    DragClass = v.DragClass;
    *recording_ = v.recording;
  };
}

// ---------------------------------------------------------------- bitmap export

void TForm8::Bitmap1Click() {
  // d is a reference to the form's own dialog settings, so the fields set here stay in SaveDialog1
  // after the export.
  tk::FileDialogSpec& d = SaveDialog1;
  d.fileName.clear();
  d.initialDir = p_.state.ExportDir;
  d.defaultExt = "bmp";
  d.filter = "Windows bitmap (*.bmp)|*.bmp";
  if (!p_.dialogs.SaveFile(d)) return;
  std::string name = d.fileName;
  // Adds the extension only to a name that seems to have none: "plot" becomes "plot.bmp", while
  // "plot.bmp" and "plot.b" stay as typed. The dialog's own fileName is left alone.
  if (!DotBeforeLast(name)) name += ".bmp";
  bool created = false;
  // Tests whether the file can be written, trying up to 1000 times so that a brief lock does not
  // fail the export. Append mode creates a missing file but does not empty an existing one, and
  // each probe is closed at the end of its pass, before the drawing starts.
  for (int attempt = 0; attempt < 1000 && !created; ++attempt) {
    std::ofstream probe(name, std::ios::binary | std::ios::app);
    created = bool(probe);
  }
  if (!created) {
    ShowWarning(p_.dialogs, "It is not possible to write to file " + name);
    // After the warning an empty name is passed on; the method does not return here and the
    // drawing call below still runs.
    name.clear();
  }
  // DrawNetwork has no parameter for the target file. It is told through these two members, so
  // both must be set before the call, and the name is cleared afterwards so that later drawings do
  // not carry it.
  BitmapFileName = name;
  PaintOffScreen = true;
  DrawNetwork(p_, MarkVerticesUsing, false);
  BitmapFileName.clear();
  const size_t slash = d.fileName.find_last_of('/');
  // Remembers the folder for the next export with its final slash: "/home/plots/a.bmp" gives
  // "/home/plots/". A name without a slash leaves the remembered folder unchanged.
  if (slash != std::string::npos) p_.state.ExportDir = d.fileName.substr(0, slash + 1);
}

}  // namespace tulvo

// ---------------------------------------------------------------- the settings file

namespace tulvo {

namespace {

// A real as single precision reads it (0 when not a number).
double SingleOf(const std::string& word) { return double(TextToSingle(word)); }

// The drawing window's keys. A line's key is looked up once in a table of them; a key the table does not
// hold belongs to another window, and its line is passed over.
enum class DrawKey {
  // A new key needs an entry here, its text in kDrawKeys and a case in ReadDrawWindowSettings. The
  // switch there has no default branch, so a compiler that warns about unhandled enumerators can
  // point out a forgotten case.
  Every, Max, Seconds, FruchtFaktor, Left, Top, Height, Width, ClientHeight, ClientWidth, SizeofVertices,
  SizeofLines, SizeofVertexBorder, SizeofArrows, SizeofFont, LabelStart, LabelStop, MarkVerticesUsing,
  DecimalPlaces, BackGroundColor, VertexColor, VertexBorder, ArcColor, EdgeColor, FontColor, FontLinesColor,
  EdgesTag, LinesTag, SVGwithControls, Arrowsinthemiddle, Redrawduringmoving, RealProportions, Drawvertex,
  Drawattachedlines, Redrawaftermoving, Redrawonpaint, ofVertices, withLabels, withValues, DefinedonInputFile,
  AsDefinedonInputFile, Random, Circular, Given, Givenz, Stopafterfirstinterrupt, Forget, Similarities,
  Dissimilarities, KamadaKawai, FruchtRein2D, FruchtRein3D, No, Network, Partition, Both, realsizes,
  MarkUsingVector, MarkUsingPartition, UseColors, UseGrayScale, DifferentWidths, Greyscale, DifferentWidths2,
  SecondPartitionforFont, UseThirdPartitionforFontSize, SelectedGroup,
};

// The drawing window's keys and what each stands for.
const SettingsKeyTable<DrawKey> kDrawKeys = SettingsKeyTable<DrawKey>::Of([] {
  using K = DrawKey;
  // The keys are views of string literals, which last for the whole run, so nothing is copied.
  // Every, Max. and Seconds are accepted with or without a leading ampersand; these are the lines
  // that the reader takes over whole as menu captions, where an ampersand marks the shortcut
  // letter.
  return std::unordered_map<std::string_view, DrawKey>{
      {"Every", K::Every}, {"&Every", K::Every}, {"Max.", K::Max}, {"&Max.", K::Max},
      {"Seconds", K::Seconds}, {"&Seconds", K::Seconds}, {"FruchtFaktor", K::FruchtFaktor},
      {"Form8.Left", K::Left}, {"Form8.Top", K::Top}, {"Form8.Height", K::Height}, {"Form8.Width", K::Width},
      {"Form8.ClientHeight", K::ClientHeight}, {"Form8.ClientWidth", K::ClientWidth},
      {"Form8.SizeofVertices", K::SizeofVertices}, {"Form8.SizeofLines", K::SizeofLines},
      {"Form8.SizeofVertexBorder", K::SizeofVertexBorder}, {"Form8.SizeofArrows", K::SizeofArrows},
      {"Form8.SizeofFont", K::SizeofFont}, {"Form8.LabelStart", K::LabelStart},
      {"Form8.LabelStop", K::LabelStop}, {"Form8.MarkVerticesUsing", K::MarkVerticesUsing},
      {"DecimalPlaces", K::DecimalPlaces}, {"Form8.BackGroundColor", K::BackGroundColor},
      {"Form8.VertexColor", K::VertexColor}, {"Form8.VertexBorder", K::VertexBorder},
      {"Form8.ArcColor", K::ArcColor}, {"Form8.EdgeColor", K::EdgeColor}, {"Form8.FontColor", K::FontColor},
      {"Form8.FontLinesColor", K::FontLinesColor}, {"Form8.Edges1.Tag", K::EdgesTag},
      {"Form8.Lines1.Tag", K::LinesTag}, {"Form8.SVGwithControls", K::SVGwithControls},
      {"Arrowsinthemiddle1", K::Arrowsinthemiddle}, {"Redrawduringmoving1", K::Redrawduringmoving},
      {"RealProportions1", K::RealProportions}, {"Drawvertex1", K::Drawvertex},
      {"Drawattachedlines1", K::Drawattachedlines}, {"Redrawaftermoving1", K::Redrawaftermoving},
      {"Redrawonpaint1", K::Redrawonpaint}, {"ofVertices1", K::ofVertices}, {"Form8.withLabels1", K::withLabels},
      {"Form8.withValues1", K::withValues}, {"Form8.DefinedonInputFile1", K::DefinedonInputFile},
      {"Form8.AsDefinedonInputFile1", K::AsDefinedonInputFile}, {"Form8.Random1", K::Random},
      {"Form8.Circular1", K::Circular}, {"Form8.Given1", K::Given}, {"Form8.Givenz1", K::Givenz},
      {"Form8.Stopafterfirstinterrupt1", K::Stopafterfirstinterrupt}, {"Form8.Forget2", K::Forget},
      {"Form8.Similarities2", K::Similarities}, {"Form8.Dissimilarities1", K::Dissimilarities},
      {"Form8.KamadaKawai1", K::KamadaKawai}, {"Form8.FruchtRein2D1", K::FruchtRein2D},
      {"Form8.FruchtRein3D1", K::FruchtRein3D}, {"Form8.No2", K::No}, {"Form8.Network1", K::Network},
      {"Form8.Partition1", K::Partition}, {"Form8.Both1", K::Both}, {"Form8.realsizes1", K::realsizes},
      {"MarkUsingVector", K::MarkUsingVector}, {"MarkUsingPartition", K::MarkUsingPartition},
      {"UseColors1", K::UseColors}, {"UseGrayScale1", K::UseGrayScale}, {"DifferentWidths1", K::DifferentWidths},
      {"Greyscale1", K::Greyscale}, {"Form8.DifferentWidths2", K::DifferentWidths2},
      {"Form8.SecondPartitionforFont1", K::SecondPartitionforFont},
      {"Form8.UseThirdPartitionforFontSize1", K::UseThirdPartitionforFontSize},
      {"Form8.SelectedGroup1", K::SelectedGroup}};
}());

// The drawing window's key of a line (its first word), or none. Keys compare exactly, letter case included.
std::optional<DrawKey> DrawWindowKey(const SettingsFile::Line& line) {
  const DrawKey* key = kDrawKeys.Find(line);
  // An absent key is an ordinary case and not an error; the reader skips such lines.
  if (key == nullptr) return std::nullopt;
  return *key;
}

}  // namespace

// The temporary SettingsFile lives until the end of the full expression, so the overload below can
// use it by reference for the whole read.
void TForm8::ReadDrawWindowSettings(const std::string& fileName) { ReadDrawWindowSettings(SettingsFile(p_, fileName)); }

// Works in two steps: first a set of marks goes back to its start state, then the lines are
// applied in file order, so a later line overrides an earlier one. The reset matters because many
// keys can only switch a mark on; without it, marks from an earlier read would remain. Sizes,
// colours and some marks, such as Greyscale1, are not reset and keep their value unless a line
// sets them.
void TForm8::ReadDrawWindowSettings(const SettingsFile& file) {
  SaveDialog1.oldStyle = p_.state.OldStyleDialogs;
  for (tk::MenuItem* m : {&Redrawduringmoving1, &RealProportions1, &Arrowsinthemiddle1, &ofVertices1, &Drawvertex1,
                          &Dreaattachedlines1, &Stopafterfirstinterrupt1, &KamadaKawai1, &FruchtRein2D1,
                          &FruchtRein3D1, &Network1, &Partition1, &Both1, &Realsizes1, &UseColors1, &UseGrayScale1,
                          &DifferentWidths1, &DifferentWidths2})
    m->SetChecked(false);
  // These two start checked because their keys, Redrawaftermoving1 and Redrawonpaint1, switch them
  // off.
  aftermoving1.SetChecked(true);
  onpaint1.SetChecked(true);
  // Checked as the start choice of its radio group; a line for one of the other three layouts
  // moves the mark.
  No2.SetChecked(true);
  SVG1.Tag = 1;
  if (!file.Opened()) return;
  auto check = [](tk::MenuItem& m) { m.SetChecked(true); };
  // The byte-order mark begins the first line here, whose first word then names no key.
  const std::vector<SettingsFile::Line>& lines = file.Lines();
  for (size_t i = file.Marked() ? 1 : 0; i < lines.size(); ++i) {
    const std::optional<DrawKey> key = DrawWindowKey(lines[i]);
    if (!key) continue;
    // A view into the file's own line, not a copy, so it may be used only while file exists.
    const std::string_view line = lines[i].bytes;
    // The value token behind the key and its number, made only for the keys that take them.
    auto value = [&] {
      // The scanner takes the position as a variable it can move. A fresh copy of afterKey makes
      // each call start at the same place, so value() can be repeated and the stored line stays as
      // it was.
      int pos = lines[i].afterKey;
      return ScanRangeToken(line, pos);
    };
    auto number = [&] { return TextToInt(value()); };
    using K = DrawKey;
    switch (*key) {
      case K::Every:
        // The line does two jobs. For "Every 30 seconds" the whole text becomes the menu caption
        // and the token behind the key, 30, becomes InterruptSeconds.
        Stopevery30sek1.SetCaption(std::string(line));
        InterruptSeconds = number();
        break;
      case K::Max: {
        Maxnumber1.SetCaption(std::string(line));
        // The number is read from a fixed position and not from behind the key, because another
        // word stands between them, as in "Max. number: 5".
        int at = 14;
        const int k = TextToInt(ScanRangeToken(line, at));
        // A count of 5 turns the captions into "Next(5)" and "Previous(5)". For 1 or less, which
        // includes text that converts to 0, the captions stay as they are.
        if (k > 1) {
          Next1.SetCaption("Next(" + IntToText(k) + ")");
          Previous1.SetCaption("Previous(" + IntToText(k) + ")");
        }
        break;
      }
      case K::Seconds: Wait1.SetCaption(std::string(line)); break;
      case K::FruchtFaktor: {
        const double factor = SingleOf(value());
        // Infinite and not-a-number values are turned away too, so FruchtFaktor keeps its former
        // value in all these cases.
        if (factor != 0 && std::isfinite(factor)) FruchtFaktor = factor;  // 0 would leave no spring length
        break;
      }
      // The six position and size keys act on the window immediately, in the order of the file's
      // lines; they are not collected and applied at the end.
      case K::Left: SetLeft(number()); break;
      case K::Top: SetTop(number()); break;
      case K::Height: SetHeight(number()); break;
      case K::Width: SetWidth(number()); break;
      case K::ClientHeight: SetClientHeight(number()); break;
      case K::ClientWidth: SetClientWidth(number()); break;
      // Sizes go through single precision on their way into a double, so 0.1 is stored as about
      // 0.1000000015. Comparing such a value with a double constant can fail for that reason.
      case K::SizeofVertices: SizeofVertices = SingleOf(value()); break;
      case K::SizeofLines: SizeofLines = SingleOf(value()); break;
      case K::SizeofVertexBorder: SizeofVertexBorder = SingleOf(value()); break;
      case K::SizeofArrows: SizeofArrows = SingleOf(value()); break;
      case K::SizeofFont: SizeofFont = SingleOf(value()); break;
      case K::LabelStart: LabelStart = number(); break;
      case K::LabelStop: LabelStop = number(); break;
      // Keeps the low eight bits, so the mode is always within 0 to 255: 258 becomes 2 and -1
      // becomes 255.
      case K::MarkVerticesUsing: MarkVerticesUsing = number() & 0xFF; break;
      case K::DecimalPlaces: DecimalPlaces = std::clamp(number(), 0, 255); break;
      case K::BackGroundColor:
        BackGroundColor = number();
        // The window background has to follow, just as in the handler of BackGround1.
        WindowColor = BackGroundColor;
        break;
      case K::VertexColor: VertexColor = number(); break;
      case K::VertexBorder: VertexBorderColor = number(); break;
      case K::ArcColor: ArcColor = number(); break;
      case K::EdgeColor: EdgeColor = number(); break;
      case K::FontColor: FontColor = number(); break;
      case K::FontLinesColor: FontLinesColor = number(); break;
      case K::EdgesTag: {
        // The number is stored whatever it is. The values 2 and 3 also move the radio mark to the
        // item that LineColorMode pairs with them; other values leave the mark alone.
        const int tag = number();
        Edges1.Tag = tag;
        if (tag == 2) check(DefinedonInputFile3);
        if (tag == 3) check(RelationNumber1);
        break;
      }
      case K::LinesTag: {
        // The same pairing as for the edges, with the items that belong to arcs.
        const int tag = number();
        Lines1.Tag = tag;
        if (tag == 2) check(DefinedonInputFile2);
        if (tag == 3) check(RelationNumber2);
        break;
      }
      // From this case to the end of the switch the key alone is the setting and the rest of its
      // line is not read. A line "Form8.Givenz1 0" therefore checks Givenz1 just as the bare key
      // does.
      case K::SVGwithControls: SVG1.Tag = 2; break;
      case K::Arrowsinthemiddle: check(Arrowsinthemiddle1); break;
      case K::Redrawduringmoving: check(Redrawduringmoving1); break;
      case K::RealProportions: check(RealProportions1); break;
      case K::Drawvertex: check(Drawvertex1); break;
      case K::Drawattachedlines: check(Dreaattachedlines1); break;
      // The sense is reversed for this key and the next: its presence turns the option off, which
      // is why both marks are set before the loop.
      case K::Redrawaftermoving: aftermoving1.SetChecked(false); break;
      case K::Redrawonpaint: onpaint1.SetChecked(false); break;
      case K::ofVertices:
        check(ofVertices1);
        ofVertices1.SetCaption(ofVertices1.Caption() + " (AutoSize)");
        break;
      case K::withLabels: check(withLabels1); break;
      case K::withValues: check(withValues1); break;
      case K::DefinedonInputFile:
        check(DefinedonInputFile1);
        Select1.SetChecked(false);
        break;
      case K::AsDefinedonInputFile:
        check(AsDefinedonInputFile1);
        Select4.SetChecked(false);
        break;
      // As in the click handlers, the mark and the mode letter are written together, because the
      // letter is a member of its own that does not follow from the mark.
      case K::Random:
        check(Random1);
        StartPositionMode = 'r';
        break;
      case K::Circular:
        check(Circular1);
        StartPositionMode = 'c';
        break;
      case K::Given:
        check(Given1);
        StartPositionMode = 'g';
        break;
      case K::Givenz: check(Givenz1); break;
      case K::Stopafterfirstinterrupt: check(Stopafterfirstinterrupt1); break;
      // The same pairing for line values: 'n' to forget them, 's' for similarities and 'd' for
      // dissimilarities.
      case K::Forget:
        check(Forget2);
        LineValueMode = 'n';
        break;
      case K::Similarities:
        check(Similarities2);
        LineValueMode = 's';
        break;
      case K::Dissimilarities:
        check(Dissimilarities1);
        LineValueMode = 'd';
        break;
      case K::KamadaKawai: check(KamadaKawai1); break;
      case K::FruchtRein2D: check(FruchtRein2D1); break;
      case K::FruchtRein3D: check(FruchtRein3D1); break;
      case K::No: check(No2); break;
      case K::Network: check(Network1); break;
      case K::Partition: check(Partition1); break;
      case K::Both: check(Both1); break;
      case K::realsizes: check(Realsizes1); break;
      case K::MarkUsingVector: check(VectorValues1); break;
      case K::MarkUsingPartition: check(PartitionClasses1); break;
      case K::UseColors: check(UseColors1); break;
      case K::UseGrayScale: check(UseGrayScale1); break;
      case K::DifferentWidths: check(DifferentWidths1); break;
      case K::Greyscale: check(Greyscale1); break;
      case K::DifferentWidths2: check(DifferentWidths2); break;
      case K::SecondPartitionforFont: check(SecondPartitionforFont1); break;
      case K::UseThirdPartitionforFontSize: check(UseThirdPartitionforFontSize1); break;
      case K::SelectedGroup: check(SelectedGroup1); break;
    }
  }
  // Apply to is never all off: a file that names none of its items keeps the start choice, Network.
  if (!Network1.Checked() && !Partition1.Checked() && !Both1.Checked()) check(Network1);
}

}  // namespace tulvo
