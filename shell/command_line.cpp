// --help and --version: printed without opening a window or touching the
// media library, so they work on a machine with no display or sound.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "shell/flow.h"

constexpr const char* usage =
    "Usage: pellmora2 [--help | --version]\n"
    "\n"
    "A puzzle game: push boxes into holes and find the way out of 34 worlds.\n"
    "Started without an option, it opens its window; other arguments are\n"
    "ignored. The save file Pellmora2.sav is kept in the current folder.\n"
    "The keys of every screen are in the manual, man 6 pellmora2.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the name and version and end\n";

CommandLineAnswer read_command_line(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return CommandLineAnswer::help;
        if (std::strcmp(argv[i], "--version") == 0) return CommandLineAnswer::version;
    }
    return CommandLineAnswer::start_game;
}

int answer_command_line(CommandLineAnswer answer)
{
    if (answer == CommandLineAnswer::help) std::fputs(usage, stdout);
    else if (answer == CommandLineAnswer::version) std::printf("%s\n", game_title);
    // A full disk or a closed pipe is reported, not passed over as success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("pellmora2: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}
