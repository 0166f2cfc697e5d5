// Stressed variants of the lines of every keyword: each operand of a line rewritten, one at a time, to a
// value that a logged line must carry over exactly (negative, more decimals than the line is written
// with, tiny, huge) and file names and texts to names with blanks, quotes, brackets, dashes and
// non-ASCII letters.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace tulvo::testing {

// An odd name put in place of a plain one: a blank, a dash, brackets, parentheses, a quote and
// non-ASCII letters.
inline const std::string kOddName = "\u00fc\u00df-[1] 'x' (2)";

// The input files of the runs (n.net, a.clu ...) also exist under this name ("n \u00fc\u00df-[1] 'x' (2).net").
inline std::string OddInputName(const std::string& plain) {
  const size_t dot = plain.rfind('.');
  return plain.substr(0, dot) + " " + kOddName + plain.substr(dot);
}

// What an operand of a written line is.
enum class OperandKind { Integer, Real, OutputFile, InputFile, Text, Name, Word };

struct Operand {
  size_t at = 0, size = 0;
  OperandKind kind = OperandKind::Integer;
};

// The keywords whose last operand, the rest of the line, is the new title of an object.
inline bool NamesAnObject(const std::string& keyword) {
  for (const char* k : {"NETNAME", "CLUNAME", "PERNAME", "VECNAME", "CLSNAME", "HIENAME"})
    if (keyword == k) return true;
  return false;
}

// The operands of a line after its three leading tokens; the size in parentheses at the end of many
// lines and bare program or file paths are left alone; words (TRUE, MAX, by ...) are operands too.
inline std::vector<Operand> OperandsOf(const std::string& line) {
  std::vector<Operand> out;
  size_t i = 0;
  std::string keyword;
  for (int t = 0; t < 3; ++t) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (t == 2) keyword = line.substr(start, i - start);
  }
  if (NamesAnObject(keyword)) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i < line.size()) out.push_back({i, line.size() - i, OperandKind::Name});
    return out;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) break;
      const std::string inside = line.substr(i + 1, end - i - 1);
      if (inside.rfind("@/", 0) == 0)
        out.push_back({i + 3, end - i - 3,
                       inside.rfind("@/o.", 0) == 0 ? OperandKind::OutputFile : OperandKind::InputFile});
      else if (inside.find_first_of("0123456789") == std::string::npos)
        out.push_back({i + 1, end - i - 1, OperandKind::Text});
      i = end + 1;
    } else if (c == '(' && line.find(')', i) != std::string::npos && line.find(')', i) + 1 == line.size()) {
      break;
    } else if (digit(c) || (c == '.' && i + 1 < line.size() && digit(line[i + 1])) ||
               (c == '-' && i + 1 < line.size() && (digit(line[i + 1]) || line[i + 1] == '.') &&
                (line[i - 1] == ' ' || line[i - 1] == '[' || line[i - 1] == ','))) {
      const size_t start = i++;
      while (i < line.size() && (digit(line[i]) || line[i] == '.')) ++i;
      const std::string number = line.substr(start, i - start);
      out.push_back({start, i - start,
                     number.find('.') == std::string::npos ? OperandKind::Integer : OperandKind::Real});
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '/') {
      const size_t start = i;
      bool letters = true;
      while (i < line.size() && line[i] != ' ' && line[i] != ',' && line[i] != ']')
        letters &= std::isalpha(static_cast<unsigned char>(line[i++])) != 0;
      if (letters) out.push_back({start, i - start, OperandKind::Word});
    } else {
      ++i;
    }
  }
  return out;
}

// The texts an operand of each kind is rewritten to.
inline std::vector<std::string> StressedValues(const Operand& o, const std::string& written) {
  switch (o.kind) {
    case OperandKind::Integer:
      return {"0", "-2", "99999999999", "2.7182818"};
    case OperandKind::Real: {
      // The value with more decimals than it is written with, with the other sign, tiny and huge.
      std::string more = written;
      if (more[0] == '-') more.erase(0, 1);
      more += "4321";
      return {more, "-" + more, "0.00001", "1e12", "-123456.78901234567", "1.5e-7"};
    }
    case OperandKind::OutputFile:
      // Also without its extension, which the command adds.
      return {OddInputName(written), written.substr(0, written.rfind('.')) + " " + kOddName};
    case OperandKind::InputFile:
      return {OddInputName(written)};
    case OperandKind::Text:
      return {"t-\u00fc [x] 'y' (z)"};
    case OperandKind::Name:
      return {"\u00dcn\u00ef - [a-b] 'c' \"d\" (x)", "trailing blanks  ", std::string(150, 'x') + "\u00e9\u00e9"};
    case OperandKind::Word: {
      // The word in the other case.
      std::string other = written;
      const bool upper = std::isupper(static_cast<unsigned char>(written[0])) != 0;
      for (char& c : other) c = char(upper ? std::tolower(static_cast<unsigned char>(c)) : std::toupper(static_cast<unsigned char>(c)));
      return {other};
    }
  }
  return {};
}

// Values a keyword does not admit as a stress (operand number from 0, or -1 for any operand): a huge
// count of repetitions, steps or time points, or a tiny step, asks for work that takes hours; a huge
// size asks for gigabytes; a selection by cluster is not logged at all. None of them is a value to
// carry over.
inline bool Admits(const std::string& keyword, int operand, const std::string& value) {
  const std::string huge = "99999999999";
  struct Refused {
    const char* keyword;
    int operand;
    std::string value;
  };
  static const Refused refused[] = {
      // Counts of work.
      {"TIMEALLXXXXXX", -1, huge}, {"BALANCE", -1, huge}, {"BALANCE1M", -1, huge}, {"BALANCE1P", -1, huge},
      {"BALANCE2M", -1, huge}, {"GREEDY", -1, huge}, {"TSP", -1, huge}, {"NETVEC", -1, huge},
      {"ROT3D", -1, huge}, {"ROT3D", -1, "0.00001"}, {"ROT3D", -1, "1.5e-7"},
      // Sizes of what is made.
      {"RNDNS", -1, huge}, {"RNDNF", -1, huge}, {"RNDNFS", -1, huge}, {"RNDNFF", -1, huge}, {"ERDREN", -1, huge},
      {"SMALLWORLD", -1, huge}, {"EXTRND", -1, huge}, {"EXTRNDS", -1, huge}, {"NCOPY", -1, huge},
      {"MPAR", -1, huge}, {"RANDOMC", -1, huge}, {"RANDOMC2M", -1, huge},
      // A positive selection chooses by the current cluster and logs no line.
      {"WTABCLUVEC", 1, huge}, {"WTABCLUVEC", 1, "2.7182818"},
  };
  for (const Refused& r : refused)
    if (keyword == r.keyword && (r.operand < 0 || r.operand == operand) && value == r.value) return false;
  return true;
}

// Every variant of the line with one operand stressed.
inline std::vector<std::string> StressedVariants(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  std::string keyword;
  for (int t = 0; t < 3; ++t) {
    at = line.find_first_not_of(' ', at);
    const size_t end = std::min(line.find(' ', at), line.size());
    keyword = line.substr(at, end - at);
    at = end;
  }
  int operand = 0;
  for (const Operand& o : OperandsOf(line)) {
    const std::string written = line.substr(o.at, o.size);
    for (const std::string& v : StressedValues(o, written))
      if (Admits(keyword, operand, v)) out.push_back(line.substr(0, o.at) + v + line.substr(o.at + o.size));
    ++operand;
  }
  return out;
}

}  // namespace tulvo::testing
