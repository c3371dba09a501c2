// Where the listing stands after a step or a stop: the program counter's line with the
// code that follows it in view. A line outside the view, or in its last lines, is brought
// to about a third from the top; a line that is comfortably in view stays where it is, so
// that stepping through a routine does not make the listing jump at every step.
#pragma once

// The first row to show for the PC's row a_nRow, given the first shown row a_nTop, the
// number of rows the view shows whole, a_nVisible, and the number of rows a_nCount.
int ContextTopRow(int a_nRow, int a_nTop, int a_nVisible, int a_nCount);
