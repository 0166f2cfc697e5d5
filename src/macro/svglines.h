// The E line of the SVG export: E <net> SVG <p> <v> <sv> <p2> <p3> "<file>" <kind> <option>.
#pragma once

#include <span>

#include "macro/interpreters.h"

namespace tulvo {

std::span<const KeywordRow> SvgRows();

}  // namespace tulvo
