// Driving the real game binary in a real window: a virtual X server, the game
// started in a fresh folder, its window found by caption, real key presses
// through xdotool, and what the window and the disk then show.
#pragma once

#include <sys/types.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Session {
    pid_t x_server = -1;
    pid_t window_manager = -1;
    int display_number = -1;
    Display* display = nullptr;
    pid_t game = -1;
    std::string folder;  // the game's working directory, with stdout.txt and stderr.txt
    Window window = 0;
};

// Starts a virtual X server of the given screen size on a free display and
// connects to it.
bool start_x_server(Session& session, std::string& error, int width = 1280, int height = 1024);

// Starts a window manager (openbox) and waits until it manages the screen,
// as a player's desktop has one that frames, places and fullscreens windows.
bool start_window_manager(Session& session, std::string& error);

// Starts the game binary in a new folder with the given extra environment
// ("NAME=value") and arguments, and with `save_file` as its save file when
// not empty; audio goes to the dummy driver unless set.
bool start_game(Session& session, const std::vector<std::string>& environment, std::string& error,
                const std::vector<std::string>& arguments = {}, const std::vector<uint8_t>& save_file = {});

// Waits until a top-level window with exactly this caption exists.
bool wait_for_window(Session& session, const std::string& caption, int timeout_ms);

std::string window_caption(Session& session);
std::string icon_caption(Session& session);

// Real key presses (xdotool key names such as Right, space, KP_Enter), each
// pressed and released at once, the next one `delay_ms` later.
bool press_keys(Session& session, const std::vector<std::string>& keys, int delay_ms = 30);
// Types text as key presses.
bool type_text(Session& session, const std::string& text);

// Asks the window to close, as a window manager's close button does.
bool close_window(Session& session);

// Waits for the game to end; its exit code, or -1 if it did not end in time.
int wait_for_exit(Session& session, int timeout_ms);

// Polls `condition` every 20 ms until it holds or the time is up.
bool wait_until(const std::function<bool()>& condition, int timeout_ms);

// The window's picture as 320 x 256 logical pixels (0x00RRGGBB), whatever the
// window's scale; empty if it cannot be read.
std::vector<uint32_t> window_picture(Session& session);
// The window's pixels at its own size (0x00RRGGBB), row by row.
std::vector<uint32_t> window_pixels(Session& session, int& width, int& height);
// The whole screen as the player sees it (0x00RRGGBB), row by row.
std::vector<uint32_t> screen_pixels(Session& session, int& width, int& height);
// Where the window's top left corner is on the screen.
bool window_position(Session& session, int& x, int& y);
// Writes the window's picture at its own size as a PNG.
bool save_screenshot(Session& session, const std::string& path);

// Ends whatever still runs and closes the connection.
void end_session(Session& session);

// A file of the game's folder, whole; empty when missing.
std::vector<uint8_t> game_file(const Session& session, const std::string& name);
