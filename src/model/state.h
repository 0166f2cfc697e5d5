// Run-wide variables and constants that many commands read and few change.
#pragma once

#include <cstdint>
#include <string>

namespace tulvo {

inline constexpr int InfiniteInt = 999999999;
inline constexpr double InfiniteReal = 999999999999999.9;
inline constexpr double Epsilon = 0.0001;
inline constexpr int NumberWidth = 10;

struct RunState {
  bool UseLatestCommonDialogs = true;
  std::string LongTimeFormat = "h:mm:ss";
  std::string WorkingDir = ".";
  int FontSize = 12;
  bool GedcomAsPgraph = true;
  bool GedcomPgraphLabels = false, GedcomBipartitePgraph = false;
  bool OreMaleFemaleRelations = false, OreGodparentRelation = false;
  double ReadLineThreshold = 0;
  int MaxVerticesToDraw = 10000;
  int LargeNetworkLimit = 100000;
  // The most bytes that one object read from a file may take; 0: what the machine has free. Tests set a
  // small figure so that refusing a file that claims more is quick.
  uint64_t MemoryBudget = 0;
  bool SaveVertexLabels = true;
  bool AutoReport = false;
  double ZeroDivZeroResult = InfiniteInt, XDivZeroResult = InfiniteInt;
  std::string NetDir = ".", ExportDir = ".", MacroDir = ".", ModelDir = ".";
  std::string FontName = "MS Sans Serif";
  std::string FontMonospacedName = "Courier New";

  std::string LogFile;  // the session log, or the macro file while one is recorded; opened per write
  bool MacroRecording = false;
  bool MacroPlaying = false;
  bool DrawWindowOff = false;
  bool OldStyleDialogs = false;
  uint8_t NetReadFilter = 1, NetWriteFilter = 1, EpsFilter = 1;
  int ConnectionType = 0;
  // Info > Memory: the free amount (kilobytes) of its last report in this run; -1 before the first.
  double LastFreeMemory = -1;
  // The drawing window's interrupt period (Options > Interrupt) and decimal places of values: the long
  // commands and the value labels of every folder read them, the drawing window and the settings file
  // set them.
  int InterruptSeconds = 30;
  int DecimalPlaces = 2;
};

}  // namespace tulvo
