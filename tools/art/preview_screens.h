// Screens as the game draws them, for the art preview: every world as the
// game's own start_world composes it, and the scenes that show the art
// together, each on the screen in memory.
#pragma once

#include <vector>

#include "tools/art/canvas.h"

// One picture of the whole screen per world, worlds 1 to 34 in order, each
// as start_world leaves it (walls in the world's style, the HUD, the player
// faded in).
std::vector<Canvas> world_screens();

// All the worlds at 1x in one sheet, each labelled with its number and wall style.
Canvas worlds_sheet(const std::vector<Canvas>& screens, const ArtSheets& sheets);

// The screens of preview_scenes, in their order.
std::vector<Canvas> scene_screens();

// The scenes side by side at 2x.
Canvas scenes_sheet(const std::vector<Canvas>& screens);
