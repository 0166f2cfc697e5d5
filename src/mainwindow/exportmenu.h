// The drawing window's Export menu: 2D > EPS/PS, Options (the export-defaults window) and Append to
// Tulvo Project File (Select File, Append F3). Each dialog collects the drawing state and hands it to
// its writer; the writers log their own macro lines, the dialogs none.
#pragma once

namespace tulvo {

class Program;
class TForm8;

namespace exportmenu {

// Adds the items to the drawing window's Export menu and wires them.
void WireExportMenu(Program& p, TForm8& f);

void EPSPS1Click(Program& p, TForm8& f);
void Options3Click(Program& p);
void Selectfile1Click(Program& p, TForm8& f);
void Append1Click(Program& p, TForm8& f);

}  // namespace exportmenu
}  // namespace tulvo
