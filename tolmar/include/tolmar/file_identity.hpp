#pragma once

#include <string>
#include <vector>

namespace tolmar {

// Whether the existing file `output_name` is the same file (device and inode) as one of the data
// files, where "-" stands for standard input. Opening it for writing would empty that data file
// before it is read.
bool is_one_of_the_data_files(const std::string& output_name, const std::vector<std::string>& data_files);

}  // namespace tolmar
