// Mock-ups of the screens that show the art (title, a world, the ending),
// put together as the game puts them together, for the art preview.
#pragma once

#include "tools/art/canvas.h"

// The three screens side by side at 2x.
Canvas scenes_sheet(const ArtSheets& sheets);
