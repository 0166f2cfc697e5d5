// The drawing window: the picture of the current network in the unit square. It holds the drawing's
// option variables, the view window with its zoom stack, the menus whose check marks, radio groups, Tags
// and captions hold options, and the window's create, paint, resize and destroy hooks. The painter
// (paint.h) and the layouts (drawlay.h) read and change this state; the settings reader applies the keys
// of tulvo.ini to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/barve.h"
#include "model/rangelist.h"
#include "toolkit/canvas.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"
#include "toolkit/headless/recording_canvas.h"

namespace tulvo {

class Program;
class SettingsFile;

// The most turns one spin makes, a bound on work nobody asks for (an angle of a billion degrees in
// steps of a thousandth); while a ScopedMaxSpinTurns lives, its bound holds (tests and fuzzing).
int64_t MaxSpinTurns();
class ScopedMaxSpinTurns {
 public:
  explicit ScopedMaxSpinTurns(int64_t turns);
  ~ScopedMaxSpinTurns();
  ScopedMaxSpinTurns(const ScopedMaxSpinTurns&) = delete;
  ScopedMaxSpinTurns& operator=(const ScopedMaxSpinTurns&) = delete;

 private:
  int64_t saved_;
};

// One visible part of the unit square, kept by the zoom stack.
struct ViewRect {
  double xmin = 0, ymin = 0, xmax = 1, ymax = 1;
};

class TForm8 : public tk::Form {
 public:
  explicit TForm8(Program& p);
  ~TForm8() override;

  // ---- the drawing option variables (start values as at start-up)
  int MarkVerticesUsing = 1;  // 0 no labels, 1 labels, 2 numbers, 4 no labels no arrows; 10+: no resize paint
  double SizeofVertices = 4.0, SizeofLines = 1.0, SizeofArrows = 7.0, SizeofFont = 8.0, SizeofVertexBorder = 1.0;
  int BackGroundColor = 14540253, VertexColor = 255, VertexBorderColor = 0, EdgeColor = 16711680, ArcColor = 0,
      FontColor = 0, FontLinesColor = 128;
  double FruchtFaktor = 1.0;
  int LabelStart = 1, LabelStop = 999999;
  int& DecimalPlaces;  // the run's, see RunState
  bool DrawWithPartition = false, DrawWithVector = false;
  RangeList SelectedRelations;  // relation numbers drawn; empty: all
  double SpinAxis[3] = {0.5773502691896, 0.5773502691896, 0.5773502691896};
  char LineValueMode = 'n', StartPositionMode = 'r';
  int& InterruptSeconds;  // the run's, see RunState
  double SnapStepX = 0, SnapStepY = 0;  // grid steps (> 0) or circle steps (< 0) of the move snapping
  bool PaintOffScreen = false;          // the next paint goes to a bitmap that is then copied to the window
  std::string BitmapFileName;           // and saved under this name when it is not empty
  int MouseDownCount = 0;
  // How the painter chooses the second vector (the Tag of the main window's Draw item): 0 none, 1 the
  // vector named by the second vector selector, 2 as the macro player set it.
  int DrawTag = 0;
  // The largest absolute line value seen by the last paint; divisor of the grey names.
  double MaxAbsLineValue = 1e-7;
  ClassColorMaps Colors;
  int WindowColor = 14540253;  // the window's own colour

  // ---- the view window and the views replaced by zooming (newest last)
  double ViewXMin = 0, ViewYMin = 0, ViewXMax = 1, ViewYMax = 1;
  std::vector<ViewRect> ZoomStack;
  bool Zoomed() const { return !(ViewXMin == 0 && ViewYMin == 0 && ViewXMax == 1 && ViewYMax == 1); }
  void SetWholeView() { ViewXMin = ViewYMin = 0; ViewXMax = ViewYMax = 1; }

  // ---- where the window paints: the backend's surface, or a recording one until a backend gives one
  void SetSurface(tk::Surface* surface) { surface_ = surface; }
  tk::Surface& Surface() { return surface_ != nullptr ? *surface_ : *recording_; }
  // The recording surface used while no backend surface is set (tests inspect its canvas).
  tk::RecordingSurface& Recording() { return *recording_; }

  tk::FileDialogSpec SaveDialog1;
  tk::ScrollBar& ScrollBar1 = Make<tk::ScrollBar>("ScrollBar1");
  tk::ScrollBar& ScrollBar2 = Make<tk::ScrollBar>("ScrollBar2");

  // ---- the menu bar
  tk::MenuItem &Layout1, &Circular2, &Original1, &Random3, &usingPermutation1, &usingPartition1;
  tk::MenuItem &Energy1, &KamadaKawai3, &Free1, &Fixfirstandlast1, &Fixoneinthemiddle1, &Fixselectedvertices1,
      &Selectedgrouponly1, &FreeonComponents1, &StartingPositions1, &Random1, &Circular1, &Given1, &Givenz1;
  tk::MenuItem &Layers1, &TypeofLayout1, &N2D1, &N3D1, &Fixed1, &Random2, &Fixedinz1, &Inzdirectionrandom1,
      &Averagingx1, &Forward2, &Backward2, &SelectedVertex1, &Averagingxy1, &Forward3, &Backward3, &SelectedVertex2,
      &Tile1, &Tile2, &OptimizeLayersx1, &Forward1, &Backward1, &Complete1, &OptimizeLayersxy1, &Forward4,
      &Backward4, &Complete2, &Numberofpositions1, &Minimal1, &Low1, &Middle1, &High1;
  tk::MenuItem &Edit1, &Previous1, &Redraw1, &Next1, &ZoomOut1;
  tk::MenuItem &Options1, &MarkVerticesUsing1, &Labels2, &Number1, &No1, &NoLabelsnoArrows1, &PartitionClasses1,
      &VectorValues1, &SelectedGroup1;
  tk::MenuItem &Lines3, &DrawLines1, &Edges2, &Arcs1, &Relations2, &MarkLines1, &No3, &withLabels1, &withValues1,
      &DifferentWidths2, &Greyscale1;
  tk::MenuItem &Size1, &ofVertices1, &Realsizes1, &ofVerticesBorder1, &ofLines1, &ofArrows2, &ofFont1, &Select6,
      &UseThirdPartitionforFontSize1, &Default1;
  tk::MenuItem &Colors1, &BackGround1, &Vertices1, &Select1, &DefinedonInputFile1, &VerticesBorder1, &Select4,
      &AsDefinedonInputFile1, &Edges1, &Select2, &DefinedonInputFile3, &RelationNumber1, &Lines1, &Select3,
      &DefinedonInputFile2, &RelationNumber2, &Font1, &Vertices3, &Select5, &SecondPartitionforFont1, &Lines2,
      &PartitionColors1, &Vertices2, &Font2, &RelationColors1, &Default2;
  tk::MenuItem &Layout2, &Redraw2, &Redrawduringmoving1, &aftermoving1, &onpaint1, &RealProportions1,
      &Arrowsinthemiddle1, &SizeofVertex01, &Drawvertex1, &Dreaattachedlines1, &DecimalPlaces1, &ShowSubLabel1;
  tk::MenuItem &ValuesofLines1, &Forget2, &Similarities2, &Dissimilarities1;
  tk::MenuItem &Interrupt1, &Donotstop1, &Stopevery30sek1, &Stopafterfirstinterrupt1;
  tk::MenuItem &PreviousNext1, &Maxnumber1, &Wait1, &OptimizeLayouts1, &KamadaKawai1, &FruchtRein2D1,
      &FruchtRein3D1, &No2, &Applyto1, &Network1, &Partition1, &Both1;
  tk::MenuItem &Transform1, &FitArea1, &maxxmaxymaxz1, &maxxyz1, &Resize1, &Translate1, &Reflect1, &Rotate1,
      &Fisheye1, &Cartesian1, &Polar1, &Selectall1;
  tk::MenuItem &Export1, &N2D2, &Bitmap1, &SVG1, &Partition2, &LineValues1, &LineValuesOptions1, &UseColors1,
      &UseGrayScale1, &DifferentWidths1;
  tk::MenuItem &Spin1, &Fixedsizes1, &Stepindegrees21;
  tk::MenuItem &Move1, &Fix1, &x2, &y2, &radius1, &Grasp1, &ClosestClassonly1, &ClosestClassandHigher1,
      &ClosestClassandLower1;
  tk::MenuItem &Info1, &Wait2, &Component1;
  // Energy layouts, Tile Components, Spin, Move snapping and the scroll bars (drawinteract.cpp). The 2D
  // Fruchterman-Reingold item is N2D2Frucht: N2D2 is the Export > 2D submenu.
  tk::MenuItem &FruchtermanReingold1, &N2D2Frucht, &N3D2, &Factor1, &TileComponents1, &N3DSpin1, &Normal1,
      &Minstep1, &Circles1, &NavigationToolbarOnOff1;

  // ---- hooks
  void FormCreate();
  void FormPaint();
  void FormResize();
  void FormDestroy();
  // Reads the drawing window's keys from a settings file; a file that cannot be read changes nothing but
  // the resets the reader applies first.
  void ReadDrawWindowSettings(const std::string& fileName);
  // The same on a file read already: its lines with the bytes as they stand, the byte-order mark kept.
  void ReadDrawWindowSettings(const SettingsFile& file);
  // The window's own values, beside its components: each value of this class that a command or a paint
  // changes (not DecimalPlaces and InterruptSeconds, which are the run's, nor the hooks that tests
  // replace) and what the recording surface holds. KeepOwnValues takes them as they are now; the function it returns sets the window's values
  // back to them, running nothing else (a harness that plays input after input on one run: the run's
  // reset). A value the window gains belongs in it too.
  std::function<void()> KeepOwnValues();

  // ---- the window's own commands (display options, transforms, circular layouts, bitmap export)
  void Repaint();  // DrawNetwork(MarkVerticesUsing, show true)
  void Edit1Click();
  void Redraw1Click();
  void SetMarking(int mode);
  void Relations2Click();
  void DifferentWidths2Click();
  void ofVertices1Click();
  void RealDialogThenRepaint(const std::string& prompt, double& value);
  void Select6Click();
  void UseThirdPartitionforFontSize1Click();
  void SecondPartitionforFont1Click();
  void Default1Click();
  void PickColorInto(int& color, const std::function<void()>& onOk);
  void LineColorMode(tk::MenuItem& parent, tk::MenuItem& item, int tag);
  void Default2Click();
  void DecimalPlaces1Click();
  void ShowSubLabel1Click();
  void Bitmap1Click();

  // ---- the energy layouts, Previous/Next, the mouse, zoom, scroll bars, keys and spin (drawinteract.cpp)
  static constexpr int NoMouseTarget = 2147483640;
  int MouseTarget = NoMouseTarget;  // what a press holds until its release
  double SavedView[4] = {0, 0, 1, 1};
  int LastMouseX = 0, LastMouseY = 0;
  int Gesture = 0;    // of the press being held: 1 vertex drag, 2 class drag, 3 zoom, 4 class click
  int DragClass = 0;  // the class of a class drag
  // The pauses of Previous/Next (seconds; they sleep) and the opener of a vertex's web link; tests
  // replace them.
  std::function<void(double)> SleepSeconds;
  std::function<void(const std::string&)> OpenLink;
  void MoveVertexBy(int v, double dx, double dy);
  void FormMouseDown(tk::MouseButton button, tk::ShiftState shift, int X, int Y);
  void FormMouseMove(tk::ShiftState shift, int X, int Y);
  void FormMouseUp(tk::MouseButton button, tk::ShiftState shift, int X, int Y);
  void FormKeyPress(char& key);
  void ScrollBar1Scroll(tk::ScrollCode code, int& position);
  void ScrollBar2Scroll(tk::ScrollCode code, int& position);
  int FindVertexAtPoint(int X, int Y);
  void DrawRubberBand();
  void ZoomOut1Click();
  void Minstep1Click();
  void Circles1Click();
  void N3DSpin1Click();
  bool Normal1Click();
  void Stepindegrees21Click();
  double SpinStep() const;  // from the caption of Stepindegrees21
  // False, with a message and nothing turned, when the angle over the step makes more turns than
  // MaxSpinTurns().
  bool SpinLayout3D(int angle, double step);
  void StepDrawnObjects(bool forward);
  void DrawNextObject();
  void DrawPreviousObject();
  void Maxnumber1Click();
  void Wait1Click();
  void Factor1Click();
  void Stopevery30sek1Click();

 private:
  void WireInteraction();
  void BuildMenu();
  void WireMenu();
  Program& p_;
  tk::Surface* surface_ = nullptr;
  std::unique_ptr<tk::RecordingSurface> recording_;
};

}  // namespace tulvo
