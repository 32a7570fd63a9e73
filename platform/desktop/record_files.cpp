// The records folder and the watched file, with plain POSIX calls and fixed
// buffers: no allocation while the game runs.
#include "platform/desktop/record_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "shell/watch.h"

namespace {

// The names this folder's records get start with a date: only they are
// counted and removed.
bool is_record_name(std::string_view name)
{
    constexpr std::string_view suffix = ".txt";
    if (name.size() < 20 || !name.ends_with(suffix)) return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (name[i] < '0' || name[i] > '9') return false;
    return name[4] == '-' && name[7] == '-' && name[10] == '_';
}

// Removes the oldest records (by name, which starts with the date) until
// `records_kept` are left.
void keep_only_the_last()
{
    constexpr int most_removals = 1000;  // a bound; each pass removes one
    for (int pass = 0; pass < most_removals; ++pass) {
        DIR* folder = opendir(record_folder);
        if (folder == nullptr) return;
        int count = 0;
        std::array<char, 256> oldest{};
        while (const dirent* entry = readdir(folder)) {
            const std::string_view name = entry->d_name;
            if (!is_record_name(name) || name.size() >= oldest.size()) continue;
            ++count;
            if (oldest[0] == '\0' || name < std::string_view(oldest.data())) {
                std::memcpy(oldest.data(), name.data(), name.size());
                oldest[name.size()] = '\0';
            }
        }
        closedir(folder);
        if (count <= records_kept) return;
        std::array<char, 300> path{};
        std::snprintf(path.data(), path.size(), "%s/%s", record_folder, oldest.data());
        if (unlink(path.data()) != 0) return;
    }
}

// The typed name as a part of a file name: letters, digits, '.' and '-' kept,
// anything else a '-'.
void name_part(const std::array<char, 12>& name, std::array<char, 16>& out)
{
    std::size_t n = 0;
    out[n++] = '_';
    for (const char c : name) {
        if (c == '\0' || n + 1 >= out.size()) break;
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
        out[n++] = plain ? c : '-';
    }
    out[n] = '\0';
    if (n == 1) out[0] = '\0';
}

bool write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::array<char, record_text_capacity> text_out{};
// A record's text as it may come, with CR LF line ends, and one byte more to
// tell a file too long.
std::array<char, 2 * record_text_capacity + 1> text_in{};

}  // namespace

void keep_game_record(const FinishedGame& game)
{
    if (game.record == nullptr || game.from_saved_world) return;
    const std::size_t length = write_record_text(*game.record, text_out);
    if (length == 0) return;  // not a whole game from world 1

    if (mkdir(record_folder, 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "pellmora2: cannot make %s: %s\n", record_folder, std::strerror(errno));
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> date{};
    std::strftime(date.data(), date.size(), "%Y-%m-%d_%H-%M-%S", &local);
    std::array<char, 16> name{};
    name_part(game.name, name);

    // Two games in one second get a second name rather than one file.
    constexpr int most_tries = 10;
    for (int attempt = 1; attempt <= most_tries; ++attempt) {
        std::array<char, 160> path{};
        std::array<char, 8> again{};
        if (attempt > 1) std::snprintf(again.data(), again.size(), "_%d", attempt);
        std::snprintf(path.data(), path.size(), "%s/%s_world-%02u_%u-pushes_%u-moves%s%s.txt", record_folder,
                      date.data(), unsigned{game.world}, game.pushes, game.moves, name.data(), again.data());
        const int fd = open(path.data(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            std::fprintf(stderr, "pellmora2: cannot write %s: %s\n", path.data(), std::strerror(errno));
            return;
        }
        const bool whole = write_all(fd, text_out.data(), length);
        if (close(fd) != 0 || !whole) {
            // A half-written record is no record: it goes.
            std::fprintf(stderr, "pellmora2: cannot write %s: %s\n", path.data(), std::strerror(errno));
            unlink(path.data());
            return;
        }
        keep_only_the_last();
        return;
    }
}

int read_record_file(const char* path, GameRecord& record, const char*& who)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "pellmora2: cannot read %s: %s\n", path, std::strerror(errno));
        return 2;
    }
    const std::size_t size = std::fread(text_in.data(), 1, text_in.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "pellmora2: cannot read %s\n", path);
        return 2;
    }
    if (size == text_in.size()) {
        std::fprintf(stderr, "pellmora2: %s is not a game record: longer than any game's\n", path);
        return 2;
    }
    const WatchableRecord read = read_watchable_record({text_in.data(), size}, record);
    if (!read.ok) {
        if (read.unreadable) {
            std::fprintf(stderr, "pellmora2: %s is not a game record: %.*s (at byte %zu)\n", path,
                         static_cast<int>(read.reason.size()), read.reason.data(), read.where);
        } else {
            std::fprintf(stderr, "pellmora2: %s is not a whole game: %.*s (at event %zu)\n", path,
                         static_cast<int>(read.reason.size()), read.reason.data(), read.where + 1);
        }
        return 2;
    }
    static std::array<char, 128> name{};
    const char* slash = std::strrchr(path, '/');
    std::string_view base = slash != nullptr ? slash + 1 : path;
    if (base.ends_with(".txt")) base.remove_suffix(4);
    base = base.substr(0, name.size() - 1);
    std::memcpy(name.data(), base.data(), base.size());
    name[base.size()] = '\0';
    who = name.data();
    return 0;
}

uint64_t steady_microseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
