#include "macro/balancelines.h"

#include <string>

#include "clustering/balance.h"
#include "clustering/relaxedbalance.h"
#include "macro/interpreters.h"
#include "model/prompts.h"
#include "model/report.h"
#include "run/program.h"

namespace tulvo {

bool MacroBalance(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  const int repetitions = m.Integer();
  // Alpha and the penalty are 4-byte reals in the Options window: a replayed line runs with the same values.
  const double alpha = double(float(MacroReal(m.SignedToken())));
  const int nullCount = m.Integer();
  const int minSize = m.Integer();
  const int second = m.Integer();
  const double penalty = double(float(MacroReal(m.SignedToken())));
  const std::string variant = m.keyword.size() >= 9 ? m.keyword.substr(7, 2) : std::string();
  const bool relaxed = variant == "2M" || variant == "1M" || variant == "1P";
  // The checks of the Options window's RUN, and what no recorded line holds: more clusters than vertices,
  // missing classes, no repetitions for a relaxed run.
  std::string problem = BalancePartitionProblem(m.p.nets.CurrentNetwork, m.p.Partitions.CurrentPartition, true);
  if (problem.empty() && variant == "2M" && m.p.nets.CurrentNetwork->dimen2 == 0)
    problem = "Selected network is not a 2-Mode network!";
  if (problem.empty()) problem = relaxed ? RelaxedBalanceProblem(m.p, repetitions) : ClassicBalanceProblem(m.p);
  if (!problem.empty()) {
    ShowWarning(m.p.dialogs, problem + " " + m.line);
    return false;
  }
  if (variant == "2M") RunTwoModeBalance(m.p, repetitions, alpha, penalty, nullCount, minSize, second);
  else if (variant == "1M" || variant == "1P")
    RunPosNegNullBalance(m.p, repetitions, alpha, penalty, nullCount, minSize, second, variant == "1P");
  else RunClassicBalance(m.p, repetitions, alpha, minSize);
  return true;
}

}  // namespace tulvo
