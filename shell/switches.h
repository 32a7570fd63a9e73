// The music and fullscreen switches as their keys work them, for a platform
// whose own buttons work them without sending a key that a screen might take
// for something else (the web page's: keypad Enter ends the name entry, `m`
// is a letter there).
#pragma once

#include "shell/base/listener.h"

// The music key on `screen`: off, or on with that screen's tune.
void music_switch(GameScreen screen);
// The fullscreen key.
void fullscreen_switch();
