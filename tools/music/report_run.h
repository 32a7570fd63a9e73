// The renderer's --report mode: reads the songs, measures every tune through
// the game's mixer in a few processes at once, prints the report.
#pragma once

#include <string>
#include <vector>

// `paths` are song sources named after their slot ("NN_role.song"); `ready`
// names slots ("01,02") to hold to the rules as if no longer pending, and
// `pending` slots to hold aside as if still waiting for their composition
// (a tune being reworked). Returns the exit status: 0 when no rule that
// counts is broken.
int run_report(const std::vector<std::string>& paths, const std::string& ready, const std::string& pending);
