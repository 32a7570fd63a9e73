// Program entry on the desktop. --help and --version answer and end; any
// other argument is ignored and the game starts on the desktop's devices.
#include "platform/desktop/desktop.h"
#include "shell/command_line.h"
#include "shell/flow.h"

int main(int argc, char** argv)
{
    const CommandLineAnswer answer = read_command_line(argc, argv);
    if (answer != CommandLineAnswer::start_game) return answer_command_line(answer);
    platform = desktop_platform;
    return run_program();
}
