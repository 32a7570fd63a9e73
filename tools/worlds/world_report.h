// The markdown table of all worlds for the docs: size, counts, the shortest
// solution or the proven bound, and the idea of each puzzle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/worlds/world_file.h"
#include "tools/worlds/world_replay.h"
#include "tools/worlds/world_solver.h"

struct WorldSummary {
    WorldFile world;
    SolveResult solved;                  // the solver's result within its budget
    std::optional<ReplayResult> stored;  // the stored solution's replay, if there is a clean one
};

// The whole file docs/worlds.md, naming the command of the worlds_report
// build target as the way to regenerate it.
std::string worlds_report(const std::vector<WorldSummary>& summaries);
