// The comparison with committed expected texts, and their update switch.
#include "harness/expected_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

bool updating_expected_files()
{
    // Only the variable's presence counts, so an empty value or "0" switches to writing as well.
    return std::getenv("PELLMORA_UPDATE_GOLDEN") != nullptr;
}

void expect_text_file(const std::filesystem::path& relative, const std::vector<std::string>& actual)
{
    const std::filesystem::path file = std::filesystem::path(PELLMORA_SOURCE_DIR) / "tests" / relative;
    // The stem drops folder and extension, so two expected files with the same stem would share
    // one NAME-actual.txt in a test's folder.
    const std::string name = relative.stem().string();
    if (updating_expected_files()) {
        std::ofstream out(file, std::ios::trunc);
        for (const std::string& line : actual) out << line << '\n';
        EXPECT_TRUE(out.good()) << "cannot write " << file;
        return;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in.is_open()) << "missing expected text " << file;
    std::vector<std::string> expected;
    // getline drops the line ends, so a missing newline at the end of the file makes no
    // difference.
    for (std::string line; std::getline(in, line);) expected.push_back(line);

    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    if (i == expected.size() && i == actual.size()) return;

    // The heading of the part in which the first difference lies.
    std::string part = "(the start)";
    // Stops before line i, so a heading that itself differs is reported under the part above it.
    for (std::size_t j = 0; j < i && j < actual.size(); ++j)
        if (actual[j].rfind("==", 0) == 0) part = actual[j];
    const std::filesystem::path kept = std::filesystem::absolute(name + "-actual.txt");
    std::ofstream out(kept, std::ios::trunc);
    for (const std::string& line : actual) out << line << '\n';
    ADD_FAILURE() << relative.string() << " differs at line " << i + 1 << ", in " << part << ":\n"
                  << "  expected: " << (i < expected.size() ? expected[i] : "(the end of the file)") << "\n"
                  << "  recorded: " << (i < actual.size() ? actual[i] : "(the end of the file)") << "\n"
                  << "all the lines recorded are in " << kept.string();
}
