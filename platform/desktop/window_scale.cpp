// Choosing the window's scale factor from the desktop size.
#include "platform/desktop/window_scale.h"

#include <algorithm>
#include <cstdlib>

// The window may take up to this share of the desktop in each direction,
// leaving room for panels and the title bar.
constexpr int usable_percent = 85;
constexpr int largest_factor = 9;

static bool sensible_factor(const char* text)
{
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    return *end == '\0' && factor >= 1.0 && factor <= largest_factor;
}

WindowScaleChoice window_scale_for(int desktop_width, int desktop_height, const char* current)
{
    WindowScaleChoice choice;
    if (sensible_factor(current)) return choice;
    int factor = 1;
    if (desktop_width > 0 && desktop_height > 0) {
        const int by_width = desktop_width * usable_percent / 100 / 320;
        const int by_height = desktop_height * usable_percent / 100 / 256;
        factor = std::clamp(std::min(by_width, by_height), 1, largest_factor);
    }
    choice.replace = true;
    choice.value[0] = static_cast<char>('0' + factor);
    return choice;
}
