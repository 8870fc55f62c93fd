#pragma once

#include <string>

// The parts of the causes that the output checks name, shared by the check made before a run
// and the opening of the file itself.

namespace util::detail {

// The folder part of a name ("." for a name in the current folder).
std::string folder_of(const std::string& name);

// "the folder "NAME" takes no new file (TEXT)", with the system's text for the code.
std::string folder_refusal(const std::string& folder, int code);

}  // namespace util::detail
