/*
 * Answers the program's dialogs without a display, in two ways. The scripted dialogs first log
 * each box in shown, then take the next answer from the script and turn its kind into the result
 * the caller expects; the log's length also decides when the run starts to count as unattended.
 * The stream dialogs take no answers: they write one line for each box and refuse every question.
 * File dialogs are reached through the base class, which asks again while the chosen name holds a
 * forbidden character.
 */
#include "toolkit/headless/headless.h"

#include <cstdlib>

namespace tulvo::tk {

// Takes the front answer off the script, moving it out before the pop destroys it. An empty script
// gives nothing, which the callers turn into their defaults.
std::optional<Answer> ScriptedDialogs::Next() {
  if (script.empty()) return std::nullopt;
  Answer a = std::move(script.front());
  script.pop_front();
  return a;
}

void ScriptedDialogs::Warning(const std::string& m) {
  shown.push_back({"Warning", "", m, ""});
  // The answer is dropped whatever its kind, but it has to be taken, or the next question would
  // get it.
  Next();
}

void ScriptedDialogs::Information(const std::string& m) {
  shown.push_back({"Information", "", m, ""});
  Next();
}

bool ScriptedDialogs::YesNo(const std::string& m) {
  shown.push_back({"YesNo", "", m, ""});
  auto a = Next();
  // Ok and Yes count the same here and in OkCancel; an answer of another kind, such as Text or
  // Retry, counts as a refusal.
  return a && (a->kind == Answer::Yes || a->kind == Answer::Ok);
}

bool ScriptedDialogs::OkCancel(const std::string& m) {
  shown.push_back({"OkCancel", "", m, ""});
  auto a = Next();
  return a && (a->kind == Answer::Ok || a->kind == Answer::Yes);
}

BoxAnswer ScriptedDialogs::OkCancelRetryAll(const std::string& m, int, int) {
  shown.push_back({"OkCancelRetryAll", "", m, ""});
  auto a = Next();
  if (!a) return BoxAnswer::Cancel;
  switch (a->kind) {
    case Answer::Ok: case Answer::Yes: return BoxAnswer::Ok;
    case Answer::Retry: return BoxAnswer::Retry;
    case Answer::All: return BoxAnswer::All;
    // No and Text end here as well.
    default: return BoxAnswer::Cancel;
  }
}

std::optional<std::string> ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                                     const std::string& text) {
  shown.push_back({"InputBox", caption, prompt, text});
  auto a = Next();
  // Yes, Retry and All accept the proposed text as Ok does. An empty typed text is still an
  // answer, unlike the nothing returned here.
  if (!a || a->kind == Answer::Cancel || a->kind == Answer::No) return std::nullopt;
  if (a->kind == Answer::Text) return a->text;
  return text;  // OK on the proposed text
}

// A refused name costs extra answers, because the base class then shows a warning that takes one
// too: a name with a double quote followed by a good name needs three answers, the bad name, one
// for the warning and the good name.
bool ScriptedDialogs::FileDialog(const char* kind, FileDialogSpec& spec) {
  // Logged before spec is changed below, so the entry shows what was proposed, as in
  // "/data|plan.net". When the dialog is shown again, the proposed name is the refused one.
  shown.push_back({kind, spec.title, spec.filter, spec.initialDir + "|" + spec.fileName});
  auto a = Next();
  // Only a Text answer chooses a file; Ok does not accept the proposed name. On false, spec stays
  // as it was.
  if (!a || a->kind != Answer::Text) return false;
  std::string name = a->text;
  // The dialog adds its default extension to a name typed without one.
  size_t slash = name.find_last_of('/');
  // A full stop counts only after the last slash: with the default extension "net", "/a.b/plan"
  // becomes "/a.b/plan.net", while "plan.txt" stays.
  size_t dot = name.find_last_of('.');
  if (!spec.defaultExt.empty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
    name += "." + spec.defaultExt;
  // A relative name is placed under the initial directory: "plan.net" with "/data" gives
  // "/data/plan.net".
  if (!name.empty() && name[0] != '/' && !spec.initialDir.empty()) name = spec.initialDir + "/" + name;
  spec.fileName = name;
  spec.filterIndex = a->filterIndex;
  return true;
}

bool ScriptedDialogs::DoOpenFile(FileDialogSpec& spec) { return FileDialog("OpenFile", spec); }
bool ScriptedDialogs::DoSaveFile(FileDialogSpec& spec) { return FileDialog("SaveFile", spec); }

std::optional<std::string> ScriptedDialogs::PickDirectory(const std::string& caption, const std::string& initial) {
  shown.push_back({"PickDirectory", caption, "", initial});
  auto a = Next();
  if (!a || a->kind != Answer::Text) return std::nullopt;
  return a->text;
}

std::optional<int> ScriptedDialogs::PickColor(int initial) {
  shown.push_back({"PickColor", "", "", std::to_string(initial)});
  auto a = Next();
  if (!a || a->kind != Answer::Text) return std::nullopt;
  // The colour is scripted as decimal text: "255" gives 255, full red, as red is in the low byte.
  return std::atoi(a->text.c_str());
}

std::optional<FontSpec> ScriptedDialogs::PickFont(const FontSpec& initial) {
  shown.push_back({"PickFont", "", "", initial.name});
  auto a = Next();
  if (!a || a->kind != Answer::Text) return std::nullopt;
  // Only the name comes from the script; the rest of the font stays as proposed.
  FontSpec f = initial;
  f.name = a->text;
  return f;
}

namespace {

// Texts of boxes can carry data (file names, labels): control characters become blanks on the terminal,
// a line break between two lines of a message one blank.
std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed the bytes of UTF-8 characters beyond ASCII would be
    // negative, pass the test for below 32 and become blanks.
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Of a "\r\n" pair only the '\n' goes on to become a blank, so "a\r\nb" gives "a b"; a lone
    // '\r' becomes a blank itself.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(c < 32 || c == 127 ? ' ' : char(c));
  }
  return out;
}

}  // namespace

void StderrDialogs::Warning(const std::string& m) { out_ << "Warning: " << Printable(m) << "\n"; }
void StderrDialogs::Information(const std::string& m) { out_ << "Information: " << Printable(m) << "\n"; }
bool StderrDialogs::YesNo(const std::string& m) {
  out_ << "Question: " << Printable(m) << " -> No\n";
  return false;
}
bool StderrDialogs::OkCancel(const std::string& m) {
  out_ << "Question: " << Printable(m) << " -> Cancel\n";
  return false;
}
BoxAnswer StderrDialogs::OkCancelRetryAll(const std::string& m, int, int) {
  out_ << "Question: " << Printable(m) << " -> Cancel\n";
  return BoxAnswer::Cancel;
}
std::optional<std::string> StderrDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                                   const std::string&) {
  out_ << "Input: " << Printable(caption) << ": " << Printable(prompt) << " -> Cancel\n";
  return std::nullopt;
}
// Returning false ends the base class's loop at once, and spec is left unchanged.
bool StderrDialogs::DoOpenFile(FileDialogSpec& spec) {
  out_ << "Open file: " << Printable(spec.title) << " -> Cancel\n";
  return false;
}
bool StderrDialogs::DoSaveFile(FileDialogSpec& spec) {
  out_ << "Save file: " << Printable(spec.title) << " -> Cancel\n";
  return false;
}
std::optional<std::string> StderrDialogs::PickDirectory(const std::string& caption, const std::string&) {
  out_ << "Directory: " << Printable(caption) << " -> Cancel\n";
  return std::nullopt;
}
std::optional<int> StderrDialogs::PickColor(int) {
  out_ << "Colour -> Cancel\n";
  return std::nullopt;
}
std::optional<FontSpec> StderrDialogs::PickFont(const FontSpec&) {
  out_ << "Font -> Cancel\n";
  return std::nullopt;
}

}  // namespace tulvo::tk
