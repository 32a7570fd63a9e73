// The two courtesy options of the command line, answered before anything
// of the game starts.
#pragma once

enum class CommandLineAnswer {
    start_game,  // no option of ours: the game starts as it always has
    help,        // --help: a short usage
    version,     // --version: the name and version
};

// Looks through the arguments after the program's name; the first --help or
// --version decides. Every other argument is ignored.
CommandLineAnswer read_command_line(int argc, const char* const* argv);

// Prints the usage or the version on standard output. Returns the exit code:
// 0, or 1 (with a message on standard error) when the text could not be written.
int answer_command_line(CommandLineAnswer answer);
