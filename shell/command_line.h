// The options of the command line, answered before anything of the game
// starts.
#pragma once

enum class CommandLineAnswer {
    start_game,          // no option of ours: the game starts as it always has
    help,                // --help: a short usage
    version,             // --version: the name and version
    watch,               // --watch FILE: the game plays a recorded game
    watch_without_file,  // --watch as the last argument
};

struct CommandLine {
    CommandLineAnswer answer = CommandLineAnswer::start_game;
    const char* watch_file = nullptr;  // the FILE of --watch
};

// Looks through the arguments after the program's name; the first --help,
// --version or --watch decides. Every other argument is ignored.
CommandLine read_command_line(int argc, const char* const* argv);

// Prints the usage or the version on standard output, or the missing file's
// complaint on standard error. Returns the exit code: 0; 1 (with a message on
// standard error) when the text could not be written; 2 for --watch without
// its file.
int answer_command_line(CommandLineAnswer answer);
