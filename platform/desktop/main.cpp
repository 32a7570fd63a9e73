// Program entry on the desktop. --help and --version answer and end;
// --watch FILE plays a recorded game; any other argument is ignored and the
// game starts on the desktop's devices, keeping each finished game's record.
#include "platform/desktop/desktop.h"
#include "platform/desktop/record_files.h"
#include "shell/base/listener.h"
#include "shell/command_line.h"
#include "shell/flow.h"
#include "shell/watch.h"

int main(int argc, char** argv)
{
    const CommandLine line = read_command_line(argc, argv);
    if (line.answer == CommandLineAnswer::watch) {
        static GameRecord watched;
        const char* who = nullptr;
        // A file that is no game ends here, before any window opens.
        if (const int code = read_record_file(line.watch_file, watched, who); code != 0) return code;
        platform = desktop_platform;
        start_watching(watched, who, steady_microseconds);
        return run_program();
    }
    if (line.answer != CommandLineAnswer::start_game) return answer_command_line(line.answer);
    platform = desktop_platform;
    listener.game_ended = keep_game_record;
    return run_program();
}
