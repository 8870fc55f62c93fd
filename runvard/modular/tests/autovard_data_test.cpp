#include "runvard/modular/autovard_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <sstream>
#include <string>

#include "sorbex/document.hpp"
#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"
#include "util/text.hpp"
#include "vard5/constants.hpp"
#include "vard5/run_status.hpp"
#include "vard5/sorbex_binding.hpp"

// One trial of the search on a written data file: the range it cuts, and where it stops.

namespace runvard::modular {
namespace {

using test_support::TempFolder;

// s = 0.01 i, i = 1 .. 100, with a smooth falling intensity.
void write_curve(const std::string& path) {
    std::ostringstream text;
    text << "falling curve\n";
    for (int i = 1; i <= 100; ++i) text << 0.01 * i << ' ' << 1000.0 / (1.0 + i * i * 0.01) << " 1.0\n";
    test_support::write_file(path, text.str());
}

struct trial {
    int status = 0;
    search_step step = search_step::none;
    int first = 0;
    int last = 0;
    std::size_t points = 0;
    int nr = 0;
};

trial run_trial(const std::string& file, int first, int shannon, double dmax) {
    autovard_data search;
    search.input_file = util::fixed_text(file, autovard_data::name_length);
    search.first = first;
    search.shannon = shannon;
    trial result;
    result.status = search.run_at_dmax(dmax, false);
    result.step = search.failed_step();
    if (!search.inputs.empty()) {
        result.first = search.inputs[0].first;
        result.last = search.inputs[0].last;
        result.points = search.datasets[0].s.size();
    }
    result.nr = search.nr;
    search.release();
    EXPECT_TRUE(search.inputs.empty() && search.datasets.empty() && !search.system);
    return result;
}

TEST(ShannonLimit, KeepsThePointsFromFirstBelowTheLimit) {
    TempFolder folder("runvard_modular");
    const std::string file = folder.file("curve.dat");
    write_curve(file);
    // The limit s(first) + shannon pi / Dmax with the engine's pi; Dmax chosen so that the
    // limit falls between two points.
    const auto dmax_for = [](int shannon, double width) { return shannon * vard5::pi / width; };
    struct range_case {
        int first, shannon;
        double width;  // shannon pi / Dmax
        int used_first, last;
    };
    for (const range_case c : {range_case{1, 8, 0.255, 1, 26}, range_case{3, 2, 0.105, 3, 13},
                               // first 0 reads as 1; the points before first count in last.
                               range_case{0, 8, 0.995, 1, 100}, range_case{50, 4, 0.035, 50, 53}}) {
        const trial t = run_trial(file, c.first, c.shannon, dmax_for(c.shannon, c.width));
        EXPECT_NE(t.step, search_step::reading) << c.first;
        EXPECT_NE(t.step, search_step::range) << c.first;
        EXPECT_EQ(t.first, c.used_first) << c.first;
        EXPECT_EQ(t.last, c.last) << c.first;
        EXPECT_EQ(t.points, static_cast<std::size_t>(c.last - c.used_first + 1)) << c.first;
    }
}

TEST(ShannonLimit, LowersTheRealSpacePointsToThePointsLeft) {
    TempFolder folder("runvard_modular");
    const std::string file = folder.file("curve.dat");
    write_curve(file);
    // 100 points give 80 real-space points; the cut leaves 26.
    EXPECT_EQ(run_trial(file, 1, 8, 8 * vard5::pi / 0.255).nr, 26);
    // A cut that leaves more than nr keeps nr.
    EXPECT_EQ(run_trial(file, 1, 8, 8 * vard5::pi / 0.995).nr, 80);
}

TEST(SearchTrial, StopsWithAStatusOfItsStepOnEveryUnusableRange) {
    TempFolder folder("runvard_modular");
    const std::string file = folder.file("curve.dat");
    write_curve(file);
    test_support::write_file(folder.file("title_only.dat"), "just a title\nno numbers here\n");
    test_support::write_file(folder.file("empty_first.sbx"),
                             "# sorbex curve document\n# curve 3 \"empty\"\n# curve 3 \"full\"\n0.1 5 1 0\n0.2 4 1 0\n");
    struct stop_case {
        const char* name;
        std::string file;
        int first, shannon;
        double dmax;
        int status;
        search_step step;
    };
    const stop_case cases[] = {
        {"shannon 0 leaves no point", file, 1, 0, 50.0, empty_range, search_step::range},
        {"first beyond the curve", file, 101, 8, 50.0, first_beyond_curve, search_step::range},
        {"first far beyond the curve", file, 2147483647, 8, 50.0, first_beyond_curve, search_step::range},
        {"Dmax 0", file, 1, 8, 0.0, dmax_not_positive, search_step::range},
        {"missing file", folder.file("missing.dat"), 1, 8, 50.0, sorbex_cannot_open, search_step::reading},
        {"file without a curve", folder.file("title_only.dat"), 1, 8, 50.0, vard5::no_such_curve,
         search_step::reading},
        {"empty first curve", folder.file("empty_first.sbx"), 1, 8, 50.0, empty_curve, search_step::reading},
        // A blank name reads no file, so no point; --first 0 stays 0 then.
        {"blank name", "", 1, 8, 50.0, empty_curve, search_step::reading},
        {"blank name, first 0", "", 0, 8, 50.0, empty_curve, search_step::reading},
        // One point is left, so one real-space point: the engine refuses it.
        {"one point", file, 100, 8, 50.0, vard5::too_few_real_space_points, search_step::engine},
    };
    for (const stop_case& c : cases) {
        const trial t = run_trial(c.file, c.first, c.shannon, c.dmax);
        EXPECT_EQ(t.status, c.status) << c.name;
        EXPECT_EQ(t.step, c.step) << c.name;
    }
}

// A search whose engine runs find no memory.
class starved_search : public autovard_data {
public:
    void before_kernels() override { throw std::bad_alloc(); }
};

TEST(SearchTrial, MemoryThatCannotBeHadIsTheRunsStatusNotTheEndOfTheProgram) {
    TempFolder folder("runvard_modular");
    const std::string file = folder.file("curve.dat");
    write_curve(file);
    starved_search search;
    search.input_file = util::fixed_text(file, autovard_data::name_length);
    EXPECT_EQ(search.run_at_dmax(50.0, false), vard5::out_of_memory);
    EXPECT_EQ(search.failed_step(), search_step::engine);
    search.release();
}

// A search whose output file finds no memory.
class starved_output : public autovard_data {
public:
    int write_output() override { throw std::bad_alloc(); }
};

TEST(Search, MemoryThatCannotBeHadForTheOutputFileIsTheSearchsStatus) {
    TempFolder folder("runvard_modular");
    const std::string file = folder.file("curve.dat");
    write_curve(file);
    starved_output search;
    search.input_file = util::fixed_text(file, autovard_data::name_length);
    search.output_file = util::fixed_text(folder.file("o.out"), autovard_data::name_length);
    search.rg = 2.0;
    EXPECT_EQ(search.run(), vard5::out_of_memory);
    EXPECT_EQ(search.failed_step(), search_step::output);
    EXPECT_TRUE(search.inputs.empty() && search.datasets.empty() && !search.system);
    EXPECT_FALSE(test_support::file_exists(folder.file("o.out")));
}

// A search whose engine run number `starved` (1 for the first) finds no memory; it counts the
// engine runs that reach the kernels.
class search_starved_at : public autovard_data {
public:
    explicit search_starved_at(int starved) : starved_(starved) {}
    void before_kernels() override {
        if (++runs == starved_) throw std::bad_alloc();
    }
    int runs = 0;

private:
    int starved_;
};

TEST(Search, ATrialWithoutMemoryEndsTheSearchAsTheFinalRunWould) {
    TempFolder folder("runvard_modular");
    const std::string file = folder.file("sphere.dat");
    test_support::write_sphere_curve(file, 30.0);
    const auto set_up = [&](autovard_data& search, const std::string& output) {
        search.input_file = util::fixed_text(file, autovard_data::name_length);
        search.output_file = util::fixed_text(folder.file(output), autovard_data::name_length);
        search.rg = std::sqrt(0.6) * 30.0;
    };
    // The whole search: 33 scan trials, the refinement's probes, and the final run.
    search_starved_at unstarved(0);
    set_up(unstarved, "whole.out");
    ASSERT_EQ(unstarved.run(), 0);
    const int refinement_probes = unstarved.runs - scan_points - 1;
    ASSERT_GT(refinement_probes, 2) << unstarved.runs;

    struct starve_case {
        const char* name;
        int run;
    };
    for (const starve_case c : {starve_case{"first scan trial", 1}, starve_case{"a scan trial", 17},
                                starve_case{"last scan trial", scan_points},
                                starve_case{"first refinement probe", scan_points + 1},
                                starve_case{"last refinement probe", scan_points + refinement_probes},
                                starve_case{"final run", scan_points + refinement_probes + 1}}) {
        search_starved_at search(c.run);
        set_up(search, "o.out");
        EXPECT_EQ(search.run(), vard5::out_of_memory) << c.name;
        // No later run: the search ends at the run that had no memory.
        EXPECT_EQ(search.runs, c.run) << c.name;
        EXPECT_EQ(search.dmax, 0.0) << c.name;
        EXPECT_TRUE(search.inputs.empty() && search.datasets.empty() && !search.system) << c.name;
        EXPECT_FALSE(test_support::file_exists(folder.file("o.out"))) << c.name;
    }
}

}  // namespace
}  // namespace runvard::modular
