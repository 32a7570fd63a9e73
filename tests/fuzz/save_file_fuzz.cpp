// Fuzz target: any bytes as the save file. Start-up and the load key take
// every field the file holds whole and leave the others as they were, the
// Hall of Fame is drawn from whatever it holds, and the file written back is
// 246 bytes that read back to the very same state (byte for byte, when the
// file was whole).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/save/save_file.h"
#include "tests/fuzz/fuzz_screen.h"

namespace {

constexpr const char* name = "save_file_fuzz";
constexpr std::size_t file_bytes = 246;
constexpr uint16_t world_before = 7;  // the world a file without one leaves alone

void check(bool holds, const char* what)
{
    if (!holds) fuzz_fail(name, what);
}

void write_bytes(const uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen("Pellmora2.sav", "wb");
    check(file != nullptr, "the save file cannot be written");
    check(size == 0 || std::fwrite(data, 1, size, file) == size, "the save file was written short");
    std::fclose(file);
}

std::vector<uint8_t> read_bytes()
{
    std::vector<uint8_t> bytes(file_bytes + 1);
    std::FILE* file = std::fopen("Pellmora2.sav", "rb");
    check(file != nullptr, "the written save file cannot be read");
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

// Start-up's read and the load key's read, from program start.
void read_like_the_game()
{
    reset_game_state();
    game.world_number = world_before;
    read_start_up_fields();
    read_saved_world();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    open_fuzz_screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    start_fuzz_input();
    write_bytes(data, size);
    read_like_the_game();

    static const GameState at_start{};
    int32_t fullscreen = 0;
    uint16_t world = world_before;
    if (size >= 4) std::memcpy(&fullscreen, data, 4);
    if (size >= 6) world = static_cast<uint16_t>(data[4] | data[5] << 8);
    check(game.fullscreen == fullscreen, "the fullscreen flag is not the file's");
    check(game.world_number == world, "the saved world is not the file's");
    const void* table = size >= file_bytes ? static_cast<const void*>(data + 6) : at_start.hall_of_fame.data();
    check(std::memcmp(game.hall_of_fame.data(), table, 240) == 0, "the Hall of Fame is not the file's");

    // Drawn and ranked against as it is, names without their NUL included.
    draw_hall_of_fame(1);
    draw_hall_of_fame(0);
    game.total_moves = 40;
    game.total_pushes = 20;
    if (hall_of_fame_qualifies()) hall_of_fame_insert();
    draw_hall_of_fame(0);
    std::memcpy(game.hall_of_fame.data(), table, 240);

    check(write_save_file(), "write_save_file failed");
    const std::vector<uint8_t> written = read_bytes();
    check(written.size() == file_bytes, "the written file is not 246 bytes");
    check(size < file_bytes || std::memcmp(written.data(), data, file_bytes) == 0,
          "a whole file does not come back byte for byte");

    const GameState before = game;
    read_like_the_game();
    check(game.fullscreen == before.fullscreen, "the fullscreen flag does not read back");
    check(game.world_number == before.world_number, "the saved world does not read back");
    check(std::memcmp(game.hall_of_fame.data(), before.hall_of_fame.data(), 240) == 0,
          "the Hall of Fame does not read back");
    end_fuzz_input();
    return 0;
}
