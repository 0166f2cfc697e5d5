// The 2-mode blockmodeling window: the image's rows are clusters of the network's row vertices (ROW
// clusters), its columns clusters of the column vertices (COL clusters).
#pragma once

#include <string>

#include "mainwindow/blockwindow1m.h"

namespace tulvo {

class Tform2m : public BlockmodelWindow {
 public:
  explicit Tform2m(Program& p);

  tk::Button& Button1 = Make<tk::Button>("Button1");
  tk::CheckBox& IgnoreDiagonal = Make<tk::CheckBox>("IgnoreDiagonal");

  void FormCreate() override;
  void SetupTwoModeBlockmodelWindow(bool randomStart, bool loadFile);

  void AConstraintsDblClick() override;
  void Button1Click();
  void Button3Click() override;
  void Button4Click() override;
  void RUNClick() override;
  void Button2Click() override;

 protected:
  void Setup(bool randomStart, bool loadFile) override { SetupTwoModeBlockmodelWindow(randomStart, loadFile); }
  std::string ConstraintText(int i) const override;
  std::string RepetitionsCaption() const override;
  void AskDensities() override;
  int MinSizeBound() const override;

 private:
  int RowVertices() const;     // R of the current network
  int ColumnVertices() const;  // C = its size minus R
  void ShowClusterButtons();
};

}  // namespace tulvo
