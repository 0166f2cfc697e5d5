// Operations > Permutation*: Travelling Salesman (Run and the four option items that keep their values
// in their captions), Seriation and Clumping (1-Mode, 2-Mode). The handlers check the objects, ask for
// the parameters and call src/partitions/seriation and src/partitions/tsp.
#pragma once

#include <array>
#include <string>

namespace tulvo {

class Program;
class MainWindow;

namespace tk {
class MenuItem;
}

namespace orderingmenu {

// The travelling-salesman option items: the caption at start, its fixed prefix (the value follows it),
// the prompt that asks for a new value.
struct TspOptionItem {
  const char* name;
  const char* start;
  const char* prefix;
  const char* prompt;
};
inline constexpr std::array<TspOptionItem, 4> kTspOptionItems = {{
    {"Diagonal1", "Diagonal Value: 10000", "Diagonal Value: ", "New diagonal value"},
    {"AdditionalVertices01", "Number of Additional Vertices: 0", "Number of Additional Vertices: ",
     "Number of additional vertices"},
    {"ValueofAdditionalvertice1", "Value of Additional Lines: 10000", "Value of Additional Lines: ",
     "Value of additional lines"},
    {"ChangeLinrValue0to01", "Change Line Value 0 to: 0", "Change Line Value 0 to: ", "Change line value 0 to"},
}};

// The value of an option item: at most 10 characters after its prefix, 0 when they are no integer.
int TspOptionValue(const tk::MenuItem& item, int which);

void WireOrderingMenu(Program& p, MainWindow& w);

}  // namespace orderingmenu
}  // namespace tulvo
