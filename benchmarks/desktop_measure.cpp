// What a player meets when a program starts in a running X server ($DISPLAY):
// the time from exec to the first painted window content, the CPU it takes
// while it idles, and its peak resident memory. Used by scripts/benchmark for
// the game and for the peer games alike.
//
//   pellmora_desktop_measure [options] -- program [arguments]
//     --copy DIR        files put into the program's fresh working folder
//     --env NAME=VALUE  extra environment (may be repeated)
//     --keys "K ..."    xdotool key names pressed once the window is painted
//     --runs N          launches timed to the first painted frame (median; 5)
//     --settle S        seconds between the first frame (or the keys) and
//                       the CPU sample (3)
//     --idle S          seconds of CPU sampling (20)
//     --screenshot F    the window as a PNG when the sample ends
//
// Prints one line: first_paint_ms=... idle_cpu_percent=... peak_rss_kb=...
// Each launch runs in a new empty folder that is also its HOME, in a process
// group of its own; CPU and memory are summed over that group.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/png/png_file.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string copy_from;
    std::vector<std::string> environment;
    std::string keys;
    int runs = 5;
    double settle_s = 3;
    double idle_s = 20;
    std::string screenshot;
    std::vector<std::string> command;
};

bool parse(int argc, char** argv, Options& options)
{
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--copy") options.copy_from = value;
        else if (arg == "--env") options.environment.push_back(value);
        else if (arg == "--keys") options.keys = value;
        else if (arg == "--runs") options.runs = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--settle") options.settle_s = std::atof(value.c_str());
        else if (arg == "--idle") options.idle_s = std::atof(value.c_str());
        else if (arg == "--screenshot") options.screenshot = value;
        else return false;
    }
    for (; i < argc; ++i) options.command.emplace_back(argv[i]);
    return !options.command.empty();
}

void pause_s(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string fresh_folder(const std::string& copy_from)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-measure-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    if (!copy_from.empty()) std::filesystem::copy(copy_from, pattern, std::filesystem::copy_options::recursive);
    return pattern;
}

// Starts argv in `folder` (also its HOME) in a new process group.
pid_t launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& folder)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("HOME", folder.c_str(), 1);
    for (const std::string& variable : environment) putenv(strdup(variable.c_str()));
    const int out = open((folder + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void end_group(pid_t pid)
{
    kill(-pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL);  // whatever it left behind
            return;
        }
        pause_s(0.02);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int ignore_x_errors(Display*, XErrorEvent*)
{
    return 0;  // a window that went away while we looked at it
}

// The mapped top-level windows, each as its rectangle clipped to the screen.
struct Area {
    Window window;
    int x, y, width, height;
};

std::vector<Area> visible_windows(Display* display)
{
    std::vector<Area> areas;
    const Window root = DefaultRootWindow(display);
    const int screen_w = DisplayWidth(display, DefaultScreen(display));
    const int screen_h = DisplayHeight(display, DefaultScreen(display));
    Window root_back = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root_back, &parent, &children, &count) == 0) return areas;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable) continue;
        const int left = std::max(a.x, 0), top = std::max(a.y, 0);
        const int right = std::min(a.x + a.width, screen_w), bottom = std::min(a.y + a.height, screen_h);
        if (right - left > 1 && bottom - top > 1) areas.push_back({children[i], left, top, right - left, bottom - top});
    }
    if (children != nullptr) XFree(children);
    return areas;
}

XImage* grab(Display* display, const Area& area)
{
    return XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                     static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
}

bool shows_something(XImage* image)
{
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x)
            if ((row[x] & 0xFFFFFF) != 0) return true;
    }
    return false;
}

// Whether any of a few rows spread over the window shows a non-black pixel.
// A program presents a whole frame at once, so thin strips are enough; taking
// the whole window every 2 ms would load the X server the program is waiting
// on and delay the very frame being timed.
bool strips_show_something(Display* display, const Area& area)
{
    constexpr int strips = 9;
    for (int i = 1; i <= strips; ++i) {
        const Area strip{area.window, area.x, area.y + area.height * i / (strips + 1), area.width, 1};
        XImage* image = grab(display, strip);
        if (image == nullptr) continue;
        const bool seen = shows_something(image);
        XDestroyImage(image);
        if (seen) return true;
    }
    return false;
}

// Polls until a window of the (only) program shows a non-black pixel; the
// milliseconds since `start`, or -1 when the program ended or time ran out.
double wait_for_first_paint(Display* display, pid_t pid, Clock::time_point start, Window& painted)
{
    const auto end = start + std::chrono::seconds(30);
    while (Clock::now() < end) {
        for (const Area& area : visible_windows(display)) {
            if (strips_show_something(display, area)) {
                painted = area.window;
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
        pause_s(0.002);
    }
    return -1;
}

// The processes of a group, from /proc.
std::vector<int> group_members(pid_t group)
{
    std::vector<int> members;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return members;
    while (const dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // Fields after the command's closing bracket: state, ppid, pgrp.
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        int ppid = 0, pgrp = 0;
        rest >> state >> ppid >> pgrp;
        if (pgrp == group) members.push_back(pid);
    }
    closedir(proc);
    return members;
}

// Nanoseconds on a CPU of every thread of the group.
uint64_t cpu_ns(pid_t group)
{
    uint64_t total = 0;
    for (const int pid : group_members(group)) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            uint64_t ns = 0;
            if (schedstat >> ns) total += ns;
        }
        closedir(dir);
    }
    return total;
}

// The peak resident memory (VmHWM) of the group, summed, in kB.
long peak_rss_kb(pid_t group)
{
    long total = 0;
    for (const int pid : group_members(group)) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) total += std::atol(line.c_str() + 6);
    }
    return total;
}

void press_keys(Window window, const std::string& keys)
{
    std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", std::to_string(window), "key", "--delay", "100"};
    std::istringstream names(keys);
    for (std::string name; names >> name;) argv.push_back(name);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    waitpid(pid, nullptr, 0);
}

bool save_png(Display* display, Window window, const std::string& path)
{
    std::vector<Area> areas = visible_windows(display);
    auto found = std::find_if(areas.begin(), areas.end(), [&](const Area& a) { return a.window == window; });
    if (found == areas.end()) return false;
    XImage* image = grab(display, *found);
    if (image == nullptr) return false;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    const bool written = write_png(path, pixels, image->width, image->height);
    XDestroyImage(image);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--copy DIR] [--env NAME=VALUE]... [--keys \"K ...\"] [--runs N] "
                     "[--settle S] [--idle S] [--screenshot FILE] -- program [arguments]\n",
                     argv[0]);
        return 2;
    }
    XSetErrorHandler(ignore_x_errors);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    // A program measured just before may still be taking its window away.
    const auto empty_by = Clock::now() + std::chrono::seconds(5);
    while (!visible_windows(display).empty()) {
        if (Clock::now() > empty_by) {
            std::fprintf(stderr, "the X server still shows a window; measure in an empty one\n");
            return 1;
        }
        pause_s(0.05);
    }

    std::vector<double> first_paints;
    pid_t pid = -1;
    Window window = 0;
    std::string folder;
    for (int run = 0; run < options.runs; ++run) {
        folder = fresh_folder(options.copy_from);
        const auto start = Clock::now();
        pid = launch(options.command, options.environment, folder);
        const double ms = wait_for_first_paint(display, pid, start, window);
        if (ms < 0) {
            std::fprintf(stderr, "%s painted nothing; its output is in %s\n", options.command[0].c_str(),
                         folder.c_str());
            end_group(pid);
            return 1;
        }
        first_paints.push_back(ms);
        if (run + 1 < options.runs) {
            end_group(pid);
            std::filesystem::remove_all(folder);
            // The X server forgets the window before the next launch looks.
            while (!visible_windows(display).empty()) pause_s(0.02);
        }
    }

    // The last launch goes on: the keys, a pause to settle, then the sample.
    if (!options.keys.empty()) press_keys(window, options.keys);
    pause_s(options.settle_s);
    const uint64_t before = cpu_ns(pid);
    const auto sample_start = Clock::now();
    pause_s(options.idle_s);
    const uint64_t after = cpu_ns(pid);
    const double wall_ns = std::chrono::duration<double, std::nano>(Clock::now() - sample_start).count();
    const long peak = peak_rss_kb(pid);
    if (!options.screenshot.empty() && !save_png(display, window, options.screenshot))
        std::fprintf(stderr, "could not write %s\n", options.screenshot.c_str());
    const bool still_running = waitpid(pid, nullptr, WNOHANG) == 0;
    end_group(pid);
    std::filesystem::remove_all(folder);
    XCloseDisplay(display);
    if (!still_running) {
        std::fprintf(stderr, "%s ended during the sample\n", options.command[0].c_str());
        return 1;
    }

    std::sort(first_paints.begin(), first_paints.end());
    const double median = first_paints[first_paints.size() / 2];
    std::printf("first_paint_ms=%.0f idle_cpu_percent=%.2f peak_rss_kb=%ld\n", median,
                100.0 * static_cast<double>(after - before) / wall_ns, peak);
    return 0;
}
