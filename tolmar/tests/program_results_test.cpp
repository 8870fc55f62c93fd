// Whole-program runs of tolmar on data files: the results and their layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "sphere_curve.hpp"
#include "tolmar/guinier.hpp"
#include "two_spheres.hpp"

namespace {

using namespace tolmar_test;

// The nine CSV column names, in the order every CSV row must follow: `fields[1]` is Rg,
// `fields[3]` is I(0), `fields[7]` is Quality and `fields[8]` is Aggregated. The tests below
// compare it with the first output line and put it in front of expected CSV outputs.
const char* const csv_header = "File,Rg,Rg StDev,I(0),I(0) StDev,First point,Last point,Quality,Aggregated\n";

class TolmarResults : public TwoSphereFiles {};

// Cuts at every separator and knows no quoting. A line ending in a separator loses its empty last
// field, since `getline` fails at the end. The trailing newline of a run's output stays in the
// last field, so only the leading fields are parsed.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

// The records of a text as a CSV reader (RFC 4180) takes them, with `separator` between fields: a
// field between double quotes holds separators, line ends and doubled double quotes.
std::vector<std::vector<std::string>> records_of(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        // Inside quotes a doubled quote becomes one literal quote and `k` skips its second half,
        // so `""q""` inside quotes gives `"q"`.
        if (quoted && c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
            field += '"';
            ++k;
        } else if (c == '"' && (quoted || field.empty())) {
            quoted = !quoted;
        } else if (!quoted && c == separator) {
            fields.push_back(field);
            field.clear();
        } else if (!quoted && c == '\n') {
            fields.push_back(field);
            field.clear();
            records.push_back(fields);
            fields.clear();
        } else {
            field += c;
        }
    }
    // Text after the last line end is never pushed, so a record counts only once its newline has
    // arrived.
    return records;
}

TEST_F(TolmarResults, CsvAndSsvRowsKeepTheirNineValuesWhateverTheFileName) {
    // One name holds a comma and quotes, one a line end and one a space, each of which breaks a
    // naive CSV or SSV row; s20.dat keeps an ordinary name.
    const std::vector<std::string> names = {"a,b \"q\".dat", "two\nlines.dat", "my data.dat", "s20.dat"};
    // `k + 1 < size` skips s20.dat itself, which already exists. Each copy has the same curve, so
    // every row must give Rg 15.5181.
    for (std::size_t k = 0; k + 1 < names.size(); ++k)
        std::filesystem::copy_file(folder.file("s20.dat"), folder.file(names[k]));
    std::vector<std::string> arguments = names;
    // The format words go first, so `arguments[1]` is the format word that the SSV run below
    // overwrites.
    arguments.insert(arguments.begin(), {"-f", "csv"});
    const ProgramRun csv = run_tolmar(folder.path(), arguments);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // An ordinary name keeps its row byte for byte.
    EXPECT_TRUE(csv.out.ends_with("\ns20.dat,15.5181,0.298085,995.555,1.962,4,36,0.945887,0\n")) << csv.out;
    const auto csv_rows = records_of(csv.out, ',');
    // Expects the header plus one record per name, 1 + 4 = 5. A name whose newline was left
    // unquoted would add a record.
    ASSERT_EQ(csv_rows.size(), names.size() + 1) << csv.out;
    for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_EQ(csv_rows[k + 1].size(), 9u) << csv.out;
        EXPECT_EQ(csv_rows[k + 1][0], names[k]);
        EXPECT_EQ(csv_rows[k + 1][1], "15.5181");
    }

    arguments[1] = "ssv";
    const ProgramRun ssv = run_tolmar(folder.path(), arguments);
    ASSERT_EQ(ssv.status, 0) << ssv.err;
    const auto ssv_rows = records_of(ssv.out, ' ');
    // SSV has no header, so there is one record per name. The name is the last of the nine fields
    // and Rg is the first.
    ASSERT_EQ(ssv_rows.size(), names.size()) << ssv.out;
    for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_EQ(ssv_rows[k].size(), 9u) << ssv.out;
        EXPECT_EQ(ssv_rows[k][8], names[k]);
        EXPECT_EQ(ssv_rows[k][0], "15.5181");
    }
}

TEST_F(TolmarResults, SphereRadiiOfGyrationAndForwardIntensities) {
    const ProgramRun run = run_tolmar(folder.path(), {"-f", "csv", "s20.dat", "s50.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::istringstream out(run.out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line + "\n", csv_header);
    // The exact Rg of a sphere is sqrt(0.6)·R. For R = 20 that is 15.4919, and the 2 % tolerance
    // of 0.31 covers the 15.5181 found. For R = 50 it is 38.7298, with a tolerance of 0.77, while
    // 39.1267 is found.
    const double radii[2] = {20.0, 50.0};
    const double forward[2] = {1000.0, 250.0};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(std::getline(out, line));
        const std::vector<std::string> fields = split(line, ',');
        ASSERT_EQ(fields.size(), 9u) << line;
        const double exact_rg = std::sqrt(0.6) * radii[k];
        EXPECT_NEAR(std::stod(fields[1]), exact_rg, 0.02 * exact_rg) << line;
        EXPECT_NEAR(std::stod(fields[3]), forward[k], 0.03 * forward[k]) << line;
        EXPECT_GT(std::stod(fields[2]), 0.0) << line;
        EXPECT_GT(std::stod(fields[7]), 0.0) << line;
        EXPECT_LE(std::stod(fields[7]), 1.0) << line;
        EXPECT_EQ(fields[8], "0");
    }
}

// With one data file and no `-o`, the result is written as text, not as a table. Rg 15.5181 ±
// 0.298 rounds to 15.5 ± 0.3, which is 2 %. Points 4 to 36 inclusive make 33.
TEST_F(TolmarResults, OneDataFileIsVerbose) {
    const ProgramRun run = run_tolmar(folder.path(), {"s20.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Rg   =   15.5 +/- 0.3 (2%)\n"
              "I(0) =   996 +/- 2\n"
              "Points   4 to 36 (33 total)\n"
              "Quality: 95%\n");
}

TEST_F(TolmarResults, TwoDataFilesGiveATable) {
    const ProgramRun run = run_tolmar(folder.path(), {"s20.dat", "s50.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, table_header + s20_row() + s50_row());
}

// The extension is matched in any case. The result goes only to the file, so standard output stays
// empty.
TEST_F(TolmarResults, AnOutputFileNamedCsvInAnyCaseGetsCsvWithItsHeader) {
    const ProgramRun run = run_tolmar(folder.path(), {"-o", "res.CSV", "s20.dat", "s50.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder.file("res.CSV")), std::string(csv_header) +
                                                     "s20.dat,15.5181,0.298085,995.555,1.962,4,36,0.945887,0\n"
                                                     "s50.dat,39.1267,0.731372,249.539,0.582196,10,40,0.877402,0\n");
}

// Options may come between data files, and option names and values are taken in any case.
// `--Format SSV` wins over the `.csv` extension.
TEST_F(TolmarResults, AFormatNameOverridesTheExtensionAndSsvHasNoHeader) {
    const ProgramRun run = run_tolmar(folder.path(), {"s20.dat", "--output", "res.csv", "--Format", "SSV", "s50.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(folder.file("res.csv")),
              "15.5181 0.298085 995.555 1.962 4 36 0.945887 0 s20.dat\n"
              "39.1267 0.731372 249.539 0.582196 10 40 0.877402 0 s50.dat\n");
}

// The only dot is in the folder name, so `res` has no extension and gets the table layout.
TEST_F(TolmarResults, AnOutputNameWhoseLastDotIsInAFolderGetsATable) {
    std::filesystem::create_directory(folder.file("old.dir"));
    const ProgramRun run = run_tolmar(folder.path(), {"-o", "old.dir/res", "s20.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(folder.file("old.dir/res")), table_header + s20_row());
}

// With `-o` even a single data file gets a table, not the verbose text.
TEST_F(TolmarResults, OneDataFileWithAnOutputFileGetsATable) {
    const ProgramRun run = run_tolmar(folder.path(), {"s50.dat", "-o", "res"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(folder.file("res")), table_header + s50_row());
}

// The `.ssv` extension picks SSV, and the old text is gone, not kept ahead of the row.
TEST_F(TolmarResults, AnExistingOutputFileIsTruncated) {
    write_file(folder.file("res.ssv"), "old text that must go\n");
    const ProgramRun run = run_tolmar(folder.path(), {"-o", "res.ssv", "s20.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(folder.file("res.ssv")), "15.5181 0.298085 995.555 1.962 4 36 0.945887 0 s20.dat\n");
}

// The data file `-` is read from standard input, and the name column shows `-`.
TEST_F(TolmarResults, StandardInputIsTheDataFileDash) {
    const ProgramRun run = run_tolmar(folder.path(), {"-f", "csv", "-"}, folder.file("s20.dat"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string(csv_header) + "-,15.5181,0.298085,995.555,1.962,4,36,0.945887,0\n");
}

TEST_F(TolmarResults, OptionsChangeTheSearch) {
    // A longer minimum interval and tighter s·Rg limits give another interval.
    const ProgramRun run =
        run_tolmar(folder.path(), {"-f", "ssv", "--mininterval", "20", "--smaxrg", "1.0", "--sminrg", "0.5", "s20.dat"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> fields = split(run.out, ' ');
    ASSERT_EQ(fields.size(), 9u) << run.out;
    // SSV fields 4 and 5 are the first and last point numbers of the interval found.
    const int first = std::stoi(fields[4]);
    const int last = std::stoi(fields[5]);
    // The count is inclusive: points 4 to 36 count 33.
    EXPECT_GE(last - first + 1, 20);
    // s = 0.002·k for point k: both ends within the limits for the Rg found.
    const double rg = std::stod(fields[0]);
    // Allows 1 % over each s·Rg limit, 0.505 and 1.01, for the rounding of the printed Rg.
    EXPECT_LT(0.002 * first * rg, 0.5 * 1.01);
    EXPECT_LT(0.002 * last * rg, 1.0 * 1.01);
}

// A sphere of radius 20 plus as much forward scattering again from large aggregates, whose
// Guinier term exp(−(100 s)²/3) falls off within the first points; each point off by ±1 % in turn.
void write_aggregated_curve(const std::string& path) {
    // k runs from 1 to 200, so x runs from 0.04 to 8 and s = x/20 from 0.002 to 0.4. The sphere
    // amplitude tends to 1 as x falls, so each of the two parts starts near 1000. The aggregate
    // term is exp(−0.04/3) ≈ 0.99 of its start at k = 1, 0.26 at k = 10 and 0.005 at k = 20.
    std::vector<tolmar::GuinierPoint> points;
    for (int k = 1; k <= 200; ++k) {
        const double x = 8.0 * k / 200;
        const double s = x / 20.0;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = 1000.0 * amplitude * amplitude + 1000.0 * std::exp(-(s * 100.0) * (s * 100.0) / 3.0);
        // Odd points are raised 1 % and even ones lowered 1 %. The error is 1 % of the undisturbed
        // intensity, and the last value is the point number k.
        points.push_back({s, intensity * (k % 2 == 1 ? 1.01 : 0.99), 0.01 * intensity, k});
    }
    write_curve(path, points);
}

// Uses a bare TempFolder, so agg.dat is the only file in the folder.
TEST(TolmarAggregation, AnAggregatedCurveIsFlagged) {
    TempFolder folder;
    write_aggregated_curve(folder.file("agg.dat"));
    const ProgramRun verbose = run_tolmar(folder.path(), {"agg.dat"});
    EXPECT_EQ(verbose.status, 0);
    EXPECT_EQ(verbose.out,
              "Rg   =   15.9 +/- 1.6 (10%)\n"
              "I(0) =   1.01e+03 +/- 5.6\n"
              "Points   20 to 41 (22 total)\n"
              "Quality: 75%\n"
              "Possibly aggregated.\n");
    const ProgramRun table = run_tolmar(folder.path(), {"-f", "table", "agg.dat"});
    // The `A` after the quality marks the curve as possibly aggregated in the table layout.
    EXPECT_EQ(table.out, std::string(table_header) + " 15.88  10%   1.01e+03   20 -  41 ( 22)    75% A  agg.dat\n");
}

}  // namespace
