#pragma once

#include "solution.hpp"

// The results dialogue of the interactive engine: result plots and the menu in which the user
// accepts the solution, types an ALPHA, changes a criterion, asks for a new search or replots.

namespace vard::detail {

enum class MenuOutcome {
    accepted,    // the solution stands
    new_alpha,   // ALPHA holds the typed value; solve again
    new_search,  // search again around the current ALPHA, then solve
};

// Asks PLORES, draws the result plots unless it says no, and runs the menu until the user
// chooses an outcome.
MenuOutcome results_dialogue(SolveContext& context);

}  // namespace vard::detail
