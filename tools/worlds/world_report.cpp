// Writing the worlds table.
#include "tools/worlds/world_report.h"

static int count_of(const WorldFile& world, char c)
{
    int n = 0;
    for (const std::string& row : world.rows)
        for (char cell : row) n += cell == c;
    return n;
}

// A table cell must not hold a bar of its own.
static std::string cell_text(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string worlds_report(const std::vector<WorldSummary>& summaries)
{
    std::string out;
    out += "# Worlds\n\n";
    out += "This file is generated from the world files in `assets/worlds/` and the stored solutions in\n";
    out += "`tests/world_solutions/`; do not edit it by hand. Regenerate it with\n\n";
    out += "    cmake --build <build directory> --target worlds_report\n\n";
    out += "which runs, from the top of the repository,\n\n";
    out += "    " PELLMORA_REPORT_COMMAND "\n\n";
    out += "Pushes and moves are those of the shortest way out, fewest pushes first, then fewest moves, as the\n";
    out += "solver proved it. Where the solver's budget ran out, the table gives the stored hand solution as an\n";
    out += "upper bound (\"≤\") and the lower bound on pushes that the solver proved (\"≥\").\n\n";
    out += "| World | Title | Size | B | F | I | Y | H | X | Pushes | Moves | Idea |\n";
    out += "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const WorldSummary& s : summaries) {
        const WorldFile& w = s.world;
        std::string pushes, moves;
        if (s.solved.outcome == SolveOutcome::solved) {
            pushes = std::to_string(s.solved.pushes);
            moves = std::to_string(s.solved.moves);
        } else if (s.solved.outcome == SolveOutcome::unsolvable) {
            pushes = "no way out";
            moves = "-";
        } else {
            pushes = "≥ " + std::to_string(s.solved.pushes_bound);
            moves = "?";
            if (s.stored) {
                pushes = "≤ " + std::to_string(s.stored->pushes) + ", " + pushes;
                moves = "≤ " + std::to_string(s.stored->moves);
            }
        }
        out += "| " + std::to_string(w.number) + " | " + cell_text(w.title) + " | " + std::to_string(w.width) + " x " +
               std::to_string(w.height);
        for (char c : std::string("BFIYHX")) out += " | " + std::to_string(count_of(w, c));
        out += " | " + pushes + " | " + moves + " | " + cell_text(w.idea) + " |\n";
    }
    return out;
}
