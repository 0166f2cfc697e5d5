// The Options window: the option switches that live only in its controls.
#pragma once

#include "toolkit/components.h"

namespace tulvo {

class OptionsWindow : public tk::Form {
 public:
  OptionsWindow() : tk::Form("Form9", "Options") {
    SaveUnicode.SetCaption("Save Files as Unicode UTF8 with BOM?");
    IgnoreMissing.SetCaption("Ignore Missing Values in Info/Vector?");
    CheckBox12.SetCaption("Save coordinates of vertices?");
    CheckBox12.SetChecked(true);
    CheckBox17.SetCaption("Save complete vertex description?");
    EqualVertexLabelsCheck.SetCaption("Check equality of vertex descriptions by reading?");
    EqualVertexLabelsCheck.SetChecked(true);
    EqualLineLabelsCheck.SetCaption("Check equality of line descriptions by reading?");
    EqualLineLabelsCheck.SetChecked(true);
    Edit15.SetText("10");
    Button4.SetCaption("Repeat Last Command");
  }
  tk::CheckBox& SaveUnicode = Make<tk::CheckBox>("SaveUnicode");
  tk::CheckBox& IgnoreMissing = Make<tk::CheckBox>("IgnoreMissing");
  tk::CheckBox& CheckBox12 = Make<tk::CheckBox>("CheckBox12");
  tk::CheckBox& CheckBox17 = Make<tk::CheckBox>("CheckBox17");
  tk::CheckBox& EqualVertexLabelsCheck = Make<tk::CheckBox>("EqualVertexLabelsCheck");
  tk::CheckBox& EqualLineLabelsCheck = Make<tk::CheckBox>("EqualLineLabelsCheck");
  tk::Edit& Edit15 = Make<tk::Edit>("Edit15");
  tk::Button& Button4 = Make<tk::Button>("Button4");  // its tag is the silence flag of report blocks
};

}  // namespace tulvo
