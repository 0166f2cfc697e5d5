#include "mainwindow/application.h"

#include "drawing/dodforma.h"
#include "drawing/draw.h"
#include "files/foreign.h"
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
  draw_ = std::make_unique<TForm8>(*this);
  Form8 = draw_.get();
  DrawWindow = draw_.get();
  // The drawing window's commands end as the main window's do when memory runs out.
  GuardMenu(*this, draw_->Menu());
}

Application::~Application() {
  if (draw_) draw_->FormDestroy();
  DrawWindow = nullptr;
  Form8 = nullptr;
  Main = nullptr;
  Form1 = nullptr;
}

}  // namespace tulvo
