// Every world as the game draws it, for the art preview: the game's own
// start_world composes each one into a screen of SDL's dummy video driver.
#pragma once

#include <vector>

#include "tools/art/canvas.h"

// One picture of the whole screen per world, worlds 1 to 34 in order, each
// as start_world leaves it (walls in the world's style, the HUD, the player
// faded in). Empty, with a message on stderr, if no screen can be opened.
std::vector<Canvas> world_screens();

// All the worlds at 1x in one sheet, each labelled with its number and wall style.
Canvas worlds_sheet(const std::vector<Canvas>& screens, const ArtSheets& sheets);
