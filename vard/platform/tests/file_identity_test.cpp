/*
 * Tests the file-identity checks on real files in a temporary folder. same_file compares the files
 * two names reach, through hard links, symbolic links and ./ segments, rather than their text.
 * same_file_or_place also matches names of files not yet made, by their folder and leaf name.
 * same_file_or_place_as_any applies that against a list, and names_no_output tests a name's first
 * characters.
 */
#include "vard/platform/file_identity.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_support/program_run.hpp"

namespace vard {
namespace {

TEST(SameFile, ComparesTheFilesNotTheNames) {
    const test_support::TempFolder folder("vard_platform_identity");
    const std::string data = folder.file("data.dat");
    const std::string other = folder.file("other.dat");
    // Both files get the same contents, so only their identity can tell them apart.
    std::ofstream(data) << "1 2 3\n";
    std::ofstream(other) << "1 2 3\n";
    // The hard link shares data.dat's file and the symbolic link leads to it, so both must compare
    // as data.dat.
    ASSERT_EQ(::link(data.c_str(), folder.file("hard.dat").c_str()), 0);
    ASSERT_EQ(::symlink(data.c_str(), folder.file("soft.dat").c_str()), 0);

    const struct {
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {data, data, true},
        {data, folder.path() + "/./data.dat", true},
        {data, folder.file("hard.dat"), true},
        {folder.file("soft.dat"), data, true},
        {"/dev/null", "/dev/null", true},
        // Same contents, another file.
        {data, other, false},
        // A name that leads nowhere is no file at all, not even itself.
        {folder.file("missing.dat"), folder.file("missing.dat"), false},
        {data, folder.file("missing.dat"), false},
        // Trailing blanks belong to the name.
        {data, data + "  ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_file(c.first, c.second), c.same) << c.first << " | " << c.second;
}

TEST(SameFileOrPlace, NamesTheSameFileBeforeItIsMade) {
    const test_support::TempFolder folder("vard_platform_place");
    const std::string data = folder.file("data.dat");
    std::ofstream(data) << "1 2 3\n";
    // The sub folder lets a name go through sub/.. back to the folder, and gives a second folder
    // that can hold the same leaf name.
    ASSERT_EQ(::mkdir(folder.file("sub").c_str(), 0755), 0);

    const struct {
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {data, folder.path() + "/./data.dat", true},
        // Neither exists yet: the same name in the same folder, however the folder is written.
        {folder.file("new.out"), folder.file("new.out"), true},
        {folder.file("new.out"), folder.path() + "/sub/../new.out", true},
        {folder.file("new.out"), folder.file("other.out"), false},
        {folder.file("new.out"), folder.file("sub/new.out"), false},
        // One exists, the other does not: two files.
        {data, folder.file("sub/data.dat"), false},
        // A folder that does not exist holds no file to be made.
        {folder.file("missing/new.out"), folder.file("missing/new.out"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same_file_or_place(c.first, c.second), c.same) << c.first << " | " << c.second;
    }
}

TEST(SameFileOrPlace, AsAnyOfSeveralNames) {
    const test_support::TempFolder folder("vard_platform_places");
    const std::string data = folder.file("data.dat");
    std::ofstream(data) << "1 2 3\n";
    // The list holds a name of a file not yet made and another spelling of data's name.
    const std::vector<std::string> others = {folder.file("plot.ps"), folder.path() + "/./data.dat"};
    EXPECT_TRUE(same_file_or_place_as_any(data, others));
    // plot.ps does not exist, yet it matches its own entry in the list by folder and leaf name.
    EXPECT_TRUE(same_file_or_place_as_any(folder.file("plot.ps"), others));
    EXPECT_FALSE(same_file_or_place_as_any(folder.file("new.out"), others));
    // An empty list matches nothing, even for an existing file.
    EXPECT_FALSE(same_file_or_place_as_any(data, {}));
}

// Only the first three characters matter and they must be "NUL" exactly: lower case, a leading
// blank and names shorter than three all fail.
TEST(NamesNoOutput, FirstThreeCharactersNul) {
    for (const std::string_view name : {"NUL", "NULdata.out", "NULL", "NUL   "}) EXPECT_TRUE(names_no_output(name)) << name;
    for (const std::string_view name : {"nul", "x.out", "NU", "", " NUL"}) EXPECT_FALSE(names_no_output(name)) << name;
}

}  // namespace
}  // namespace vard
