#include "util/safe_output.hpp"
#include "vard/vard_main.hpp"

// VARD: the interactive engine. It takes no command-line arguments; its settings come from
// vard.cfg or the console dialogue.
int main() {
    util::ignore_file_size_signal();
    return vard::vard();
}
