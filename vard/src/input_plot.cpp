#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data_input.hpp"
#include "graphics/plot.hpp"
#include "util/text.hpp"

// The plot of the input data: the decimal logarithm of each run's intensity with its error bar.

namespace vard {

namespace {

// Keeps lg of a zero intensity finite.
constexpr double tiny_intensity = 1e-20;
// ln 10 as the single-precision constant the error bars have always been divided by.
constexpr double ln10 = static_cast<double>(2.303f);

struct LogRun {
    std::vector<double> s;
    std::vector<double> lg_intensity;
    std::vector<double> bar;
};

LogRun log_run(const Curve& curve, std::size_t first, std::size_t last) {
    LogRun run;
    for (std::size_t i = first; i < last; ++i) {
        const double intensity = std::abs(curve.intensity[i]) + tiny_intensity;
        run.s.push_back(curve.s[i]);
        run.lg_intensity.push_back(std::log10(intensity));
        run.bar.push_back(std::abs(curve.err[i]) / intensity / ln10);
    }
    return run;
}

void draw_run(const LogRun& run, const std::string& title, int row, int pen) {
    graphics::wrtext(title, row, 15, pen);
    graphics::grpen(-1, pen);
    graphics::curer(run.s, run.lg_intensity, run.bar, -1);
}

}  // namespace

void plot_input_data(const EngineSession& session, const JobState& job) {
    const Curve& curve = job.curve;
    const LogRun first = log_run(curve, 0, curve.n1);
    const LogRun second = log_run(curve, curve.n1, curve.size());
    std::vector<double> all = first.lg_intensity;
    all.insert(all.end(), second.lg_intensity.begin(), second.lg_intensity.end());
    const auto [lowest, highest] = std::minmax_element(all.begin(), all.end());
    const double y_low = *lowest - 0.2;
    const double y_high = *highest + 0.2;

    const Viewport& view = session.viewport;
    graphics::opengr(session.screen_terminal, session.printer_terminal);
    graphics::reglim(view.x1, view.y1, view.x2, view.y2, 0, 0.0, curve.s.back(), y_low, y_high);
    graphics::grpen(-1, 0);
    graphics::axes("s", 0.0, y_low, -1, "lg J", 0.0, y_low, -1);
    const std::string_view files = job.input_files_line;
    graphics::gtitle("***   " + std::string(util::significant_part(files)), 0);
    draw_run(first, job.titles[0], 2, 9);
    // An empty second run has nothing to draw; gnuplot would reject its empty data file.
    if (job.runs == 2 && !second.s.empty()) draw_run(second, job.titles[1], 3, 12);
    graphics::grpen(-1, 0);
    graphics::grshow(0);
    graphics::endgr();
}

}  // namespace vard
