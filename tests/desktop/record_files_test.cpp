// The records folder beside the save file: each finished game from world 1
// leaves its record there under its date and result, the last 100 kept.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/harness.h"
#include "platform/desktop/record_files.h"

namespace {

// The names in the records folder in sorted order. A folder that does not exist gives an empty
// list, just like an empty one, so a check for no records holds in both cases.
std::vector<std::string> folder_names()
{
    std::vector<std::string> names;
    DIR* folder = opendir(record_folder);
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    // readdir promises no order, and the tests pick names by position.
    std::sort(names.begin(), names.end());
    return names;
}

std::string whole_game_text()
{
    std::ifstream file(std::string(PELLMORA_SOURCE_DIR) + "/tests/records/whole_game.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the file is on disk on return. It
// creates no folder: record_folder must exist first.
void touch(const std::string& name)
{
    std::ofstream(std::string(record_folder) + "/" + name) << "x";
}

// Whether `name` is `shape` with a digit wherever the shape has '#'.
bool dated_like(const std::string& name, std::string_view shape)
{
    // Equal lengths keep shape[i] in range below.
    if (name.size() != shape.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (shape[i] == '#' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace

using RecordFilesTest = GameTest;

TEST_F(RecordFilesTest, AFinishedGameLeavesItsRecordUnderItsDateAndResult)
{
    auto record = std::make_unique<GameRecord>();
    const std::string text = whole_game_text();
    ASSERT_EQ(read_record_text(text, *record).error, RecordTextError::none);
    // The slash in the name cannot stand in a file name; the shapes below expect ANN-A.
    FinishedGame finished{.world = 35, .pushes = 572, .moves = 1643, .name = {"ANN/A"}, .record = record.get()};

    // A loaded game and a record that is not whole leave nothing.
    FinishedGame loaded = finished;
    loaded.from_saved_world = true;
    keep_game_record(loaded);
    // Spoiled as a copy, because the whole record is still needed for the saves below.
    GameRecord spoiled = *record;
    spoil_record(spoiled);
    FinishedGame not_whole = finished;
    not_whole.record = &spoiled;
    keep_game_record(not_whole);
    EXPECT_TRUE(folder_names().empty());

    keep_game_record(finished);
    keep_game_record(finished);  // within the same second: a second file
    const std::vector<std::string> names = folder_names();
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
        // Either shape is accepted for each file: if the second turns over between the two saves,
        // the later file has its own time and no _2.
        EXPECT_TRUE(dated_like(name, "####-##-##_##-##-##_world-35_572-pushes_1643-moves_ANN-A.txt") ||
                    dated_like(name, "####-##-##_##-##-##_world-35_572-pushes_1643-moves_ANN-A_2.txt"))
            << name;
        std::ifstream file(std::string(record_folder) + "/" + name, std::ios::binary);
        std::stringstream kept;
        kept << file.rdbuf();
        EXPECT_EQ(kept.str(), text) << name;  // the file holds the canonical text
    }
    EXPECT_NE(names[0], names[1]);
}

TEST_F(RecordFilesTest, TheFolderKeepsTheLast100RecordsAndLeavesOtherFilesAlone)
{
    auto record = std::make_unique<GameRecord>();
    ASSERT_EQ(read_record_text(whole_game_text(), *record).error, RecordTextError::none);
    mkdir(record_folder, 0755);
    // Times run from 00-00-00 to 00-01-44 (i = 104), so sorting by name also sorts by age.
    for (int i = 0; i < 105; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2000-01-01_00-%02d-%02d_world-01_0-pushes_0-moves.txt", i / 60, i % 60);
        touch(name);
    }
    touch("notes.txt");
    // This is record 106, so the six oldest, 00-00-00 to 00-00-05, must go.
    keep_game_record({.world = 35, .pushes = 572, .moves = 1643, .record = record.get()});

    const std::vector<std::string> names = folder_names();
    ASSERT_EQ(names.size(), 101u);                                                  // 100 records and the notes
    EXPECT_EQ(names.front(), "2000-01-01_00-00-06_world-01_0-pushes_0-moves.txt");  // the 6 oldest went
    // The 99 old records left fill places 0 to 98 and the new one, dated later, comes next;
    // notes.txt follows because letters sort after digits.
    EXPECT_TRUE(names[99].starts_with("20") && names[99].find("world-35") != std::string::npos) << names[99];
    EXPECT_EQ(names.back(), "notes.txt");
}
