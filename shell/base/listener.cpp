// The listener, empty until the flow, a platform or a test fills it in.
#include "shell/base/listener.h"

namespace {

void ignore_draw(const DrawCall&)
{
}

void ignore_tune(int)
{
}

void ignore_moment()
{
}

void ignore_game(const FinishedGame&)
{
}

void ignore_screen(GameScreen)
{
}

constexpr Listener nobody{ignore_draw, ignore_tune, ignore_moment, ignore_game, ignore_screen};

}  // namespace

Listener listener = nobody;

void reset_listener()
{
    listener = nobody;
}
