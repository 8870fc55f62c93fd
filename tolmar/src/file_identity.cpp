/*
 * Tells whether the output name is the same file as a data file by comparing device and inode
 * numbers from stat, so another path or a hard link to a data file counts too.
 */
#include "tolmar/file_identity.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace tolmar {

namespace {

// The data file "-" is standard input, as the curve-document library reads it.
bool identify_data_file(const std::string& name, struct stat& status) {
    if (name == "-") return ::fstat(STDIN_FILENO, &status) == 0;
    return ::stat(name.c_str(), &status) == 0;
}

}  // namespace

bool is_one_of_the_data_files(const std::string& output_name, const std::vector<std::string>& data_files) {
    struct stat output {};
    // An output that does not exist yet matches none.
    if (::stat(output_name.c_str(), &output) != 0) return false;
    for (const std::string& name : data_files) {
        struct stat data {};
        if (identify_data_file(name, data) && data.st_dev == output.st_dev && data.st_ino == output.st_ino)
            return true;
    }
    return false;
}

}  // namespace tolmar
