// Program entry. The command line is ignored.
#include "shell/shell.h"

int main()
{
    return run_program();
}
