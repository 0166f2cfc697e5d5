/*
 * The opening and closing steps shared by the transforms: the number read before any copy is made
 * is handed on to the title and the macro line.
 */
#include "transform/frame.h"

#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

int BeginTransform(Program& p, Network*& net, bool makeNew) {
  // Must come before the copy, after which `net` refers to the new network with its own number.
  const int a = net->oznaka_tabele;
  if (makeNew) CopyNetwork(p.nets, net, 0, true);
  return a;
}

void SetTransformTitle(Network& net, int a, const std::string& before, const std::string& after) {
  net.vsebina = IntToText(net.oznaka_tabele) + ". " + before + IntToText(a) + after + " (" + IntToText(net.dimen) +
                ")";
}

void LogTransform(Program& p, const Network& net, const std::string& keyword, int a, const std::string& operands) {
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " " + keyword + " " + IntToText(a) + operands + " (" +
                     IntToText(net.dimen) + ")");
}

void FinishTransform(Program& p, Network& net, int a, const std::string& before, const std::string& keyword,
                     const std::string& after) {
  // The same `after` goes into both texts, so it has to suit a title and a macro line.
  SetTransformTitle(net, a, before, after);
  LogTransform(p, net, keyword, a, after);
}

bool MakeNewAboveLimit(Program& p, const Network& net) {
  // A size equal to the limit still passes without a question.
  if (net.dimen <= p.state.LargeNetworkLimit) return true;
  return AskYesNo(p.dialogs, "Make new Network?");
}

}  // namespace tulvo
