// The drawing window's Export > 3D menu: X3D, Kinemages (Current Network Only, Current and all
// Subsequent, Multiple Relations Network), VRML and MDL MOLfile. Each dialog asks for the file (and the
// factors the writer needs) and hands the drawing state to its writer, which logs its own macro line.
#pragma once

namespace tulvo {

class Program;
class TForm8;

namespace threedmenu {

// Adds Export > 3D after Export > 2D and wires its items.
void WireThreeDMenu(Program& p, TForm8& f);

void X3D1Click(Program& p, TForm8& f);
void VRML1Click(Program& p, TForm8& f);
void MDL1Click(Program& p, TForm8& f);
// scope 0 the current network, 1 the current and all subsequent, 2 the multiple relations network.
void KinemageClick(Program& p, TForm8& f, int scope);

}  // namespace threedmenu
}  // namespace tulvo
