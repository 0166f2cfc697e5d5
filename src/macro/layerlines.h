// E lines of the layered layout by partition (LAYERS followed by R or N and by Y or Z) and of the
// eigenvector layout (EIGEN).
#pragma once

#include <span>

#include "macro/interpreters.h"

namespace tulvo {

std::span<const KeywordRow> LayerRows();

}  // namespace tulvo
