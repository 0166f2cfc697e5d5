// What the layers below the main window may ask of it while a command or a macro runs: its object
// selectors (to refresh them after replayed commands), its file dialogs and its Record item. The main
// window provides it when it is created; a run without a main window (benchmarks, plain headless runs)
// has none, and the callers then do without.
#pragma once

#include "model/selectors.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;
  virtual tk::Form& Window() = 0;
  virtual ObjectSelectors Selectors() = 0;
  virtual tk::FileDialogSpec& OpenDialog() = 0;
  virtual tk::FileDialogSpec& SaveDialog() = 0;
  // Macro > Record: checked while a macro file is being recorded.
  virtual tk::MenuItem& RecordItem() = 0;
};

// Selectors of a run without a main window: commands and macro lines fill and read them as they would the
// main window's, and nobody sees them.
class SpareSelectors : public tk::Form {
 public:
  SpareSelectors() : tk::Form("SpareSelectors", "") {}
  ObjectSelectors Selectors() {
    return {Relations, Druginet, Clustering, Drugipart, TretjiPart, Permutation,
            Drugiperm, Cluster, Hierarchy, Vector, Drugivekt};
  }
  tk::ComboBox& Relations = Make<tk::ComboBox>("Relations");
  tk::ComboBox& Druginet = Make<tk::ComboBox>("Druginet");
  tk::ComboBox& Clustering = Make<tk::ComboBox>("Clustering");
  tk::ComboBox& Drugipart = Make<tk::ComboBox>("Drugipart");
  tk::ComboBox& TretjiPart = Make<tk::ComboBox>("TretjiPart");
  tk::ComboBox& Permutation = Make<tk::ComboBox>("Permutation");
  tk::ComboBox& Drugiperm = Make<tk::ComboBox>("Drugiperm");
  tk::ComboBox& Cluster = Make<tk::ComboBox>("Cluster");
  tk::ComboBox& Hierarchy = Make<tk::ComboBox>("Hierarchy");
  tk::ComboBox& Vector = Make<tk::ComboBox>("Vector");
  tk::ComboBox& Drugivekt = Make<tk::ComboBox>("Drugivekt");
  tk::FileDialogSpec OpenDialog1;
  tk::FileDialogSpec SaveDialog1;
};

}  // namespace tulvo
