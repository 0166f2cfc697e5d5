// The main window's Options menu: Read - Write and Blockmodel - Shrink (views of the Options window), Ini
// File > Load and Save (a named settings file), Select Font and Use Old Style Dialogs.
#pragma once

#include <string>

namespace tulvo {

class Program;
class MainWindow;

namespace settingsmenu {

void WireSettingsMenu(Program& p, MainWindow& w);

// Options > Ini File > Load and Save with a dialog; the name gets ".ini" unless its fourth-last character
// is a full stop. Both log their line (LOADINI or SAVEINI with the name in double quotes); a file that
// cannot be read ends Load silently.
void Load1Click(Program& p);
void Save8Click(Program& p);
// The same without dialogs and without a log line, for the macro directives; false (message shown) when
// the file cannot be read or written.
bool LoadIni(Program& p, const std::string& fileName);
bool SaveIni(Program& p, const std::string& fileName);
void Windows71Click(Program& p);
// Options > Select Font: the proportional font of the main window's selectors (the chosen size becomes
// the font size), the monospaced font and the size (applied when next used), and back to the defaults.
void Selectfont1Click(Program& p);
void SelectMonospacedFont1Click(Program& p);
void UseDefaultFonts1Click(Program& p);

}  // namespace settingsmenu
}  // namespace tulvo
