// A whole run: the Program with the foreign formats installed and the windows of the layers above the
// core created, the main window first. The program's entry, the tests and the benchmarks make one.
#pragma once

#include <memory>

#include "run/program.h"

namespace tulvo {

class Application : public Program {
 public:
  Application(tk::Dialogs& dialogs, tk::Clock& clock, tk::EventPump& events);
  ~Application() override;

 private:
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<TForm8> draw_;
};

}  // namespace tulvo
