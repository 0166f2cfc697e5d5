// The Tools menu: networks, partitions and vectors sent to R and SPSS, tab-delimited tables, the paths of
// R, SPSS and the web browser, and 25 slots for programs that the user registers, each started from its
// own item with fixed parameters. The paths and the registered programs persist in the settings file
// (SettingsCarry: RGui, Spss, WebBrowser and Programs, the shown slots in their order).
//
// Programs are started with an argument vector, never through a shell. A program that the user has not
// confirmed in this run (one registered or changed in the Tools menu, or one that came in a settings file
// loaded by a command) is started only after a Yes.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>

#include "mainwindow/settings.h"
#include "toolkit/components.h"
#include "toolkit/platform.h"

namespace tulvo {

class MainWindow;
class Program;

class ToolsMenu {
 public:
  // Adds the menu to the main menu before the given item.
  ToolsMenu(tk::MenuItem& mainMenu, const tk::MenuItem& before);

  tk::MenuItem& Tools1;
  tk::MenuItem &ProgramR1, &SendtoR1, &CurrentNetwork1, &NetworksselectedbyCluster1, &AllNetworks1;
  tk::MenuItem &CurrentOnly1, &SelectedbyCluster1, &All24, &AllNetworksandVectors1, &LocateRGui1;
  tk::MenuItem &SPSS1, &SendtoSPSS1, &CurrentNetwork2, &CurrentPartition1, &PartitionsselectedbyCluster1;
  tk::MenuItem &AllPArtitions1, &CurentVector1, &VectorsselectedbyCluster1, &AllVectors1, &AllPartitionsandVectors1;
  tk::MenuItem &LocateSPSS1;
  tk::MenuItem &abDelimited1, &CurrentNetwork3, &CurrentPartition2, &PartitionsselectedbyCluster2, &AllPartitions2;
  tk::MenuItem &CurrentVector1, &VectorsselectedbyCluster2, &AllVectors2, &AllPartitionsandVectors2;
  tk::MenuItem &WebBrowser1, &Separator1, &AddPro1, &EditProgram1, &RemoveProgram1, &Separator2;
  // EP11 .. EP251: hidden while free; caption "k. name", hint the path padded to 100 characters and the
  // parameters.
  std::array<tk::MenuItem*, kExternalProgramSlots> EP{};

  // What the user has confirmed to run in this run: program paths, and a slot's kept text.
  std::set<std::string> Confirmed;
  // The platform's start of a program; tests put a recorder here.
  std::function<bool(const tk::ProgramLaunch&)> Launch = [](const tk::ProgramLaunch& l) { return tk::StartProgram(l); };
};

namespace toolsmenu {

inline constexpr int kPathWidth = 100;   // characters of a slot's kept text that hold the path
inline constexpr int kParameterLimit = 200;

// Connects the items and the run's program hooks (Program::ToolPath, Program::StartTool, the drawing
// window's links).
void WireToolsMenu(Program& p, MainWindow& w);

// The settings file was read: the slots are filled in order from Settings.Programs; the programs of the
// start-up file count as confirmed, those of a file loaded by a command do not.
void ProgramsRead(MainWindow& w, bool fromLoadedFile);

// Starts a program, asking first when it is not confirmed (key: what is confirmed). False when it was
// not started.
bool StartConfirmed(Program& p, MainWindow& w, const tk::ProgramLaunch& launch, const std::string& key);

// A slot's parameters as arguments: split at blanks, a double-quoted part kept whole without its quotes.
std::vector<std::string> SplitParameters(const std::string& text);

// Opens a link in the web browser: http, https, mailto and relative links only.
bool OpenLinkInBrowser(Program& p, MainWindow& w, const std::string& link);

}  // namespace toolsmenu
}  // namespace tulvo
