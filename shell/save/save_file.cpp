// The save file: 246 bytes, little-endian, no padding. Offset 0 the
// fullscreen flag (4 bytes), offset 4 the saved world (2), offset 6 the Hall
// of Fame (10 records of 24 bytes).
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "shell/base/game_state.h"
#include "shell/save/save_file.h"

constexpr const char* save_file_name = "Pellmora2.sav";
constexpr const char* save_file_temporary = "Pellmora2.sav.new";
constexpr long saved_world_offset = 4;
constexpr long hall_of_fame_offset = 6;
constexpr std::size_t hall_of_fame_bytes = 240;
constexpr std::size_t save_file_bytes = 246;

static uint32_t read_le32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

static uint16_t read_le16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

static void write_le32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

static void write_le16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// Reads a field of `size` bytes at `offset`. A field that the file does not
// hold whole is not taken, so the value it would replace stays as it was.
static bool read_field(std::FILE* file, long offset, uint8_t* bytes, std::size_t size)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, size, file) == size;
}

void read_start_up_fields()
{
    std::FILE* file = std::fopen(save_file_name, "rb");
    if (file == nullptr) return;
    std::array<uint8_t, hall_of_fame_bytes> bytes{};
    if (read_field(file, 0, bytes.data(), 4)) game.fullscreen = static_cast<int32_t>(read_le32(bytes.data()));
    if (read_field(file, hall_of_fame_offset, bytes.data(), hall_of_fame_bytes)) {
        for (std::size_t i = 0; i < game.hall_of_fame.size(); ++i) {
            const uint8_t* record = bytes.data() + 24 * i;
            HallOfFameEntry& entry = game.hall_of_fame[i];
            entry.world = read_le16(record);
            entry.reserved = read_le16(record + 2);
            entry.pushes = read_le32(record + 4);
            entry.moves = read_le32(record + 8);
            std::memcpy(entry.name.data(), record + 12, entry.name.size());
        }
    }
    std::fclose(file);
}

void read_saved_world()
{
    std::FILE* file = std::fopen(save_file_name, "rb");
    if (file == nullptr) {
        game.world_number = 1;
        return;
    }
    std::array<uint8_t, 2> bytes{};
    if (read_field(file, saved_world_offset, bytes.data(), bytes.size())) game.world_number = read_le16(bytes.data());
    std::fclose(file);
}

bool write_save_file()
{
    std::array<uint8_t, save_file_bytes> bytes{};
    write_le32(bytes.data(), static_cast<uint32_t>(game.fullscreen));
    write_le16(bytes.data() + saved_world_offset, game.world_number);
    for (std::size_t i = 0; i < game.hall_of_fame.size(); ++i) {
        uint8_t* record = bytes.data() + hall_of_fame_offset + 24 * i;
        const HallOfFameEntry& entry = game.hall_of_fame[i];
        write_le16(record, entry.world);
        write_le16(record + 2, entry.reserved);
        write_le32(record + 4, entry.pushes);
        write_le32(record + 8, entry.moves);
        std::memcpy(record + 12, entry.name.data(), entry.name.size());
    }

    // The new file is written beside the old one and only then renamed over
    // it, so a crash or a full disk halfway never costs the file on disk.
    std::FILE* file = std::fopen(save_file_temporary, "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(save_file_temporary, save_file_name) == 0) return true;
    std::remove(save_file_temporary);
    return false;
}
