// The table of devices, filled in by the platform before the game starts.
#include "shell/base/platform.h"

Platform platform{};
