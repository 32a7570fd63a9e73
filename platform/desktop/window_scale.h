// The whole-number factor by which the window shows the 320 x 256 screen.
#pragma once

// The settings of the media library that scale its window, and how.
constexpr const char* window_scale_variable = "SDL12COMPAT_WINDOW_SCALING";
constexpr const char* scale_method_variable = "SDL12COMPAT_SCALE_METHOD";

struct WindowScaleChoice {
    bool replace = false;  // set the variable to `value`
    char value[4] = {};    // the factor as text, "1" to "9"
};

// The largest factor whose window fits comfortably on a desktop of the given
// size, at least 1. A sensible value the player has already set is kept; an
// empty, unknown or nonsense one is replaced by the default.
WindowScaleChoice window_scale_for(int desktop_width, int desktop_height, const char* current);
