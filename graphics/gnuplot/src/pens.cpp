#include "graphics/plot.hpp"

namespace graphics {

// gnuplot chooses its own pens and shows the plot when the scripts run.
void grpen(int, int) {}

void grshow(int) {}

}  // namespace graphics
