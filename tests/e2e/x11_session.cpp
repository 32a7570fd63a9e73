// The X server, the game process and the window, for the end-to-end tests.
#include "e2e/x11_session.h"
#include "tools/png/png_file.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Runs argv with the environment given, output to the files named (or kept).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& folder, const std::string& out, const std::string& err, int keep_fd = -1)
{
    // The parent returns at once with the child's pid, or -1 when the fork failed, so callers test
    // for > 0. Everything below runs in the child, which leaves only through execvp or _exit and
    // so never returns into the test code.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    // putenv keeps the pointer it is given, so each string is duplicated and left allocated for
    // the new program. A later entry replaces an earlier one of the same name.
    for (const std::string& variable : environment) putenv(strdup(variable.c_str()));
    if (!out.empty()) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
    }
    if (!err.empty()) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
    }
    // Runs after the redirections, so it also closes the descriptors they were opened on. Without
    // it the child would hold the test's X connection and pipe ends; the default keep_fd of -1
    // spares none.
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void pause_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string display_name(const Session& session)
{
    return ":" + std::to_string(session.display_number);
}

int run_xdotool(const Session& session, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = spawn(argv, {"DISPLAY=" + display_name(session)}, "", "/dev/null", "/dev/null");
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Searches depth first, the window itself before its children, because a window manager may put
// the game's window inside a frame of its own. 0 means no window carries the caption.
Window find_window(Display* display, Window parent, const std::string& caption)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
        const bool found = caption == name;
        XFree(name);
        if (found) return parent;
    }
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = find_window(display, children[i], caption);
    if (children != nullptr) XFree(children);
    return found;
}

// Xlib's default handler ends the whole process on a protocol error. With this one the call that
// failed reports it through its return value instead.
int ignore_x_errors(Display*, XErrorEvent*)
{
    return 0;  // a window that went away while we looked at it
}

}  // namespace

bool start_x_server(Session& session, std::string& error, int width, int height)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        error = "no pipe";
        return false;
    }
    session.x_server = spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                              std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                             {}, "", "/dev/null", "/dev/null", pipe_fds[1]);
    // While the test held this write end open, the read below would never see the end of the pipe,
    // and an Xvfb that failed to start would hang it.
    close(pipe_fds[1]);
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    session.display_number = std::atoi(number.c_str());
    XSetErrorHandler(ignore_x_errors);
    session.display = XOpenDisplay(display_name(session).c_str());
    if (session.display == nullptr) error = "cannot connect to " + display_name(session);
    return session.display != nullptr;
}

namespace {

// A window manager that follows the desktop conventions names itself on the root window.
bool window_manager_running(Display* display)
{
    // Asks for one item of type WINDOW. A property that is missing or of another type leaves count
    // at 0.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                       &left, &data);
    if (data != nullptr) XFree(data);
    return count == 1;
}

}  // namespace

bool start_window_manager(Session& session, std::string& error)
{
    session.window_manager =
        spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_name(session)}, "", "/dev/null", "/dev/null");
    const bool running =
        session.window_manager > 0 && wait_until([&] { return window_manager_running(session.display); }, 10000);
    if (!running) error = "openbox did not start (is the openbox package installed?)";
    return running;
}

bool start_game(Session& session, const std::vector<std::string>& environment, std::string& error,
                const std::vector<std::string>& arguments, const std::vector<uint8_t>& save_file)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    session.folder = pattern;
    if (!save_file.empty()) {
        std::ofstream file(session.folder + "/Pellmora2.sav", std::ios::binary);
        file.write(reinterpret_cast<const char*>(save_file.data()), static_cast<std::streamsize>(save_file.size()));
    }
    // The caller's variables go last, and spawn sets them in order, so an SDL_AUDIODRIVER given by
    // a test wins over the dummy driver.
    std::vector<std::string> variables{"DISPLAY=" + display_name(session), "SDL_AUDIODRIVER=dummy"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<std::string> argv{PELLMORA_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    session.game =
        spawn(argv, variables, session.folder, session.folder + "/stdout.txt", session.folder + "/stderr.txt");
    // True means only that the fork worked. A binary that cannot be executed shows up later as
    // exit code 127 from wait_for_exit.
    return session.game > 0;
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    // The condition is tested before the clock, so it runs at least once, even with a timeout of
    // 0, and once more after the last pause.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pause_ms(20);
    }
    return true;
}

bool wait_for_window(Session& session, const std::string& caption, int timeout_ms)
{
    const bool found = wait_until(
        [&] {
            session.window = find_window(session.display, DefaultRootWindow(session.display), caption);
            if (session.window == 0) return false;
            // A window exists before it is mapped, and the X server refuses the focus to one that
            // is not viewable, so finding the caption alone is not enough.
            XWindowAttributes attributes;
            return XGetWindowAttributes(session.display, session.window, &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        },
        timeout_ms);
    // Keys go to the window with the focus; the pointer rests in its middle.
    if (found) run_xdotool(session, {"windowfocus", "--sync", std::to_string(session.window)});
    return found;
}

std::string window_caption(Session& session)
{
    char* name = nullptr;
    std::string caption;
    if (XFetchName(session.display, session.window, &name) != 0 && name != nullptr) {
        caption = name;
        XFree(name);
    }
    return caption;
}

std::string icon_caption(Session& session)
{
    char* name = nullptr;
    std::string caption;
    if (XGetIconName(session.display, session.window, &name) != 0 && name != nullptr) {
        caption = name;
        XFree(name);
    }
    return caption;
}

bool press_keys(Session& session, const std::vector<std::string>& keys, int delay_ms)
{
    // Each key is pressed and released 10 ms apart, as a quick finger does; a
    // longer gap would let the game see the key as held and move again.
    std::vector<std::string> arguments;
    char pause[16];
    std::snprintf(pause, sizeof pause, "%.3f", delay_ms / 1000.0);
    for (const std::string& key : keys) {
        // All keys go into one xdotool call, with a sleep in seconds only between them: Right and
        // space 30 ms apart give key --delay 20 Right sleep 0.030 key --delay 20 space.
        if (!arguments.empty()) arguments.insert(arguments.end(), {"sleep", pause});
        arguments.insert(arguments.end(), {"key", "--delay", "20", key});
    }
    return run_xdotool(session, arguments) == 0;
}

bool type_text(Session& session, const std::string& text)
{
    return run_xdotool(session, {"type", "--delay", "60", text}) == 0;
}

bool close_window(Session& session)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = session.window;
    event.xclient.message_type = XInternAtom(session.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(session.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(session.display, session.window, False, NoEventMask, &event) != 0;
    // XSendEvent only queues the request, and nothing here waits for a reply, so it has to be
    // flushed. The result does not say whether the game obeyed; wait_for_exit tells that.
    XFlush(session.display);
    return sent;
}

int wait_for_exit(Session& session, int timeout_ms)
{
    int status = 0;
    // WNOHANG gives 0 while the game runs, which keeps the polling going. The call that gives the
    // pid also fills status and reaps the process.
    const bool ended = wait_until([&] { return waitpid(session.game, &status, WNOHANG) == session.game; }, timeout_ms);
    if (!ended) return -1;
    // The pid may now be reused by another process, so it is cleared to keep end_session from
    // killing that one.
    session.game = -1;
    // Death by a signal is reported as a shell does it: SIGSEGV, 11, gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// A window's pixels at its own size, as 0x00RRGGBB.
bool grab(Session& session, Window window, std::vector<uint32_t>& pixels, int& width, int& height)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(session.display, window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    // XGetImage fails on a window that is not viewable or lies partly off the screen; the caller
    // then gets false.
    XImage* image = XGetImage(session.display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixels.resize(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        // A 32-bit image is read row by row; XGetPixel would take seconds on a whole screen.
        const bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        // Rows may be padded, so each one starts at a multiple of bytes_per_line, not of the
        // width.
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        // The mask drops the top byte, which may hold alpha or unused bits, so that pixels compare
        // equal by colour alone.
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] =
                (plain ? row[x] : static_cast<uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return true;
}

}  // namespace

std::vector<uint32_t> window_pixels(Session& session, int& width, int& height)
{
    std::vector<uint32_t> pixels;
    if (!grab(session, session.window, pixels, width, height)) pixels.clear();
    return pixels;
}

std::vector<uint32_t> screen_pixels(Session& session, int& width, int& height)
{
    std::vector<uint32_t> pixels;
    if (!grab(session, DefaultRootWindow(session.display), pixels, width, height)) pixels.clear();
    return pixels;
}

bool window_position(Session& session, int& x, int& y)
{
    // The window's own origin is translated because the x and y in its attributes are relative to
    // its parent, which is a frame when a window manager has added one.
    Window child = 0;
    return XTranslateCoordinates(session.display, session.window, DefaultRootWindow(session.display), 0, 0, &x, &y,
                                 &child) != 0;
}

std::vector<uint32_t> window_picture(Session& session)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!grab(session, session.window, pixels, width, height) || width < 320 || height < 256) return {};
    // The picture is letterboxed inside the window when it does not fill it exactly.
    const int scale = std::min(width / 320, height / 256);
    const int left = (width - 320 * scale) / 2;
    const int top = (height - 256 * scale) / 2;
    // Takes the middle pixel of each scale x scale block: at scale 3 in that window, logical (10,
    // 0) is read from x = 203 + 30 + 1 and y = 0 + 0 + 1.
    std::vector<uint32_t> logical(320 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 320; ++x)
            logical[static_cast<std::size_t>(y * 320 + x)] =
                pixels[static_cast<std::size_t>((top + y * scale + scale / 2) * width + left + x * scale + scale / 2)];
    return logical;
}

bool save_screenshot(Session& session, const std::string& path)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    return grab(session, session.window, pixels, width, height) && write_png(path, pixels, width, height);
}

void end_session(Session& session)
{
    // Clients go before the server. Each part is reaped and its field reset, so the call also
    // suits a session that started only in part, and a second call does nothing.
    if (session.game > 0) {
        kill(session.game, SIGKILL);
        waitpid(session.game, nullptr, 0);
        session.game = -1;
    }
    if (session.window_manager > 0) {
        // Asked to end first, as a desktop ends it; a few seconds, then killed.
        kill(session.window_manager, SIGTERM);
        if (!wait_until([&] { return waitpid(session.window_manager, nullptr, WNOHANG) == session.window_manager; },
                        3000)) {
            kill(session.window_manager, SIGKILL);
            waitpid(session.window_manager, nullptr, 0);
        }
        session.window_manager = -1;
    }
    if (session.display != nullptr) {
        // Closed while the server still runs, since Xlib ends the whole process when it finds its
        // connection broken.
        XCloseDisplay(session.display);
        session.display = nullptr;
    }
    if (session.x_server > 0) {
        kill(session.x_server, SIGTERM);
        waitpid(session.x_server, nullptr, 0);
        session.x_server = -1;
    }
}

std::vector<uint8_t> game_file(const Session& session, const std::string& name)
{
    // end_session leaves the folder in place, so files can still be read after the game has ended.
    std::ifstream file(session.folder + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
