// The questions that commands put to the user: a warning, a Yes/No question, and typed prompts that show
// the current value, ask again until the text is valid, and return false when the user cancels so that
// the caller can abandon the command.
#pragma once

#include <string>

#include "toolkit/dialogs.h"

namespace tulvo {

// Warning box with one OK button.
void ShowWarning(tk::Dialogs& d, const std::string& message);
// Yes/No box; true on Yes, false on No or when the box is closed.
bool AskYesNo(tk::Dialogs& d, const std::string& message);

// Integer prompts: the value is proposed in plain decimal form; true when a valid integer was confirmed
// (value set), false on cancel (value unchanged).
bool InputInteger(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value);
bool InputInteger2(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value);
bool InputInteger3(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value);

// One or two integers in one text, normalised also after a cancel: first gets the larger magnitude,
// negative when either was negative; second is its magnitude, 1 instead of 0.
bool InputTwoIntegers(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& first,
                      int& second);

// Real prompts, proposing 4 decimals (Single) or 6 (Double).
bool InputSingle(tk::Dialogs& d, const std::string& caption, const std::string& prompt, float& value);
bool InputReal(tk::Dialogs& d, const std::string& caption, const std::string& prompt, double& value);

// Prompts that also reject values outside min..max (both included).
bool InputIntegerInRange(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value,
                         int min, int max);
// Prompt "Number between <min> and <max>", bounds and proposal with 5 decimals.
bool InputRealInRange(tk::Dialogs& d, const std::string& caption, double min, double max, double& value);

// A first threshold and a positive step (first := 0, step := 1 before asking).
bool InputThresholds(tk::Dialogs& d, double& first, double& step);
// A first class number of at least min, then a last one between first and max.
bool InputClusterRange(tk::Dialogs& d, const std::string& caption, int& first, int& last, int min, int max);
// A text in which every blank becomes "," (also after a cancel); true when confirmed.
bool InputCommaList(tk::Dialogs& d, const std::string& caption, const std::string& prompt, std::string& text);
// The new name of the object with this title (rename commands); the unchanged name on cancel. A name
// with a line break or a double quote is refused and asked again.
std::string InputObjectName(tk::Dialogs& d, const std::string& title);

}  // namespace tulvo
