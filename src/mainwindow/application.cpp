#include "mainwindow/application.h"

#include "drawing/dodforma.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "files/foreign.h"
#include "mainwindow/blockwindow2m.h"
#include "mainwindow/exportmenu.h"
#include "mainwindow/layersmenu.h"
#include "mainwindow/objecteditors.h"
#include "mainwindow/unit1.h"
#include "model/guard.h"

namespace tulvo {

Application::Application(tk::Dialogs& d, tk::Clock& c, tk::EventPump& e) : Program(d, c, e) {
  InstallForeignFormats(NetFormats);
  // The network window with its view and editor faces.
  Form2 = std::make_unique<TForm2>(*this);
  // The partition, vector, permutation, cluster and hierarchy windows with their editor faces.
  CreateObjectEditors(*this);
  main_ = std::make_unique<MainWindow>(*this);
  Form1 = main_.get();
  Main = main_.get();
  // The blockmodeling windows, after the main window whose Tag and Blockmodeling* switches they read.
  Form1m = std::make_unique<TForm1m>(*this);
  Form2m = std::make_unique<Tform2m>(*this);
  draw_ = std::make_unique<TForm8>(*this);
  Form8 = draw_.get();
  DrawWindow = draw_.get();
  // Vertex links open in the web browser that the Tools menu keeps.
  draw_->OpenLink = [this](const std::string& link) { toolsmenu::OpenLinkInBrowser(*this, *main_, link); };
  // Export defaults and their colour picker: the export-defaults window and the picker in place of the
  // plain forms, and the drawing window's Export menu.
  {
    auto defaults = std::make_unique<TForm10>(*this);
    ExportDefaults = defaults.get();
    auto picker = std::make_unique<TForm13>(*defaults);
    defaults->Picker = picker.get();
    Form10 = std::move(defaults);
    Form13 = std::move(picker);
    exportmenu::WireExportMenu(*this, *draw_);
  }
  // The drawing window's Layers and Info menus.
  layersmenu::WireLayersMenu(*this);
  // The drawing window's commands end as the main window's do when memory runs out.
  GuardMenu(*this, draw_->Menu());
}

Application::~Application() {
  if (draw_) draw_->FormDestroy();
  DrawWindow = nullptr;
  Form8 = nullptr;
  ExportDefaults = nullptr;
  Main = nullptr;
  Form1 = nullptr;
}

}  // namespace tulvo
