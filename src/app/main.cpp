// The program's entry: the Qt backend, the fifteen windows in their order, the event loop.
#include <QApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "macro/player.h"
#include "mainwindow/application.h"
#include "drawing/draw.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "model/reportwindow.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"
#include "toolkit/platform.h"
#include "toolkit/scratch.h"
#include "toolkit/qt/qt_binding.h"
#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_dialogs.h"
#include "toolkit/qt/qt_event_pump.h"

using namespace tulvo;

int main(int argc, char** argv) {
  // Before Qt makes its threads: a program told to end removes the scratch files of its unfinished writes.
  tk::RemovePendingReplacementsOnEndSignals();
  QApplication app(argc, argv);
  // A file-size limit makes a write fail (the old file stays), not the process end.
  tk::IgnoreFileSizeSignal();
  // Without a display no one can click: boxes go to standard error with their safe answers, and the run
  // ends by itself once the start-up log or the named file has been handled.
  const QString platform = QGuiApplication::platformName();
  const bool batch = platform == "offscreen" || platform == "minimal";
  std::unique_ptr<tk::Dialogs> dialogs;
  if (batch)
    dialogs = std::make_unique<tk::StderrDialogs>(std::cerr);
  else
    dialogs = std::make_unique<tk::QtDialogs>();
  tk::SystemClock clock;
  tk::QtEventPump pump;
  Application p(*dialogs, clock, pump);
  for (int i = 1; i < argc; ++i) p.Form1->Arguments.push_back(argv[i]);

  CreateWindows(p);
  int status = 0;
  {
    tk::QtBinding binding;
    // The drawing window paints on its real window, or, without a display, on a picture of its size.
    tk::QtImageSurface drawingPicture(*p.Form8);
    p.Form8->SetSurface(&drawingPicture);
    if (!batch) {
      binding.Attach(*p.Form1);
      binding.Attach(*p.Form2);
      binding.Attach(*p.Form3);
      binding.Attach(*p.Form5);
      binding.Attach(*p.Form6);
      binding.Attach(*p.Form7);
      binding.Attach(*p.Form12);
      binding.Attach(*p.Form4);
      binding.Attach(*p.Form9);  // the Options window
      binding.Attach(*p.Form8);
      // The export-defaults window and its colour picker.
      if (p.Form10) binding.Attach(*p.Form10);
      if (p.Form13) binding.Attach(*p.Form13);
      binding.Attach(*p.Form11);  // the about box
      // The 1-mode and 2-mode blockmodeling windows.
      binding.Attach(*p.Form1m);
      binding.Attach(*p.Form2m);
      p.Form8->SetSurface(binding.FormSurface(*p.Form8));
      auto close = p.Form1->OnClose;
      p.Form1->OnClose = [close, &app] {
        if (close) close();
        app.quit();
      };
    }
    p.Form1->Show();
    if (!batch) status = app.exec();
    else status = StartupLogRanToEnd(p) ? 0 : 1;
    p.Form8->SetSurface(nullptr);
  }
  return status;
}
