// Takes the README's picture of the game with the end-to-end tooling: the
// real binary in a virtual X server at window scale 2, world 30 loaded from a
// save file, two moves made (a walk and a push), then the window's picture.
// Run: cmake --build BUILD --target readme_screenshot (writes docs/screenshot.png)
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x11_session.h"
#include "shell/base/default_hall_of_fame.h"
#include "shell/flow.h"

namespace {

constexpr uint16_t shown_world = 30;

std::vector<char> save_file_for(uint16_t world)
{
    std::vector<char> bytes(6 + 240, 0);
    std::memcpy(bytes.data() + 4, &world, 2);
    std::memcpy(bytes.data() + 6, default_hall_of_fame.data(), 240);
    return bytes;
}

void pause_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    Session session;
    std::string error;
    if (!start_x_server(session, error) || !start_game(session, {"SDL12COMPAT_WINDOW_SCALING=2"}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        end_session(session);
        return 1;
    }
    const std::vector<char> save = save_file_for(shown_world);
    std::ofstream(session.folder + "/Pellmora2.sav", std::ios::binary)
        .write(save.data(), static_cast<std::streamsize>(save.size()));
    bool taken = wait_for_window(session, game_title, 20000);
    if (taken) {
        pause_ms(500);
        taken = press_keys(session, {"l"}, 30);
        pause_ms(1500);  // the world fades in
        taken = taken && press_keys(session, {"Right", "Right"}, 600);
        pause_ms(1500);
        taken = taken && save_screenshot(session, argv[1]);
    }
    end_session(session);
    if (!taken) std::fprintf(stderr, "no picture was taken\n");
    return taken ? 0 : 1;
}
