// The screen, the folder and the failures of the fuzz targets.
#include "tests/fuzz/fuzz_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/frame/memory_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"

// Keeps the save file of a fuzz run out of the folder libFuzzer was started in. open_fuzz_screen
// has to run first: it fills both descriptors, which are -1 until then, and start_fuzz_input and
// end_fuzz_input switch between them with fchdir.
static int start_folder = -1;    // where libFuzzer was started
static int private_folder = -1;  // where the save file is written

void open_fuzz_screen()
{
    std::string folder = (std::filesystem::temp_directory_path() / "pellmora-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs the string's own writable buffer; the
    // finished name is opened below.
    if (mkdtemp(folder.data()) == nullptr) fuzz_fail("fuzz", "no folder of its own");
    start_folder = open(".", O_RDONLY | O_DIRECTORY);
    private_folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (start_folder < 0 || private_folder < 0) fuzz_fail("fuzz", "the folders cannot be opened");
}

void start_fuzz_input()
{
    if (fchdir(private_folder) != 0) fuzz_fail("fuzz", "cannot enter the private folder");
    reset_game_state();
    platform = memory_platform;
}

void end_fuzz_input()
{
    if (fchdir(start_folder) != 0) fuzz_fail("fuzz", "cannot go back to the starting folder");
}

void fuzz_fail(const char* target, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}
