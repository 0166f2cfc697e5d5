// The Info menu and Net > Transform > Line Values > Recode: each handler checks that the object its report
// needs is current and calls the report routine; Recode shows the recoded network in the selector. The
// about box shows the program's name and version.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace infomenu {

// Connects the items to the handlers below and gives the about box its text area and title label.
void WireInfoMenu(Program& p, MainWindow& w);

void General1Click(Program& p);
void LineValues1Click(Program& p);
void Indices1Click(Program& p);
void MultipleRelations1Click(Program& p);
void VertexLabelVertexNumber1Click(Program& p);
void Recode1Click(Program& p);
void Clustering3Click(Program& p);
void Vector3Click(Program& p);
void Hierarchy4Click(Program& p);
void Memory1Click(Program& p);
void About1Click(Program& p);

}  // namespace infomenu
}  // namespace tulvo
