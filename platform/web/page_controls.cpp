// What the page's own buttons need from the game: which screen it shows
// (the touch buttons are labelled by it), and the music and fullscreen
// switches, worked as their keys work them (shell/switches.h).
#include <emscripten.h>

#include "platform/web/web.h"
#include "shell/switches.h"

EM_JS(void, page_screen_shown, (int screen), { PellmoraPlatform.screenShown(screen); });

namespace {

GameScreen shown_screen = GameScreen::title;

}  // namespace

void web_screen_shown(GameScreen screen)
{
    shown_screen = screen;
    page_screen_shown(static_cast<int>(screen));
}

// The page calls these from its buttons, while the game waits between ticks.
extern "C" EMSCRIPTEN_KEEPALIVE void page_music_switch()
{
    music_switch(shown_screen);
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_fullscreen_switch()
{
    fullscreen_switch();
}
