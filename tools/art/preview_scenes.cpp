// The screens that show the art together, drawn by the game's own code.
#include "tools/art/preview_scenes.h"

#include <cstdlib>

#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "world/world.h"

namespace {

// Every kind of cell once or more in a world of wall style 7, with the
// player among them; the filled holes stand as a world would show them
// after a few pushes.
constexpr uint16_t showcase_number = 7;
constexpr char showcase_world[] =
    "0)"  // 16 x 9 cells
    "@@@@@@@@@@@@@@@@"
    "@......@.......@"
    "@.BF.H.@.IY..E.@"
    "@..P...@...H...@"
    "@.O.L..@@@.@@..@"
    "@......H...F.X.@"
    "@.@@@..B...@@@.@"
    "@...X.....Y..I.@"
    "@@@@@@@@@@@@@@@@";

// The generator picks the exit style and the ending's wall style: a fixed
// seed keeps the scenes the same on every run.
constexpr unsigned scene_seed = 7;

}  // namespace

void compose_scene(PreviewScene scene, void (*press_space)())
{
    std::srand(scene_seed);
    switch (scene) {
    case PreviewScene::title: draw_title_screen(); break;
    case PreviewScene::world:
        game.world_table[showcase_number] = showcase_world;
        game.lives = 3;
        start_world(showcase_number);
        break;
    case PreviewScene::ending:
        press_space();
        start_world(35);
        run_ending();
        break;
    }
}
