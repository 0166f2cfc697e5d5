// Orderings of the current network's vertices from the current permutation: seriation (vertices sorted
// again and again by the weighted average place of their neighbours) and clumping (each vertex inserted
// where it is most similar to its two new neighbours), for 1-mode networks and for the rows and columns
// of 2-mode networks. Each makes a new current permutation, titles it and appends its macro line; the
// caller has opened the report block.
#pragma once

namespace tulvo {

class Program;

// What a command of two modes or of clumping made: the permutation, nothing because a line joins two
// rows or two columns, or nothing for another reason already shown (a starting order that does not
// hold each vertex once, a No to "Still want to continue?").
enum class OrderingOutcome { Made, NotTwoMode, Refused };

// maxRepetitions 0 or below: no bound; the repetitions then end when the order no longer changes or
// when "Still want to continue?" is answered No (the order reached is the result). The current network
// needs at least one vertex and the current permutation its size.
void SeriateOneModeNetwork(Program& p, int maxRepetitions);
// False, with nothing made, when a line joins two rows or two columns.
bool SeriateTwoModeNetwork(Program& p, int maxRepetitions);
// Clumping asks "Still want to continue?" during a long run (its work grows with the square of the
// number of vertices); No ends it with nothing made.
OrderingOutcome ClumpOneModeNetwork(Program& p);
OrderingOutcome ClumpTwoModeNetwork(Program& p);

}  // namespace tulvo
