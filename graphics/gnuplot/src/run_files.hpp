#pragma once

#include <string_view>

// The files of the program's run that the plots must leave alone (see note_run_file).

namespace graphics {

// True when the name leads to a file of the run (the same device and inode as a noted name),
// which the plot then leaves out: a console line says so.
bool kept_for_the_run(std::string_view name);

}  // namespace graphics
