/*
 * Tells whether two names, each cut to util::r02len characters, refer to one file by comparing the
 * device and inode numbers that stat reports; if stat fails on either name, the answer is false.
 */
#include "runvard/file_identity.hpp"

#include <sys/stat.h>

#include <string>

#include "util/text.hpp"

namespace runvard {

bool same_file(std::string_view first, std::string_view second) {
    const std::string first_name(first.substr(0, util::r02len(first)));
    const std::string second_name(second.substr(0, util::r02len(second)));
    struct stat first_status {};
    struct stat second_status {};
    if (::stat(first_name.c_str(), &first_status) != 0 || ::stat(second_name.c_str(), &second_status) != 0)
        return false;
    return first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
}

}  // namespace runvard
