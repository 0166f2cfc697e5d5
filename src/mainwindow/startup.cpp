/*
 * Runs the windows' creation handlers in order, passing over the optional windows that do not
 * exist, and wires the class colour panels last.
 */
#include "mainwindow/startup.h"

#include "drawing/colorpanels.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "mainwindow/blockwindow1m.h"
#include "mainwindow/unit1.h"
#include "model/reportwindow.h"
#include "run/program.h"

namespace tulvo {

void CreateWindows(Program& p) {
  p.Form1->initialize();
  if (p.Form9 != nullptr) p.Form9->ReadOptionsSettings(p.InWorkingDir("tulvo.ini"));
  p.Form4->FormCreate();
  if (p.Form8 != nullptr) p.Form8->FormCreate();
  if (p.ExportDefaults != nullptr) p.ExportDefaults->FormCreate();
  // The cast gives null for a missing form and for one of another type, so both are skipped.
  for (tk::Form* f : {p.Form1m.get(), p.Form2m.get()})
    if (auto* w = dynamic_cast<BlockmodelWindow*>(f)) w->FormCreate();
  WireClassColorPanels(p);
}

}  // namespace tulvo
