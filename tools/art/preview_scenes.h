// The screens that show the art together (the title, a world with every kind
// of cell, the ending), drawn by the game's own code for the art preview, so
// that the preview shows what the game shows.
#pragma once

#include <array>

enum class PreviewScene { title, world, ending };

inline constexpr std::array<PreviewScene, 3> preview_scenes{PreviewScene::title, PreviewScene::world,
                                                            PreviewScene::ending};

// Draws `scene` on the game's screen with the game's own functions. The
// caller has opened the screen, reset the game state with the world table
// built and the music off, and made the waits return at once.
// `press_space` puts a Space key-down into the event queue: the ending runs
// until the mascot has appeared and the first tick reads that key.
void compose_scene(PreviewScene scene, void (*press_space)());
