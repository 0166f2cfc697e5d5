// The blockmodeling windows: the 1-mode window (TForm1m) and the controls and handlers it shares with the
// 2-mode window (blockwindow2m.h). Each window owns its blockmodel and lets the analyst choose a preset,
// edit the image cell by cell (the allowed block types and the penalty), change weights, priorities and
// options, add and remove constraints, save the model and start the optimisation.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "clustering/blockmodel.h"
#include "clustering/blockmodelrun.h"
#include "toolkit/components.h"

namespace tulvo {

class Program;
class MainWindow;

// What both windows have: the components named as the 1-mode window names them and the handlers that
// do the same in both.
class BlockmodelWindow : public tk::Form {
 public:
  BlockmodelWindow(Program& p, std::string name, std::string caption, bool twoMode);

  tk::ComboBox& ComboBox1 = Make<tk::ComboBox>("ComboBox1");
  tk::Button& Button3 = Make<tk::Button>("Button3");
  tk::Button& Button4 = Make<tk::Button>("Button4");
  tk::Button& RUN = Make<tk::Button>("RUN");
  tk::Button& Button2 = Make<tk::Button>("Button2");
  tk::StringGrid& StringGrid1 = Make<tk::StringGrid>("StringGrid1");
  tk::Panel& Panel2 = Make<tk::Panel>("Panel2");
  tk::ListBox& ListBox3 = Make<tk::ListBox>("ListBox3");
  tk::Label& Label5 = Make<tk::Label>("Label5");
  tk::Panel& Panel1 = Make<tk::Panel>("Panel1");
  tk::Label& Priorities = Make<tk::Label>("Priorities");
  tk::ListBox& ListBox2 = Make<tk::ListBox>("ListBox2");
  tk::Label& Label2 = Make<tk::Label>("Label2");
  tk::ListBox& ListBox1 = Make<tk::ListBox>("ListBox1");
  tk::Button& MinDomFunReg = Make<tk::Button>("MinDomFunReg");
  tk::RadioGroup& RadioGroup1 = Make<tk::RadioGroup>("RadioGroup1");
  tk::RadioGroup& RadioGroup2 = Make<tk::RadioGroup>("RadioGroup2");
  tk::CheckBox& CheckBox1 = Make<tk::CheckBox>("CheckBox1");
  tk::GroupBox& Constraints = Make<tk::GroupBox>("Constraints");
  tk::Label& Label3 = Make<tk::Label>("Label3");
  tk::Label& Label4 = Make<tk::Label>("Label4");
  tk::ComboBox& MConstraints = Make<tk::ComboBox>("MConstraints");
  tk::ComboBox& AConstraints = Make<tk::ComboBox>("AConstraints");

  Blockmodel& Model() { return model_; }
  const Blockmodel& Model() const { return model_; }
  // The selected cell of the image, numbered from 1 (0 before the first selection).
  int SelectedRow() const { return selRow_; }
  int SelectedCol() const { return selCol_; }

  // The window's start: its width and height from the working directory's tulvo.ini.
  virtual void FormCreate() = 0;
  void FormResize();

  // Handlers shared by both windows.
  void ComboBox1Change();
  void StringGrid1SelectCell(int col, int row);
  void ListBox3Click();
  void Panel1Click();
  void ListBox1DblClick();
  void ListBox2DblClick();
  void MinDomFunRegClick();
  void RadioGroup1Click();
  void RadioGroup2Click();
  void MConstraintsDblClick();
  virtual void AConstraintsDblClick() = 0;
  virtual void Button3Click() = 0;
  virtual void Button4Click() = 0;
  virtual void RUNClick() = 0;
  virtual void Button2Click() = 0;

  // Fills ListBox3, ListBox2 and ListBox1 and the captions of MinDomFunReg and Button3 from the model.
  void ShowModelValues();
  // The cell text of image cell (row, col): the short names of its allowed types, each with a blank.
  std::string CellText(int row, int col) const;
  // Shows the weights, priorities, options and the trace box only while Restricted Options is cleared.
  void ShowExpertControls();

 protected:
  virtual void Setup(bool randomStart, bool loadFile) = 0;
  virtual std::string ConstraintText(int i) const = 0;
  virtual std::string RepetitionsCaption() const = 0;
  // The extra questions of the density type's weight.
  virtual void AskDensities() = 0;
  // The upper bound of the minimal dom/fun/reg size.
  virtual int MinSizeBound() const = 0;

  MainWindow* Main() const;
  bool RandomMode() const;  // the main window's Tag is 1
  bool Restricted() const;  // Operations > Blockmodeling* > Restricted Options is checked
  bool ShortReport() const;
  int Vertices() const;     // of the current network, 0 without one
  // A run from the current partition needs a network and a partition of its size: false, with the
  // warning, without them.
  bool PartitionFitsNetwork() const;
  // What a run takes from the window besides the model: the repetitions caption, the trace box and the
  // menu's switches.
  BlockmodelRunOptions RunOptions() const;
  // Reads the settings file of the working directory row by row, each row's key and its number (within
  // 0..100000), until row gives false or the file ends.
  void ReadSettingsRows(const std::function<bool(const std::string& key, int value)>& row);

  // The first steps of a setup: the choice, what is shown, the window made visible.
  void ShowControls(bool randomStart, bool showClusterButtons);
  // "Load MDL File" with loadFile: the file dialog and the reader; false when the choice went back to
  // "Structural Equivalence".
  bool LoadModelFile(bool twoMode);
  // The model's name and preset by the choice ("User Defined" and "Load MDL File" keep the image).
  void ApplyChoice();
  // Writes rows x cols cell texts into the grid, chooses the column width by cols and sizes the grid.
  void FillGrid(int rows, int cols);
  // MConstraints lists the model's constraints in table order; it shows the last one when showLast, else
  // what it showed when that is still listed.
  void RebuildConstraintList(bool showLast);
  void ShowRunCaption();
  // After an added or refused constraint: RUN's caption and MConstraints showing the last one.
  void AfterConstraintChange();
  // Appends a constraint unless the table is full.
  bool AddConstraint(int kind, int penalty, int first, int second);
  // The answers every new constraint starts from.
  static constexpr int kStartPenalty = 100;
  bool AskPenalty(int& penalty);

  Program& p_;
  Blockmodel model_;
  int selRow_ = 0, selCol_ = 0;
  bool twoMode_;

 private:
  // The parts of the model that the three lists show, as they were when the lists were last filled: a
  // settings file loads the densities at every reading, mostly with the values the lists show already.
  struct ListedValues {
    int lastType = -1;
    std::array<std::string, 15> longNames;
    std::array<double, 13> weights{};
    std::array<int, 13> priorities{};
    double density = 0, diagonalDensity = 0, offDiagonalDensity = 0;
  };
  // Whether the lists show the model's values as they stand (the densities compared bit for bit: a 0
  // and a -0 are shown differently).
  bool ListsShowModel() const;
  // The captions of the smallest dom/fun/reg size and of the repetitions.
  void ShowModelCaptions();
  ListedValues listed_;
};

class TForm1m : public BlockmodelWindow {
 public:
  explicit TForm1m(Program& p);

  void FormCreate() override;
  // Prepares and shows the window for the model chosen in ComboBox1.
  void SetupBlockmodelWindow(bool randomStart, bool loadFile);

  void AConstraintsDblClick() override;
  void Button3Click() override;
  void Button4Click() override;
  void RUNClick() override;
  void Button2Click() override;

 protected:
  void Setup(bool randomStart, bool loadFile) override { SetupBlockmodelWindow(randomStart, loadFile); }
  std::string ConstraintText(int i) const override;
  std::string RepetitionsCaption() const override;
  void AskDensities() override;
  int MinSizeBound() const override;

 private:
  int ImageSize() const { return StringGrid1.RowCount(); }
};

// The settings rows of both windows' models (the densities, the minimal sizes and the repetitions).
struct BlockmodelSettings {
  double outDensity1M = 0.5, diaDensity1M = 0.75, outDensity2M = 0.75;
  int minDomFunReg1M = 1, minDomFunReg2M = 1, repetitions1M = 100, repetitions2M = 100;
};
// The rows as the windows of the run hold them (the start values without windows).
BlockmodelSettings BlockmodelSettingsOf(const Program& p);
// Gives the windows of the run these values and shows them.
void ApplyBlockmodelSettings(Program& p, const BlockmodelSettings& s);

}  // namespace tulvo
