// Small fixture worlds for scenarios, and starting them like the game does.
#pragma once

#include <string>
#include <vector>

// Builds a world string from rows of equal length.
std::string world_string(const std::vector<std::string>& rows);

// Makes `world` world 1 of the table and starts it: music off, 3 lives,
// logs cleared afterwards. The string must outlive the scenario.
void start_fixture_world(const std::string& world);

// What the play loop does after the exit of the last world: world 35
// started (the counters booked, the world's tune faded), then the ending.
void start_ending();

// The current grid as rows of text.
std::vector<std::string> grid_rows();
