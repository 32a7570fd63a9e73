// --help, --version and a --watch without its file: answered without opening
// a window or touching the media library, so they work on a machine with no
// display or sound.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "shell/flow.h"

constexpr const char* usage =
    "Usage: pellmora2 [--help | --version | --watch FILE]\n"
    "\n"
    "A puzzle game: push boxes into holes and find the way out of 34 worlds.\n"
    "Started without an option, it opens its window; other arguments are\n"
    "ignored. Pellmora2.sav and the folder Pellmora2.records, which keeps the\n"
    "record of each finished game, are in the current folder. The keys are\n"
    "in the manual, man 6 pellmora2.\n"
    "\n"
    "  --help        show this text and end\n"
    "  --version     show the name and version and end\n"
    "  --watch FILE  play the game recorded in FILE (Escape ends, space\n"
    "                pauses, f switches normal, double and fourfold speed)\n";

CommandLine read_command_line(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return {CommandLineAnswer::help};
        if (std::strcmp(argv[i], "--version") == 0) return {CommandLineAnswer::version};
        if (std::strcmp(argv[i], "--watch") == 0) {
            if (i + 1 == argc) return {CommandLineAnswer::watch_without_file};
            return {CommandLineAnswer::watch, argv[i + 1]};
        }
    }
    return {};
}

int answer_command_line(CommandLineAnswer answer)
{
    if (answer == CommandLineAnswer::watch_without_file) {
        std::fputs("pellmora2: --watch needs the file of a game record\n", stderr);
        return 2;
    }
    if (answer == CommandLineAnswer::help) std::fputs(usage, stdout);
    else if (answer == CommandLineAnswer::version) std::printf("%s\n", game_title);
    // A full disk or a closed pipe is reported, not passed over as success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("pellmora2: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}
