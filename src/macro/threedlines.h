// E lines of the three-dimensional exports of the drawing: VRML, X3D, MAGE (Kinemage) and MDLMOL.
#pragma once

#include <span>

#include "macro/interpreters.h"

namespace tulvo {

std::span<const KeywordRow> ThreeDRows();

}  // namespace tulvo
