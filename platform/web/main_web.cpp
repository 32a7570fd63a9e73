// Program entry in the web page. There are no arguments to read; the game
// starts at once and the page thanks the player when it ends.
#include <emscripten.h>

#include "shell/flow.h"

EM_JS(void, web_program_ended, (int status), { PellmoraPlatform.ended(status); });

int main()
{
    const int status = run_program();
    // The game's waits return to the browser, which by now no longer listens
    // for main's return: the page is told directly.
    web_program_ended(status);
    return status;
}
