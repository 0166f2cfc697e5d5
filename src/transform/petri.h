// Operations > Petri: the current network read as a Petri net whose places are the vertices 1..p (p the
// size of the current partition, which holds the initial marking) and whose transitions are the rest.
#pragma once

namespace tulvo {

class Program;

// PETRI: fires randomly chosen enabled transitions until none is enabled (or the user stops the run at
// one of the questions every 200 firings), tracing each firing in the report; the final marking becomes
// a new current partition. False, with a warning and nothing made, when a line joins two places or two
// transitions.
bool RunPetriNetRandom(Program& p);
// PETRIH: the tree of all firing sequences up to the depth (0: no limit) as a new current hierarchy.
// The run asks "Exit execution?" each time the tree first reaches a further 200 levels without a limit,
// and at every million nodes (a run that no one attends stops there), so that a net that fires for ever
// does not run for ever; the tree made so far is kept.
bool RunPetriNetComplete(Program& p, int depth);

}  // namespace tulvo
