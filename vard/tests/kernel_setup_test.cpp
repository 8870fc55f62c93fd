#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/design_matrix.hpp"
#include "numerics/numerical_helpers.hpp"
#include "problem.hpp"
#include "problem_definition.hpp"
#include "support/loaded_table.hpp"
#include "support/problem_job.hpp"

// Whole problem definitions and kernel set-ups in this process, every question answered in the
// table: the design matrix against independently computed scattering curves, the smearing
// blocks of the output file and the kernel-storage file that the job leaves.

namespace vard {
namespace {

using testing_support::sphere_curve;
using testing_support::sphere_intensity;
using testing_support::sphere_p;

class KernelSetupTest : public testing_support::LoadedTableTest {
protected:
    void SetUp() override {
        LoadedTableTest::SetUp();
        for (const auto& [keyword, value] : std::vector<std::pair<std::string, std::string>>{
                 {"EXPERT", "none"}, {"LKERN", "No"}, {"JOBTYP", "0"}, {"LZRMIN", "Yes"}, {"LZRMAX", "Yes"},
                 {"RMIN", "0"}, {"RMAX", "80"}, {"NREAL", "0"}, {"KERNEL", "kern.bin"}, {"IDET", "0"},
                 {"RAD56", "0"}, {"FWHM1", "0"}, {"FWHM2", "0"}, {"AH1", "0"}, {"LH1", "0"}, {"AW1", "0"},
                 {"LW1", "0"}, {"AH2", "0"}, {"LH2", "0"}, {"AW2", "0"}, {"LW2", "0"}, {"SPOT1", ""}, {"SPOT2", ""}}) {
            answer(keyword, value);
        }
    }

    // Defines the problem of the job's curve; the console goes to `console_`.
    void define(JobState& job) {
        testing::internal::CaptureStdout();
        define_problem(session_, job);
        console_ = testing::internal::GetCapturedStdout();
    }

    // The job's model curve for values p on all knots: the matrix maps p onto the measured
    // intensities (the data are divided by Imax, so the solution is p / Imax).
    static std::vector<double> model(const JobState& job, const std::vector<double>& p) {
        const Problem& problem = job.problem;
        const std::vector<double> free(p.begin() + (job.zero.izmin - 1), p.begin() + (job.zero.izmin - 1) + problem.nf);
        std::vector<double> curve(job.curve.size());
        numerics::pticr3(problem.design_matrix, free, curve);
        return curve;
    }

    EngineSession session_;
    std::string console_;
};

double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

const std::string both_conditions =
    "           Condition P(rmin) = 0 is used. \n           Condition P(rmax) = 0 is used. \n";

TEST_F(KernelSetupTest, SphereThroughTheDesignMatrix) {
    JobState job;
    job.curve = sphere_curve();
    const std::vector<double> measured = job.curve.intensity;
    define(job);
    const Problem& problem = job.problem;
    ASSERT_EQ(problem.nr, 81);
    ASSERT_EQ(problem.nf, 79);
    EXPECT_EQ(problem.kernel_source, KernelSource::compute);
    EXPECT_EQ(problem.imax, measured.front());
    EXPECT_EQ(job.curve.intensity.front(), 1.0);

    std::vector<double> p;
    for (const double r : problem.r) p.push_back(sphere_p(40.0, r));
    // The trapezoid rule on 81 knots reproduces the curve to a small part of its forward value.
    EXPECT_LT(largest_difference(model(job, p), measured), 2e-5 * measured.front());
    EXPECT_EQ(output(), both_conditions);
    EXPECT_EQ(console_, "   --  Arbitrary monodisperse system  --\n  Rmin=0,  Rmax is maximum particle diameter\n"
                        " Evaluating design matrix. Please wait...\n");
    EXPECT_EQ(job.kernel_file, "kern.bin");
}

TEST_F(KernelSetupTest, KernelFileOfTheSizeItsLayoutGives) {
    const struct {
        const char* name;
        std::string job;
        std::string rad56;
        std::string lzrmin;
        std::string nreal;
        std::size_t nf;
        bool radius_record;
    } cases[] = {
        {"spheres, both ends free", "1", "0", "No", "41", 41 - 1 - 2 + 2, false},
        {"monodisperse, default knots", "0", "0", "Yes", "0", 81 - 2 - 2 + 2, false},
        {"cylinders", "5", "20", "Yes", "51", 51 - 2 - 2 + 2, true},
        {"shells", "6", "0.3", "No", "31", 31 - 1 - 2 + 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer("JOBTYP", c.job);
        answer("RAD56", c.rad56);
        answer("LZRMIN", c.lzrmin);
        answer("LZRMAX", "Yes");
        answer("NREAL", c.nreal);
        JobState job;
        job.curve = sphere_curve();
        define(job);
        // Record 1: count, JOB, NR, RMIN, RMAX, r step, izmin, izmax and the matrix; record 2:
        // the table of 2500 values, ntab, ipow, step and rstep; record 3: RAD56. Each record's
        // data lie between two 4-byte lengths.
        const std::size_t count = c.nf * 100;
        const std::size_t expected = (4 + (4 + 4 + 4 + 8 + 8 + 8 + 4 + 4 + 8 * count) + 4) +
                                     (4 + (8 * 2500 + 4 + 4 + 8 + 8) + 4) + (c.radius_record ? 4 + 8 + 4 : 0);
        EXPECT_EQ(std::filesystem::file_size("kern.bin"), expected);
    }
}

// The sphere's curve smeared by a slit-height profile of the parameters ah, lh, by a fine
// Simpson rule over the (normalised, symmetric) trapezoid.
double height_smeared_sphere(double s, double ah, double lh) {
    const double top = (ah + lh) / 2;
    const int n = 2000;
    const double h = top / n;
    double weighted = 0.0;
    double area = 0.0;
    for (int k = 0; k <= n; ++k) {
        const double t = k * h;
        const double factor = (k == 0 || k == n) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
        const double weight = numerics::w(ah, lh, t);
        weighted += factor * weight * sphere_intensity(40.0, std::sqrt(s * s + t * t));
        area += factor * weight;
    }
    return weighted / area;
}

TEST_F(KernelSetupTest, SlitHeightSmearingMatchesAnIndependentIntegral) {
    answer("IDET", "1");
    answer("AH1", "0.04");
    answer("LH1", "0.02");
    JobState job;
    job.curve = sphere_curve();
    std::vector<double> smeared;
    for (const double s : job.curve.s) smeared.push_back(height_smeared_sphere(s, 0.04, 0.02));
    define(job);
    std::vector<double> p;
    for (const double r : job.problem.r) p.push_back(sphere_p(40.0, r));
    const std::vector<double> model_curve = model(job, p);
    EXPECT_LT(largest_difference(model_curve, smeared), 2e-4 * smeared.front());
    // Smearing lowers the forward part of the curve and fills its minima.
    EXPECT_LT(model_curve.front(), sphere_intensity(40.0, 0.004));
}

// The output file's lines from the first one that starts with `start`, `count` of them.
std::vector<std::string> lines_from(const std::string& text, const std::string& start, std::size_t count) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    bool found = false;
    while (std::getline(in, line) && lines.size() < count) {
        if (!found && line.rfind(start, 0) == 0) found = true;
        if (found) lines.push_back(line);
    }
    return lines;
}

TEST_F(KernelSetupTest, ExperimentalConditionsOfTwoRuns) {
    answer("IDET", "1");
    answer("FWHM1", "0.1");
    answer("AH1", "0.02");
    answer("LH1", "0");
    answer("AW2", "0.003");
    answer("LW2", "0.001");
    JobState job;
    job.curve = sphere_curve();
    job.curve.n1 = 60;
    job.runs = 2;
    define(job);
    const std::string text = output();
    const std::string first = "\n          Experimental conditions for the first run\n"
                              "          -----------------------------------------\n";
    const std::string second = "\n          Experimental conditions for the second run\n"
                               "          ------------------------------------------\n";
    const std::size_t heading1 = text.find(first);
    const std::size_t height = text.find("\n          Normalized slit-height distribution\n\n");
    const std::size_t wavelength = text.find("\n          Average wavelength = ");
    const std::size_t heading2 = text.find(second);
    const std::size_t width = text.find("\n          Normalized slit-width  distribution\n\n");
    ASSERT_EQ(text.rfind(both_conditions, 0), 0u);
    ASSERT_NE(heading1, std::string::npos);
    EXPECT_LT(heading1, height);
    EXPECT_LT(height, wavelength);
    EXPECT_LT(wavelength, heading2);
    EXPECT_LT(heading2, width);
    EXPECT_NE(width, std::string::npos);

    // 31 height pairs, four a line: t from 0 by 1/30 of 0.01; weights 1/AH = 50 below t = 0.01,
    // scaled so that the trapezoid area 50 * 0.01 * 29.5/30 becomes 0.5.
    const std::vector<std::string> pairs = lines_from(text, "    0.0000", 8);
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[0].substr(0, 40), "    0.0000 0.508E+02    0.0003 0.508E+02");
    EXPECT_EQ(pairs[7].size(), 60u);
    EXPECT_EQ(pairs[7].substr(40), "    0.0100 0.000E+00");
    // The wavelength listing is the normalised distribution: eleven points about 1 of unit area.
    const std::vector<std::string> moments = lines_from(text, "          Average wavelength = ", 1);
    // Mean 1 and spread sqrt(0.02 * sum of (1 - x)^2 w) = sqrt(0.0016) for the eleven points.
    EXPECT_EQ(moments[0], "          Average wavelength =   0.1000E+01 Second moment =   0.4000E-01");
    const std::vector<std::string> listing = lines_from(text.substr(wavelength), "    0.9000", 3);
    ASSERT_EQ(listing.size(), 3u);
    EXPECT_EQ(listing[0], "    0.9000 0.000E+00    0.9200 0.200E+01    0.9400 0.400E+01    0.9600 0.600E+01");
    EXPECT_EQ(listing[2], "    1.0600 0.400E+01    1.0800 0.200E+01    1.1000 0.000E+00");
    EXPECT_EQ(text.find("Normalized slit-height", heading2), std::string::npos);
}

TEST_F(KernelSetupTest, EachRunHasItsOwnSmearing) {
    answer("IDET", "1");
    answer("AH2", "0.05");
    answer("LH2", "0.01");
    answer("NREAL", "31");
    Curve two_runs = sphere_curve();
    two_runs.n1 = 60;
    JobState job;
    job.curve = two_runs;
    job.runs = 2;
    define(job);

    // The second run alone, with the same smearing as its first run: the same table reach.
    answer("AH1", "0.05");
    answer("LH1", "0.01");
    JobState alone;
    alone.curve.s.assign(two_runs.s.begin() + 60, two_runs.s.end());
    alone.curve.intensity.assign(two_runs.intensity.begin() + 60, two_runs.intensity.end());
    alone.curve.err.assign(two_runs.err.begin() + 60, two_runs.err.end());
    alone.curve.n1 = 40;
    define(alone);
    ASSERT_EQ(alone.problem.nf, job.problem.nf);
    for (int j = 0; j < job.problem.nf; ++j) {
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(job.problem.design_matrix[j * 100 + 60 + i], alone.problem.design_matrix[j * 40 + i])
                << "row " << i << " column " << j;
        }
    }
    // The first run is not smeared: its rows follow the unsmeared sphere.
    std::vector<double> p;
    for (const double r : job.problem.r) p.push_back(sphere_p(40.0, r));
    const std::vector<double> model_curve = model(job, p);
    for (int i = 0; i < 60; ++i) {
        EXPECT_NEAR(model_curve[i], sphere_intensity(40.0, two_runs.s[i]), 2e-5 * two_runs.intensity.front());
    }
}

TEST_F(KernelSetupTest, PointBeamIsNoSmearing) {
    JobState plain;
    plain.curve = sphere_curve();
    define(plain);
    answer("IDET", "2");
    JobState beam;
    beam.curve = sphere_curve();
    define(beam);
    ASSERT_EQ(beam.problem.design_matrix.size(), plain.problem.design_matrix.size());
    for (std::size_t k = 0; k < beam.problem.design_matrix.size(); ++k) {
        ASSERT_NEAR(beam.problem.design_matrix[k], plain.problem.design_matrix[k], 1e-12 * beam.problem.design_matrix[0]);
    }
    // Only the heading: no beam file, no wavelength listing.
    const std::string heading = "\n          Experimental conditions for the first run\n"
                                "          -----------------------------------------\n";
    EXPECT_EQ(output(), both_conditions + both_conditions + heading);
}

TEST_F(KernelSetupTest, BeamProfileFromAFile) {
    testing_support::write_file("beam.dat", "3 1.0\n0 1 0\n1 4 1\n0 1 0\n");
    answer("IDET", "2");
    answer("SPOT1", "beam.dat");
    JobState job;
    job.curve = sphere_curve();
    define(job);
    const std::string text = output();
    const std::vector<std::string> lines = lines_from(text, "                    Beam profile is read from file  ", 5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "                    Beam profile is read from file  beam.dat" + std::string(255 - 8, ' '));
    EXPECT_EQ(lines[1], "          Radially averaged and normalized profile");
    EXPECT_EQ(lines[2], "     with the step equal to       0.750  of Delta(s)");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4].size(), 30u);
    // A beam of some width smears the curve: the forward part drops.
    std::vector<double> p;
    for (const double r : job.problem.r) p.push_back(sphere_p(40.0, r));
    EXPECT_LT(model(job, p)[0], 0.999 * sphere_intensity(40.0, 0.004));
}

// Volume distribution of spheres, a Gaussian of radii about 30.
double radius_distribution(double r) { return std::exp(-0.5 * (r - 30.0) * (r - 30.0) / 16.0); }

TEST_F(KernelSetupTest, PolydisperseSpheresThroughTheDesignMatrix) {
    answer("JOBTYP", "1");
    answer("RMIN", "10");
    answer("RMAX", "50");
    answer("NREAL", "81");
    JobState job;
    job.curve = sphere_curve();
    // I(s) = 4.1888 * integral of D(R) R^3 a(sR)^2 dR, by a fine Simpson rule.
    for (std::size_t i = 0; i < job.curve.size(); ++i) {
        const double s = job.curve.s[i];
        const int n = 4000;
        const double h = 40.0 / n;
        double sum = 0.0;
        for (int k = 0; k <= n; ++k) {
            const double r = 10.0 + k * h;
            const double a = testing_support::sphere_amplitude(s * r);
            const double factor = (k == 0 || k == n) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
            sum += factor * radius_distribution(r) * r * r * r * a * a;
        }
        job.curve.intensity[i] = static_cast<double>(4.1888f) * sum * h / 3.0;
        job.curve.err[i] = 0.01 * job.curve.intensity[i];
    }
    const std::vector<double> measured = job.curve.intensity;
    define(job);
    EXPECT_EQ(session_.form.ipow, 3);
    EXPECT_EQ(job.problem.r.front(), 10.0);
    std::vector<double> d;
    for (const double r : job.problem.r) d.push_back(radius_distribution(r));
    EXPECT_LT(largest_difference(model(job, d), measured), 1e-4 * measured.front());
}

TEST_F(KernelSetupTest, FormFactorCountStaysForLaterJobs) {
    std::string table;
    for (int k = 0; k < 100; ++k) table += "     1.000" + std::string(k % 8 == 7 ? "\n" : "");
    testing_support::write_file("form.dat", "100 2 0.05\n" + table + "\n");
    answer("JOBTYP", "2");
    answer("FORFAC", "form.dat");
    answer("RMIN", "5");
    JobState polydisperse;
    polydisperse.curve = sphere_curve();
    define(polydisperse);
    // The table is the file's; its step does not follow the data's reach.
    EXPECT_EQ(session_.form.ntab, 100);
    EXPECT_EQ(session_.form.ipow, 2);
    EXPECT_DOUBLE_EQ(session_.form.step, 0.05);
    EXPECT_EQ(session_.form.tab[99], 1.0);

    answer("JOBTYP", "0");
    session_.form.ipow = 0;
    JobState next;
    next.curve = sphere_curve();
    define(next);
    EXPECT_EQ(session_.form.ntab, 100);
    EXPECT_EQ(session_.form.step, 80.0 * 0.4 / 99);
    EXPECT_EQ(session_.form.tab[99], basis_value(monodisperse, 0.0, 99 * session_.form.step));
}

TEST_F(KernelSetupTest, FlatParticlesTransformTheData) {
    answer("JOBTYP", "3");
    JobState job;
    job.curve = sphere_curve();
    const Curve measured = job.curve;
    define(job);
    double largest = 0.0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        largest = std::max(largest, measured.intensity[i] * (measured.s[i] * measured.s[i]));
    }
    EXPECT_EQ(job.problem.imax, largest);
    EXPECT_EQ(job.curve.intensity[10], measured.intensity[10] * (measured.s[10] * measured.s[10]) / largest);
    EXPECT_EQ(session_.form.ipow, 0);
    EXPECT_EQ(session_.form.tab[0], static_cast<double>(3.1416f));
}

}  // namespace
}  // namespace vard
