// The settings file tulvo.ini: the writer of every window's keys in one fixed order, the main window's
// reader, and the loading and saving of a named settings file (Options > Ini File, LOADINI, SAVEINI).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tulvo {

class ObjectFile;
class Program;
class SettingsFile;

// The main-window settings whose menu items come with later commands: kept here so that a settings file
// keeps them from one run to the next.
struct SettingsCarry {
  std::string WebBrowser = "C:\\Program Files\\Internet Explorer\\iexplore.exe", RGui, Spss;
  // Registered external programs: caption name and the two hint lines.
  struct ExternalProgram { std::string name, path, parameters; };
  std::vector<ExternalProgram> Programs;
  // Program paths came from a file loaded by a command: they are not started without asking.
  bool PathsFromLoadedFile = false;
};

inline constexpr int kExternalProgramSlots = 25;

// Writes every row of the settings file into a file the caller created.
void WriteSettingsFile(Program& p, ObjectFile& file);
// The same rows, byte for byte, in place of what `text` held.
void WriteSettingsText(Program& p, std::string& text);
// Applies the main window's keys of a settings file; a file that cannot be opened changes nothing.
void ReadMainWindowSettings(Program& p, const std::string& fileName);
// Writes the whole settings file under that name through a scratch file; false (old file kept, message
// shown) when it cannot be written.
bool SaveSettingsFile(Program& p, const std::string& fileName);
// Runs the readers of the main window, the Options window, the drawing window, the export defaults and
// the report window on the file, in this order; false when it cannot be opened.
bool LoadSettingsFile(Program& p, const std::string& fileName);
// The same on a file read already.
bool LoadSettingsFile(Program& p, const SettingsFile& file);
// The working directory's tulvo.ini.
std::string SettingsFileName(const Program& p);

}  // namespace tulvo
