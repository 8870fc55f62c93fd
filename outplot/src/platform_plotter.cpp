#include "outplot/platform.hpp"
#include "util/messages.hpp"

// Whether the plotter can be found; the commands name it bare and leave the search to the
// shell, so a missing plotter only earns a notice.

namespace outplot {

bool look_for_plotter() {
    std::string full_name(256, ' ');
    int length = 0;
    int status = 0;
    S_FPATH(plotter_name, "", full_name, length, status);
    if (status < 0) S_FPATHENV(plotter_name, full_name, length, status);
    if (status >= 0) return true;
    util::i05mes("VISTREL.EXE was not found on the path.");
    util::i05mes("Be sure that you have this program.");
    util::i05mes("Otherwise, freely download it from:");
    util::i05mes(plotter_download_address);
    return false;
}

}  // namespace outplot
