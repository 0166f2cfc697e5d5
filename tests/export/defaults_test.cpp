// The export-defaults window with its colour picker, and the Export menu's project-file items.
#include "drawing/epsdef.h"
#include "export_testing.h"
#include "model/readfor.h"

namespace tulvo {
namespace {

using testing::ExportRun;

TEST(ExportDefaults, PickingColoursForTheFields) {
  ExportRun t;
  TForm10& w = t.w();
  TForm13& picker = *w.Picker;
  // Follows the user's steps: the click on the field opens the picker for that field, so it has to
  // come before the choice of a name, and ListaBarvClick then passes the choice back.
  auto pick = [&](tk::Edit& field, const std::string& name) {
    field.OnClick();
    picker.ShowColourInPicker(name);
    picker.ListaBarvClick();
  };
  // "No" depends on the field: the interior colour turns it into White, while bck_col1 keeps the
  // word and only shows a white background.
  pick(w.ic, "No");
  EXPECT_EQ(w.ic.Text(), "White");
  pick(w.bck_col1, "No");
  EXPECT_EQ(w.bck_col1.Text(), "No");
  EXPECT_EQ(w.bck_col1.Color(), 16777215);
  pick(w.linc, "Red");
  EXPECT_EQ(w.linc.Text(), "Red");
  // Colours are integers with red in the lowest byte: red is 255, yellow 255 + 255 * 256 = 65535,
  // cyan 255 * 256 + 255 * 65536 = 16776960.
  EXPECT_EQ(w.linc.Color(), 255);
  EXPECT_EQ(w.linc.Font().color, 0);
  pick(w.bc, "White");
  EXPECT_EQ(w.bc.Font().color, 0);
  pick(w.bc, "Blue");
  // The text colour follows the background to stay readable: black (0) on red and white, white
  // (16777215) on blue.
  EXPECT_EQ(w.bc.Font().color, 16777215);
  // The label colour is a text colour, shown on the interior colour while the label radius is 0.
  pick(w.ic, "Yellow");
  pick(w.Edit6, "Cyan");
  w.lr.SetText("0");
  pick(w.lc, "Red");
  EXPECT_EQ(w.lc.Font().color, 255);
  EXPECT_EQ(w.lc.Color(), 65535);
  EXPECT_EQ(w.ic.Font().color, 255);
  // Changing the radius recolours the label fields at once, with no click: from the yellow of the
  // interior to the cyan picked for Edit6.
  w.lr.SetText("11");
  EXPECT_EQ(w.lc.Color(), 16776960);
  EXPECT_EQ(w.llc.Color(), 16776960);
  // A field holding an RGB form opens the picker with "No" selected.
  w.arcc.SetText("RGB(1,0,0)");
  w.arcc.OnClick();
  // "No" is the last entry of the list, hence Count() - 1.
  EXPECT_EQ(picker.ListaBarv.ItemIndex(), picker.ListaBarv.Count() - 1);
  EXPECT_EQ(picker.Tag, 5);
  EXPECT_TRUE(picker.Visible());
}

TEST(ExportDefaults, NumberFieldsShowWholeNumbersWithoutDecimals) {
  ExportRun t;
  t.dialogs.Expect(tk::Answer::Typed("2.5"));
  t.w().bw.OnClick();
  EXPECT_EQ(t.w().bw.Text(), "2.50");
  // The input is close enough to 3 to count as whole, so it shows as "3" and not as "3.00"; 2.5
  // above gets two decimals.
  t.dialogs.Expect(tk::Answer::Typed("3.000001"));
  t.w().linw.OnClick();
  EXPECT_EQ(t.w().linw.Text(), "3");
  // No answer is queued for this prompt, which counts as a cancel and leaves the text and font as
  // they were.
  t.w().ars.OnClick();  // cancelled
  EXPECT_EQ(t.w().ars.Text(), "1");
  EXPECT_FALSE(t.w().ars.Font().bold);
}

TEST(ExportDefaults, SettingsKeysAreRead) {
  ExportRun t;
  const std::string ini = t.dir / "tulvo.ini";
  testing::WriteFile(ini,
                     "Form10.OverwriteShapes\r\nForm10.RGBColors\r\nForm10.ic Red\r\nForm10.bc nonsense\r\n"
                     "VRMLBackGroundColor Yellow\r\nForm10.lfos 12\r\nForm10.shape.ItemIndex 2\r\nSizeofVertices 3\r\n"
                     "Form10.Left 77\r\nOther.key 5\r\n");
  // The settings are read in FormCreate, so it is called again once the file exists.
  t.w().FormCreate();
  // A key without a value is enough to set a check box, and not always to checked: OverwriteShapes
  // ends up off, RGBColors on.
  EXPECT_FALSE(t.w().OverwriteShapes.Checked());
  EXPECT_TRUE(t.w().RGBColors.Checked());
  EXPECT_EQ(t.w().ic.Text(), "Red");
  EXPECT_EQ(t.w().ic.Color(), 255);
  EXPECT_EQ(t.w().bc.Text(), "nonsense");
  EXPECT_EQ(t.w().bc.Color(), 0);  // the key's default colour
  // Some keys carry no Form10 prefix and still fill fields of this window: VRMLBackGroundColor
  // goes to Edit6 and SizeofVertices to Edit11.
  EXPECT_EQ(t.w().Edit6.Text(), "Yellow");
  EXPECT_EQ(t.w().lfos.Text(), "12");
  EXPECT_EQ(t.w().Shape.ItemIndex(), 2);
  EXPECT_EQ(t.w().Edit11.Text(), "3");
  EXPECT_EQ(t.w().Left(), 77);
  EXPECT_EQ(t.w().WindowColor, 9146230);
}

TEST(ExportDefaults, OptionsItemShowsTheWindow) {
  ExportRun t;
  // The Export menu: 2D > EPS/PS first, then Options and Append to Tulvo Project File.
  EXPECT_EQ(t.f().N2D2.Items().front()->Name(), "EPSPS1");
  EXPECT_EQ(t.f().N2D2.Items().front()->Caption(), "EPS/PS");
  EXPECT_EQ(t.f().Menu().Find("Append1")->ShortCut, "F3");
  EXPECT_EQ(t.f().Menu().Find("AppendToProjectFile1")->Caption(), "Append to Tulvo Project File");
  // Checked before the click, so that the visible window below is proved to come from the menu
  // item.
  EXPECT_FALSE(t.w().Visible());
  t.f().Menu().Find("Options3")->Click();
  EXPECT_TRUE(t.w().Visible());
  EXPECT_EQ(t.w().Caption(), "EPS, SVG, X3D, and VRML Defaults");
}

TEST(AppendToProjectFile, SelectThenAppendCreatesAndExtends) {
  ExportRun t;
  t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.9}});
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false);
  t.f().Menu().Find("Append1")->Click();
  EXPECT_EQ(t.Boxes().back(), "Warning: Select Tulvo project file first!");
  t.dialogs.Expect(tk::Answer::File(t.dir / "proj", 1));
  t.f().Menu().Find("Selectfile1")->Click();
  // The typed name "proj" gains the extension .tuv, and the full path is kept as the hint of the
  // menu item.
  EXPECT_EQ(t.f().Menu().Find("AppendToProjectFile1")->Hint(), t.dir / "proj.tuv");
  // Appending must write plain text even with this option on, and must leave the option checked
  // afterwards.
  t.p.Form9->SaveUnicode.SetChecked(true);
  t.f().Menu().Find("Append1")->Click();
  EXPECT_EQ(t.Boxes().back(), "Information: " + (t.dir / "proj.tuv") + " generated.");
  // The same item creates the file on the first click and extends it on the second; only the
  // message tells them apart.
  t.f().Menu().Find("Append1")->Click();
  EXPECT_EQ(t.Boxes().back(), "Information: Network appended to " + (t.dir / "proj.tuv") + ".");
  EXPECT_TRUE(t.p.Form9->SaveUnicode.Checked());
  const std::string text = testing::ReadFile(t.dir / "proj.tuv");
  EXPECT_EQ(text.rfind("*Network", 0), 0u);
  // The search starts at 5, past the start of the heading at 0, so a match is the second network.
  EXPECT_NE(text.find("*Network", 5), std::string::npos);
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);  // plain text, no byte-order mark
  EXPECT_NE(text.find("*Arcs"), std::string::npos);
}

}  // namespace
}  // namespace tulvo
