// Committed expected texts: traces, the whole-game replay's facts. A test
// compares the lines it recorded with the file; the golden pictures' switch,
// PELLMORA_UPDATE_GOLDEN, writes the file instead.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whether the expected files are to be written rather than compared with.
bool updating_expected_files();

// Compares `actual` with the file (relative to tests/) line by line and fails
// at the first line that differs, naming the "== heading" of the part it lies
// in; the lines recorded are then left as NAME-actual.txt in the test's
// folder. With the switch set, the file is written instead.
void expect_text_file(const std::filesystem::path& relative, const std::vector<std::string>& actual);
