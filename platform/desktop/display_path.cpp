// Choosing the media library's display path from the environment.
#include "platform/desktop/display_path.h"

#include <cstdlib>

void choose_display_path()
{
    for (const DisplaySetting& setting : software_display_path) {
        const char* current = std::getenv(setting.variable);
        if (current == nullptr || *current == '\0') setenv(setting.variable, setting.value, 1);
    }
}
