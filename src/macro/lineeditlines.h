// E lines that edit one line of the current network: ADDE, ADDA, DELE, DELA, CHVALA, CHVALE, CHRNUMA and
// CHRNUME. The draw interpreter tries these rows before its own.
#pragma once

#include <span>

#include "macro/interpreters.h"

namespace tulvo {

std::span<const KeywordRow> LineEditRows();

}  // namespace tulvo
