// How the media library presents the screen: through its software renderer
// unless the player chooses otherwise.
#pragma once

#include <array>

struct DisplaySetting {
    const char* variable;  // an environment setting of the media library
    const char* value;     // what the game sets when the player has not
};

// The three settings that together keep the library off OpenGL: without a
// GL context it needs about a tenth of the memory, shows its first frame
// sooner and spends less of a core on each push to the window.
constexpr std::array<DisplaySetting, 3> software_display_path{{
    {"SDL12COMPAT_OPENGL_SCALING", "0"},
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
}};

// Sets each of the settings above that the environment leaves unset or
// empty; a value the player has set is kept, each one on its own. Must run
// before the library creates its window.
void choose_display_path();
