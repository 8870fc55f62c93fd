#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "numerics/numerical_helpers.hpp"
#include "problem.hpp"
#include "solution.hpp"
#include "support/configuration.hpp"
#include "support/engine_run.hpp"
#include "support/solution_problem.hpp"

// Whole jobs of the VARD program from a measured-looking curve to p(r), its errors, Rg and I(0):
// the sphere of radius 40 read from vard.cfg, its kernel read back, two jobs in one output
// file, and the other system types and experimental set-ups on curves whose answer is known.

namespace vard {
namespace {

using testing_support::make_directory;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::scratch_path;
using testing_support::write_file;

constexpr double sphere_radius = 40.0;
const double sphere_rg = std::sqrt(0.6) * sphere_radius;

using testing_support::Settings;

// The settings of the sphere job: the whole dialogue is answered, so standard input can be
// empty. ALPHA above 0 searches without the results dialogue; no plots.
const Settings sphere_settings = {
    {"PRINTER", "postscr"}, {"EXPERT", "none"},  {"INPUT1", "sphere.dat"}, {"INPUT2", "none"},
    {"NSKIP1", "0"},        {"NSKIP2", "0"},     {"OUTPUT", "vard.out"},   {"ISCALE", "1"},
    {"DEVIAT", "0.0"},      {"COEF", "0"},       {"LKERN", "No"},          {"JOBTYP", "0"},
    {"RMIN", "0"},          {"RMAX", "80"},      {"LZRMIN", "Yes"},        {"LZRMAX", "Yes"},
    {"KERNEL", "kern.bin"}, {"RAD56", "0"},      {"IDET", "0"},            {"NREAL", "0"},
    {"ALPHA", "2.0"},       {"PLOINP", "No"},    {"PLOALPH", "No"},        {"PLORES", "No"},
    {"EVAERR", "Yes"},      {"PLOERR", "No"},
};

std::string configuration(const Settings& changes, bool with_next_job = true) {
    return testing_support::configuration("Whole jobs of the engine", sphere_settings, changes, with_next_job);
}

// A data file: the title, then s, I and err of the points s0 + i ds, i = 0 .. count - 1, with a
// relative error of 1 % (plus an absolute floor) and Gaussian noise of that size.
std::string curve_file(const std::string& title, double s0, double ds, int count,
                       const std::function<double(double)>& intensity, unsigned seed, double floor = 0.0) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> deviate(0.0, 1.0);
    std::string text = title + "\n";
    char line[100];
    for (int i = 0; i < count; ++i) {
        const double s = s0 + i * ds;
        const double exact = intensity(s);
        const double err = 0.01 * exact + floor;
        std::snprintf(line, sizeof line, "%.7e %.7e %.7e\n", s, exact + err * deviate(generator), err);
        text += line;
    }
    return text;
}

double sphere_intensity(double s) { return testing_support::sphere_intensity(sphere_radius, s); }

// The sphere of the issue: s = 0.004 i, i = 1..100, 1 % noise.
const std::string sphere_data = curve_file("Sphere of radius 40, 1 % noise", 0.004, 0.004, 100, sphere_intensity, 40);

// --- Reading the output file ------------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<double> numbers_of(const std::string& line) {
    std::vector<double> values;
    std::istringstream stream(line);
    for (double value = 0.0; stream >> value;) values.push_back(value);
    return values;
}

std::string word(const std::string& line, int n) {
    std::istringstream stream(line);
    std::string w;
    for (int k = 0; k < n && stream >> w; ++k) {
    }
    return w;
}

// What one job wrote after its ALPHA table.
struct JobResults {
    std::vector<double> r, p, error;
    std::vector<std::vector<double>> fit_rows;
    double total = 0.0;
    std::string quality;
    double rg_reciprocal = 0.0;
    double i0_reciprocal = 0.0;
    double rg_real = 0.0;
    double rg_error = 0.0;
    double i0_real = 0.0;
    double i0_error = 0.0;
};

bool starts_with(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }

// The results of the job that begins at line `first` of the file.
JobResults job_results(const std::vector<std::string>& lines, std::size_t first = 0) {
    JobResults job;
    std::size_t i = first;
    for (; i < lines.size() && lines[i].find("Final results") == std::string::npos; ++i) {
    }
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (starts_with(line, "           Total  estimate : ")) {
            job.total = std::stod(line.substr(29, 5));
            job.quality = line.substr(45, 14);
        } else if (line == "      S          J EXP       ERROR       J REG       I REG") {
            for (i += 2; i < lines.size() && !lines[i].empty(); ++i) job.fit_rows.push_back(numbers_of(lines[i]));
        } else if (line.size() == 33 && line.find("      ERROR") == 22) {
            for (i += 2; i < lines.size() && !lines[i].empty() && lines[i].find("space") == std::string::npos; ++i) {
                const std::vector<double> row = numbers_of(lines[i]);
                job.r.push_back(row.at(0));
                job.p.push_back(row.at(1));
                job.error.push_back(row.at(2));
            }
            const std::string& reciprocal = lines.at(i);
            const std::string& real = lines.at(i + 1);
            job.rg_reciprocal = std::stod(word(reciprocal, 5));
            job.i0_reciprocal = std::stod(reciprocal.substr(reciprocal.rfind('=') + 1));
            // "(5X,'Real space: Rg = ',F7.2,' +-',F6.3,'  I(0) = ',E12.4,' +-',E12.4)"
            job.rg_real = std::stod(word(real, 5));
            job.rg_error = std::stod(real.substr(32, 6));
            job.i0_real = std::stod(real.substr(47, 12));
            job.i0_error = std::stod(real.substr(62, 12));
            return job;
        }
    }
    ADD_FAILURE() << "no distribution table after line " << first;
    return job;
}

// The relative L2 distance of p from the exact distribution scaled to the same I(0) (4 pi
// times the trapezoid integral) as the solution's.
double relative_misfit(const JobResults& job, const std::function<double(double)>& exact) {
    std::vector<double> scaled(job.r.size());
    for (std::size_t j = 0; j < job.r.size(); ++j) scaled[j] = exact(job.r[j]);
    const double scale = numerics::trap(job.r, job.p) / numerics::trap(job.r, scaled);
    double misfit = 0.0;
    double norm = 0.0;
    for (std::size_t j = 0; j < job.r.size(); ++j) {
        misfit += std::pow(job.p[j] - scale * scaled[j], 2);
        norm += std::pow(scale * scaled[j], 2);
    }
    return std::sqrt(misfit / norm);
}

// Mean r of the distribution, weighted by p.
double mean_r(const JobResults& job) {
    std::vector<double> rp(job.r.size());
    for (std::size_t j = 0; j < job.r.size(); ++j) rp[j] = job.r[j] * job.p[j];
    return numerics::trap(job.r, rp) / numerics::trap(job.r, job.p);
}

// Each text must follow the one before it in the file.
void expect_in_order(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": [" << part << "]";
        at = found + part.size();
    }
}

struct JobRun {
    std::string directory;
    testing_support::ProgramRun program;
    std::string output;
};

JobRun run_vard(const std::vector<std::pair<std::string, std::string>>& files, const std::string& answers,
             const std::string& directory = make_directory("job")) {
    for (const auto& [name, content] : files) write_file(directory + name, content);
    const std::string input = scratch_path("answers");
    write_file(input, answers);
    JobRun run{directory, run_program(VARD_PROGRAM, directory, input), ""};
    run.output = read_file(directory + "vard.out");
    return run;
}

const std::string alpha_header = "     Alpha    Discrp  Oscill  Stabil  Sysdev  Positv  Valcen    Total   \n";

// --- The sphere of radius 40 --------------------------------------------------------------------

TEST(SphereJobTest, ThePhasesWriteTheirBlocksAndTheSphereComesBack) {
    const JobRun run = run_vard({{"vard.cfg", configuration({})}, {"sphere.dat", sphere_data}}, "");
    ASSERT_EQ(run.program.exit_status, 0) << run.program.console << run.program.errors;

    // The number of knots that NREAL 0 takes for 100 points: 10 (q / 10) + 1 with q = 8 sqrt(100).
    const int nr = 81;
    expect_in_order(run.output,
                    {"\n           ####    V A R D   ---   Version 4.6                       ####\n\n",
                     "           ===    Run No   1   ===\n Run title:  Sphere of radius 40, 1 % noise\n\n\n",
                     "   *******    Input file(s) : sphere.dat\n",
                     "           Condition P(rmin) = 0 is used. \n           Condition P(rmax) = 0 is used. \n",
                     "\n          Highest ALPHA is found to be ", "\n  The measure of inconsistency AN1 equals to  ",
                     alpha_header, "\n          ***  Golden section search to maximize estimate ***\n" + alpha_header,
                     "\n\n\n\n             ####            Final results            ####\n\n",
                     " Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN\n", " Weight   ",
                     " Sigma    ", " Ideal    ", " Current  ", "                - - - - - -", " Estimate ",
                     "\n  Angular   range    :     from    0.0040   to    0.4000\n"
                     "  Real space range   :     from      0.00   to     80.00\n\n  Highest ALPHA (theor) : ",
                     "                 JOB = 0\n  Current ALPHA         : ", "\n\n           Total  estimate : ",
                     "\n      S          J EXP       ERROR       J REG       I REG\n\n",
                     "\n           Distance distribution  function of particle  \n\n\n"
                     "       R          P(R)      ERROR\n\n",
                     "          Reciprocal space: Rg = ", "\n     Real space: Rg = "});
    EXPECT_EQ(run.output.find("Warning"), std::string::npos);
    EXPECT_EQ(run.output.find("Coefficient"), std::string::npos);

    const JobResults job = job_results(lines_of(run.output));
    ASSERT_EQ(job.r.size(), static_cast<std::size_t>(nr));
    // One extrapolated row (s(1) is one spacing out), then the 100 measured points.
    ASSERT_EQ(job.fit_rows.size(), 101u);
    EXPECT_EQ(job.fit_rows[0].size(), 2u);
    EXPECT_EQ(job.fit_rows[0][0], 0.0);
    for (std::size_t k = 1; k < job.fit_rows.size(); ++k) EXPECT_EQ(job.fit_rows[k].size(), 5u);
    // The real-space line is the file's last.
    EXPECT_TRUE(run.output.ends_with("\n"));
    EXPECT_EQ(lines_of(run.output).back().substr(0, 22), "     Real space: Rg = ");

    EXPECT_NEAR(job.rg_real, sphere_rg, 0.01 * sphere_rg);
    EXPECT_NEAR(job.rg_reciprocal, sphere_rg, 0.02 * sphere_rg);
    EXPECT_LT(relative_misfit(job, [](double r) { return testing_support::sphere_p(sphere_radius, r); }), 0.05);
    EXPECT_EQ(job.p.front(), 0.0);
    EXPECT_EQ(job.p.back(), 0.0);
    EXPECT_EQ(job.error.front(), 0.0);
    EXPECT_EQ(job.error.back(), 0.0);
    EXPECT_GT(job.error[nr / 2], 0.0);
    EXPECT_GT(job.rg_error, 0.0);
    EXPECT_GT(job.i0_error, 0.0);
    // The word of the total as shown (three decimals: either side of a rounded bound).
    EXPECT_TRUE(job.quality == quality_word(job.total - 5e-4) || job.quality == quality_word(job.total + 5e-4))
        << job.total << " [" << job.quality << "]";

    // The kernel-storage file: record 1 (count, JOB, NR, RMIN, RMAX, r step, izmin, izmax, the
    // matrix) and record 2 (the basis-function table of 2500 values, ntab, ipow, step, rstep),
    // each framed by two 4-byte length words; no record 3 for JOB 0.
    const std::size_t points = 100;
    const std::size_t free_values = nr - 2;
    const std::size_t record1 = 4 + 4 + 4 + 3 * 8 + 4 + 4 + 8 * free_values * points;
    const std::size_t record2 = 8 * 2500 + 4 + 4 + 8 + 8;
    EXPECT_EQ(read_file(run.directory + "kern.bin").size(), (4 + record1 + 4) + (4 + record2 + 4));

    const double largest_p = *std::max_element(job.p.begin(), job.p.end());
    const double largest_error = *std::max_element(job.error.begin(), job.error.end());
    std::printf("[ sphere    ] Rg real %.2f +- %.3f (exact %.2f), Rg reciprocal %.2f, I(0) %.4e +- %.4e "
                "(reciprocal %.4e, exact %.4e), p(r) L2 misfit %.4f, largest p(r) error %.2f %% of the peak, "
                "total %.3f\n",
                job.rg_real, job.rg_error, sphere_rg, job.rg_reciprocal, job.i0_real, job.i0_error,
                job.i0_reciprocal, 4 * std::numbers::pi * std::pow(sphere_radius, 3) / 3,
                relative_misfit(job, [](double r) { return testing_support::sphere_p(sphere_radius, r); }),
                100.0 * largest_error / largest_p, job.total);
}

TEST(SphereJobTest, AKernelReadBackGivesTheSameDistribution) {
    const JobRun first = run_vard({{"vard.cfg", configuration({})}, {"sphere.dat", sphere_data}}, "");
    ASSERT_EQ(first.program.exit_status, 0) << first.program.console << first.program.errors;
    // The second run of the program takes everything of the problem from kern.bin.
    const JobRun second = run_vard({{"vard.cfg", configuration({{"LKERN", "Y"}, {"OUTPUT", "vard.out"}})}}, "",
                                first.directory);
    ASSERT_EQ(second.program.exit_status, 0) << second.program.console << second.program.errors;
    EXPECT_NE(second.output.find("\n The intergal kernel corresponding to JOB = 0,\n"
                                 " NR =  81, RMIN =  0.00, RMAX =  80.00  is read\n\n"),
              std::string::npos);
    const JobResults computed = job_results(lines_of(first.output));
    const JobResults read = job_results(lines_of(second.output));
    EXPECT_EQ(read.r, computed.r);
    EXPECT_EQ(read.p, computed.p);
    EXPECT_EQ(read.rg_real, computed.rg_real);
    EXPECT_EQ(read.fit_rows, computed.fit_rows);
}

TEST(SphereJobTest, TwoJobsFromTheConsoleWriteOneOutputFile) {
    // NEXTJOB "S" (same conditions) asks only for the data file and reads the kernel back.
    const JobRun run = run_vard({{"vard.cfg", configuration({}, false)}, {"sphere.dat", sphere_data}}, "S\nsphere.dat\nN\n");
    ASSERT_EQ(run.program.exit_status, 0) << run.program.console << run.program.errors;
    const std::string banner = "           ####    V A R D   ---   Version 4.6                       ####";
    const std::vector<std::string> lines = lines_of(run.output);
    std::vector<std::size_t> banners;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == banner) banners.push_back(i);
    }
    ASSERT_EQ(banners.size(), 2u);
    // The second banner follows the first job's real-space line.
    EXPECT_EQ(lines[banners[1] - 2].substr(0, 22), "     Real space: Rg = ");
    const std::string second_job = run.output.substr(run.output.find(banner, run.output.find(banner) + 1));
    EXPECT_NE(second_job.find(" The intergal kernel corresponding to JOB = 0,"), std::string::npos);
    const JobResults first = job_results(lines, banners[0]);
    const JobResults second = job_results(lines, banners[1]);
    EXPECT_EQ(second.p, first.p);
    EXPECT_NEAR(second.rg_real, sphere_rg, 0.01 * sphere_rg);
}

// --- Other system types and experimental set-ups ------------------------------------------------

// Gaussian of the given mean and width.
std::function<double(double)> gaussian(double mean, double width) {
    return [=](double r) { return std::exp(-0.5 * std::pow((r - mean) / width, 2)); };
}

// The intensity at s of a distribution p on [rmin, rmax] with the basis function of a system
// type: the integral of p(r) r^ipow K(s r) by Simpson's rule on 600 intervals.
std::function<double(double)> distribution_intensity(int job, double rad56, const std::function<double(double)>& p,
                                                     double rmin, double rmax) {
    return [=](double s) {
        const int intervals = 600;
        const double h = (rmax - rmin) / intervals;
        double sum = 0.0;
        for (int k = 0; k <= intervals; ++k) {
            const double r = rmin + k * h;
            const double weight = (k == 0 || k == intervals) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
            sum += weight * p(r) * std::pow(r, basis_power(job, rad56)) * basis_value(job, rad56, s * r);
        }
        return sum * h / 3.0;
    };
}

double disk_amplitude(double x) { return x < 1e-8 ? 1.0 : 2.0 * std::cyl_bessel_j(1.0, x) / x; }

// The sphere curve seen through a slit of height h: the mean of I(sqrt(s^2 + t^2)) for t in
// [0, h/2], by Simpson's rule.
double slit_smeared_sphere(double s, double h) {
    const int intervals = 200;
    const double dt = 0.5 * h / intervals;
    double sum = 0.0;
    for (int k = 0; k <= intervals; ++k) {
        const double t = k * dt;
        const double weight = (k == 0 || k == intervals) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
        sum += weight * sphere_intensity(std::sqrt(s * s + t * t));
    }
    return sum * dt / 3.0 / (0.5 * h);
}

// The sphere's form factor for JOB 2, in the form-factor file's layout: count, power of r and
// step, then the values eight to a line in fields of ten characters.
std::string sphere_form_factor_file() {
    const int count = 2500;
    const double step = 0.01;
    std::string text = std::to_string(count) + " 3 " + std::to_string(step) + "\n";
    char field[20];
    for (int i = 0; i < count; ++i) {
        const double a = numerics::sphamp(i * step);
        std::snprintf(field, sizeof field, "%10.3E", static_cast<double>(4.1888f) * a * a);
        text += field;
        if (i % 8 == 7 || i == count - 1) text += "\n";
    }
    return text;
}

struct SystemCase {
    std::string name;
    Settings settings;
    std::vector<std::pair<std::string, std::string>> files;  // besides vard.cfg
    // The checked number: its name, the value the job gave, the expected one and the tolerance.
    std::string quantity;
    std::function<double(const JobResults&)> measured;
    double expected;
    double tolerance;
    std::string marker;  // a line of the output file the set-up writes
};

TEST(SystemTypesTest, EachTypeAndSetUpGivesItsKnownAnswer) {
    const auto polydisperse_spheres = distribution_intensity(1, 0.0, gaussian(50.0, 5.0), 20.0, 80.0);
    const std::string spheres_data = curve_file("Polydisperse spheres, radii 50 +- 5", 0.002, 0.002, 100,
                                                polydisperse_spheres, 1);
    const double thickness = 40.0;
    const double disk_radius = 20.0;
    const double cylinder_radius = 10.0;
    const auto rg = [](const JobResults& job) { return job.rg_real; };
    const std::vector<SystemCase> cases = {
        {"JOB 1: volume distribution of polydisperse spheres",
         {{"JOBTYP", "1"}, {"RMIN", "20"}, {"RMAX", "80"}},
         {{"sphere.dat", spheres_data}},
         "mean radius",
         mean_r,
         50.0,
         1.0,
         "           Volume distribution function of hard spheres "},
        {"JOB 2: the same spheres through a form-factor file",
         {{"JOBTYP", "2"}, {"RMIN", "20"}, {"RMAX", "80"}, {"FORFAC", "sphere.ff"}},
         {{"sphere.dat", spheres_data}, {"sphere.ff", sphere_form_factor_file()}},
         "mean radius",
         mean_r,
         50.0,
         1.0,
         "           Size (NUMBER*R**3) distribution function"},
        {"JOB 3: lamellae of thickness 40, Rg of the thickness T / sqrt(12)",
         {{"JOBTYP", "3"}, {"RMAX", "40"}, {"LZRMIN", "No"}},
         {{"sphere.dat", curve_file("Lamellae 40 thick", 0.005, 0.005, 60,
                                    [=](double s) {
                                        const double x = 0.5 * s * thickness;
                                        return std::pow(std::sin(x) / x, 2) / (s * s);
                                    },
                                    3)}},
         "Rg of the thickness",
         rg,
         thickness / std::sqrt(12.0),
         0.03 * thickness / std::sqrt(12.0),
         "           Characteristic function of particle thickness"},
        {"JOB 4: rods of circular section of radius 20, Rg of the section R / sqrt(2)",
         {{"JOBTYP", "4"}, {"RMAX", "40"}},
         {{"sphere.dat", curve_file("Rods of radius 20", 0.005, 0.005, 80,
                                    [=](double s) { return std::pow(disk_amplitude(s * disk_radius), 2) / s; }, 4)}},
         "Rg of the section",
         rg,
         disk_radius / std::sqrt(2.0),
         0.02 * disk_radius / std::sqrt(2.0),
         "           Distance distribution function of cross-section"},
        {"JOB 5: long cylinders of radius 10, lengths 100 +- 10",
         {{"JOBTYP", "5"}, {"RAD56", "10"}, {"RMIN", "50"}, {"RMAX", "150"}},
         {{"sphere.dat", curve_file("Cylinders of radius 10", 0.002, 0.003, 100,
                                    [=](double s) {
                                        return std::pow(disk_amplitude(s * cylinder_radius), 2) *
                                               distribution_intensity(5, cylinder_radius, gaussian(100.0, 10.0), 50.0,
                                                                      150.0)(s);
                                    },
                                    5)}},
         "mean length",
         mean_r,
         100.0,
         3.0,
         "           Length distribution function of long cylinders "},
        {"JOB 6: spherical shells 0.2 thick, outer radii 50 +- 5",
         {{"JOBTYP", "6"}, {"RAD56", "0.2"}, {"RMIN", "20"}, {"RMAX", "80"}},
         {{"sphere.dat", curve_file("Shells", 0.002, 0.002, 100,
                                    distribution_intensity(6, 0.2, gaussian(50.0, 5.0), 20.0, 80.0), 6)}},
         "mean radius",
         mean_r,
         50.0,
         1.0,
         "           Surface distribution function of spherical shells"},
        {"IDET 1: the sphere seen through a slit of height 0.02",
         {{"IDET", "1"}, {"FWHM1", "0"}, {"AH1", "0.02"}, {"LH1", "0"}, {"AW1", "0"}, {"LW1", "0"}},
         {{"sphere.dat", curve_file("Slit-smeared sphere", 0.004, 0.004, 100,
                                    [](double s) { return slit_smeared_sphere(s, 0.02); }, 7)}},
         "Rg",
         rg,
         sphere_rg,
         0.02 * sphere_rg,
         "          Normalized slit-height distribution"},
        {"IDET 2: the sphere with a point beam from a beam-profile file",
         {{"IDET", "2"}, {"FWHM1", "0"}, {"SPOT1", "beam.dat"}},
         {{"sphere.dat", sphere_data}, {"beam.dat", "1 1.0\n1.0\n"}},
         "Rg",
         rg,
         sphere_rg,
         0.01 * sphere_rg,
         "                    Beam profile is read from file  beam.dat"},
        {"two runs: the second at a third of the intensity is scaled back",
         {{"INPUT2", "second.dat"}},
         {{"sphere.dat", curve_file("Sphere, first run", 0.004, 0.004, 50, sphere_intensity, 8, 2.68)},
          {"second.dat", curve_file("Sphere, second run", 0.1, 0.004, 76,
                                    [](double s) { return sphere_intensity(s) / 3.0; }, 9, 2.68 / 3.0)}},
         "Rg",
         rg,
         sphere_rg,
         0.02 * sphere_rg,
         " Coefficient for the second run is found to be"},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> files = c.files;
        files.emplace_back("vard.cfg", configuration(c.settings));
        const JobRun run = run_vard(files, "");
        ASSERT_EQ(run.program.exit_status, 0) << run.program.console << run.program.errors;
        EXPECT_NE(run.output.find(c.marker), std::string::npos) << run.output;
        const JobResults job = job_results(lines_of(run.output));
        const double value = c.measured(job);
        EXPECT_NEAR(value, c.expected, c.tolerance) << c.quantity;
        std::printf("[ system    ] %-70s %s %.3f (expected %.3f), Rg real %.3f, Rg reciprocal %.3f, total %.3f\n",
                    c.name.c_str(), c.quantity.c_str(), value, c.expected, job.rg_real, job.rg_reciprocal, job.total);
    }
}

}  // namespace
}  // namespace vard
