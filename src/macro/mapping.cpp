#include "macro/mapping.h"

#include <cstdint>
#include <string>

#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

int NextObjectNumber(const Program& p, MacroKind kind) {
  switch (kind) {
    case MacroKind::Network: return p.nets.NextNetworkNumber;
    case MacroKind::Partition: return p.Partitions.NextPartitionNumber;
    case MacroKind::Permutation: return p.Partitions.NextPermutationNumber;
    case MacroKind::Cluster: return p.Clusters.NextClusterNumber;
    case MacroKind::Hierarchy: return p.Hierarchies.NextHierarchyNumber;
    case MacroKind::Vector: return p.Vectors.NextVectorNumber;
  }
  return 1;
}

// Walks the list from its head, making each object current in turn, until one has the number; the
// current object is left empty when none has it.
template <typename T>
bool SelectByNumber(T* head, T*& current, int number) {
  for (current = head; current != nullptr; current = current->nasl)
    if (current->oznaka_tabele == number) return true;
  return false;
}

bool SelectObject(Program& p, MacroKind kind, int number) {
  switch (kind) {
    case MacroKind::Network: return SelectByNumber(p.nets.NetworkList, p.nets.CurrentNetwork, number);
    case MacroKind::Partition:
      return SelectByNumber(p.Partitions.PartitionList, p.Partitions.CurrentPartition, number);
    case MacroKind::Permutation:
      return SelectByNumber(p.Partitions.PermutationList, p.Partitions.CurrentPermutation, number);
    case MacroKind::Cluster: return SelectByNumber(p.Clusters.ClusterList, p.Clusters.CurrentCluster, number);
    case MacroKind::Hierarchy:
      return SelectByNumber(p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy, number);
    case MacroKind::Vector: return SelectByNumber(p.Vectors.VectorList, p.Vectors.CurrentVector, number);
  }
  return false;
}

// Lists the candidates of the selector in the report and asks which of them stands for the parameter;
// 0 when there is none or the user cancels.
int AskForParameter(Program& p, tk::ComboBox* selector, int start) {
  const std::string rule(21, '-');
  ReportLine(p, rule);
  ReportLine(p, "Possible parameters:");
  ReportLine(p, rule);
  std::vector<std::string> listed;
  if (selector != nullptr) {
    std::string last = "x";
    for (int i = 0; i < start && i < selector->Count(); ++i) {
      selector->SetItemIndex(i);
      std::string text = selector->Text();
      if (text == last) break;
      ReportLine(p, " " + text);
      listed.push_back(text);
      last = text;
    }
  }
  if (listed.empty()) {
    ReportLine(p, "Error: No required parameters found in memory.");
    ReportLine(p, "Parameters must be loaded to memory before starting macro file.");
    return 0;
  }
  ReportLine(p, "");
  for (;;) {
    int answer = 0;
    if (!InputInteger(p.dialogs, " Additional Parameter in Macro file found ", "Input object number ", answer))
      return 0;
    // A selector entry begins with its object's number and a full stop: the answer must be one of the
    // listed numbers, not merely the first digits of one.
    const std::string head = IntToText(answer) + ".";
    for (const std::string& entry : listed)
      if (entry.compare(0, head.size(), head) == 0) return answer;
  }
}

}  // namespace

std::optional<MacroKind> MacroKindOfLetter(char letter) {
  switch (letter) {
    case 'N': return MacroKind::Network;
    case 'C': return MacroKind::Partition;
    case 'P': return MacroKind::Permutation;
    case 'S': return MacroKind::Cluster;
    case 'H': return MacroKind::Hierarchy;
    case 'V': return MacroKind::Vector;
    default: return std::nullopt;
  }
}

void ResetMacroTables(Program& p) {
  p.Macro.BaseNumbers.fill(0);
  p.Macro.ParameterList.clear();
}

int CurrentObjectNumber(const Program& p, MacroKind kind) {
  switch (kind) {
    case MacroKind::Network: return p.nets.CurrentNetwork ? p.nets.CurrentNetwork->oznaka_tabele : 0;
    case MacroKind::Partition:
      return p.Partitions.CurrentPartition ? p.Partitions.CurrentPartition->oznaka_tabele : 0;
    case MacroKind::Permutation:
      return p.Partitions.CurrentPermutation ? p.Partitions.CurrentPermutation->oznaka_tabele : 0;
    case MacroKind::Cluster: return p.Clusters.CurrentCluster ? p.Clusters.CurrentCluster->oznaka_tabele : 0;
    case MacroKind::Hierarchy:
      return p.Hierarchies.CurrentHierarchy ? p.Hierarchies.CurrentHierarchy->oznaka_tabele : 0;
    case MacroKind::Vector: return p.Vectors.CurrentVector ? p.Vectors.CurrentVector->oznaka_tabele : 0;
  }
  return 0;
}

int MapMacroObjectNumber(Program& p, tk::ComboBox* selector, char kindLetter, int written, int start) {
  std::optional<MacroKind> kind = MacroKindOfLetter(kindLetter);
  if (!kind) return 0;
  const int base = p.Macro.BaseNumbers[size_t(*kind)];
  long long result = 0;
  if (written > base) {
    if (written < kCountBackNumber)
      result = (long long)written - base + start;
    else
      result = (long long)NextObjectNumber(p, *kind) - written + (kCountBackNumber - 1);
  } else {
    bool bound = false;
    std::vector<MacroParameter>& list = p.Macro.ParameterList;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      // Entries holding 0 (a cancelled question, a header line without a current object) are skipped.
      if (it->kind == kindLetter && it->written == written && it->object != 0) {
        result = it->object;
        bound = true;
        break;
      }
    }
    if (!bound) {
      result = AskForParameter(p, selector, start);
      if (result == 0) p.dialogs.Information("Error Executing Macro File!");
      // Kept also when 0, so that the next use of the number asks again.
      AddMacroParameter(list, kindLetter, written, int(result));
    }
  }
  // A number that reaches back beyond the oldest object (or past the largest number) names nothing.
  if (result <= 0 || result > INT32_MAX) return 0;
  if (!SelectObject(p, *kind, int(result))) return 0;
  return int(result);
}

void BindMacroParameter(Program& p, char kindLetter, int k) {
  std::optional<MacroKind> kind = MacroKindOfLetter(kindLetter);
  if (!kind) return;
  AddMacroParameter(p.Macro.ParameterList, kindLetter, k, CurrentObjectNumber(p, *kind));
}

void AddMacroParameter(std::vector<MacroParameter>& list, char kind, int written, int object) {
  list.push_back({kind, written, object});
}

}  // namespace tulvo
