// A bounded mutation loop over the data files of the search's trial runs: short sphere curves,
// with an outlying s at the end of the Shannon range, and curve documents whose first curve is
// empty, mutated and run at trial Dmax from far too small to far too large. Every trial ends
// with a status of its step or with finite results, and releases the object again; none ends
// the program or reads outside its arrays (the sanitizer build checks that).
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/runvard_modular_tests --gtest_filter='*Fuzz*'

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "runvard/modular/autovard_data.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"
#include "util/text.hpp"

namespace runvard::modular {
namespace {

// 30 points of a sphere of radius 20 up to s R = 12, with an outlying s before the last point
// when asked: the Shannon range of every trial then ends at it.
std::string sphere_curve(bool outlying) {
    std::ostringstream text;
    text << "sphere of radius 20\n";
    text.precision(6);
    for (int i = 1; i <= 30; ++i) {
        if (outlying && i == 30) text << "5.0e4 1.0e-3 1.0e-4\n";
        const double x = 12.0 * i / 30.0;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = 1000.0 * amplitude * amplitude;
        text << x / 20.0 << ' ' << intensity << ' ' << 0.01 * intensity << '\n';
    }
    return text.str();
}

const std::vector<std::string>& seeds() {
    static const std::vector<std::string> files = {
        sphere_curve(false),
        sphere_curve(true),
        "# sorbex curve document\n# curve 3 \"empty\"\n# curve 3 \"full\"\n0.01 100 1 0\n0.02 90 1 0\n0.03 80 1 0\n",
        "# sorbex curve document\n# curve 3 \"t\"\n0.01 100 1 0\n0.02 90 1 0\n0.03 80 1 0\n0.04 70 1 0\n0.05 60 1 0\n",
    };
    return files;
}

const std::vector<std::string> pieces = {
    "5.0e4 1.0e-3 1.0e-4\n", "1e5 1 1\n", "0.001 1 1\n", "0.3 0 0\n", "1e308", "-1",  "0",    "nan", "inf",
    "\n",                     " ",        "# curve 3 \"t\"\n", "# sorbex curve document\n", "\"", "1e-320", "-0", "1e-300 1e300 0\n"};

// The statuses a trial may end with: the curve library's read statuses, no curve, the search's
// refusals and the engine's.
bool is_trial_status(int status) {
    return (status >= 1 && status <= 8) || status == 99 || (status >= dmax_not_positive && status <= first_beyond_curve) ||
           (status >= -12 && status <= -1);
}

TEST(TrialRunFuzz, DamagedAndOutlyingCurvesGiveAStatusOrFiniteResults) {
    test_support::TempFolder folder("runvard_modular_fuzz");
    const std::string path = folder.file("curve.dat");
    test_support::Mutator mutator(20261215u, pieces);
    mutator.replacing_from("0123456789-+.eE \n\"#");
    // Mostly the values of a search, now and then one at or beyond a limit.
    const std::array<int, 8> firsts{0, 0, 1, 2, 3, 7, 29, 2147483647};
    const std::array<int, 6> shannons{8, 8, 4, 50, 1, 0};
    const std::array<double, 10> trial_dmax{15.5, 31.0, 46.5, 62.0, 77.5, 0.004, 1e3, 1e6, 0.0, -1.0};
    const long executions = test_support::fuzz_executions(1000);
    long solved = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string text = mutator.mutated(seeds()[static_cast<std::size_t>(k) % seeds().size()]);
        test_support::write_file(path, text);
        autovard_data search;
        search.input_file = util::fixed_text(path, autovard_data::name_length);
        search.first = firsts[mutator.below(firsts.size())];
        search.shannon = shannons[mutator.below(shannons.size())];
        const double dmax = trial_dmax[mutator.below(trial_dmax.size())];
        const bool estimate_error = mutator.below(16) == 0;
        SCOPED_TRACE(testing::Message() << "execution " << k << ", first " << search.first << ", shannon "
                                        << search.shannon << ", Dmax " << dmax << ", file:\n"
                                        << text);
        const int status = search.run_at_dmax(dmax, estimate_error);
        ASSERT_EQ(status == 0, search.failed_step() == search_step::none) << status;
        if (status == 0) {
            ++solved;
            ASSERT_TRUE(std::isfinite(search.criteria.total_estimate()));
            ASSERT_TRUE(std::isfinite(search.rg_real) && std::isfinite(search.rg_reciprocal));
        } else {
            ASSERT_TRUE(is_trial_status(status)) << status;
        }
        search.release();
        ASSERT_TRUE(search.inputs.empty() && search.datasets.empty() && !search.system);
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("solved", std::to_string(solved));
    // The loop must reach the engine, not stop at the reading.
    EXPECT_GT(solved, executions / 20);
}

}  // namespace
}  // namespace runvard::modular
