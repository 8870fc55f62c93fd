/*
 * Checks read_curve and read_first_curve on files written into a temporary folder, either as plain
 * text or as curve documents built through the binding. Each read_curve call goes through the read
 * helper, which gathers one call's outputs into a Reading: the status, the number of points taken,
 * the curve's full length and the three vectors. The tests can then compare all of these together.
 * The fixture's folder lives for one test, and its helpers return the path of the file they wrote.
 */
#include "curve_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/program_run.hpp"
#include "vard5/sorbex_binding.hpp"

namespace vard5 {
namespace {

// What one read_curve gave.
struct Reading {
    // Each count starts at -1, so a read that never sets it fails the comparisons with 0 or a
    // point count.
    int status = -1;
    int npts = -1;
    int points_in_curve = -1;
    std::vector<double> x, y, err;
};

// Vectors that come in holding values, which a read must not leave behind.
Reading read(const std::string& file, int k, int maxpts) {
    Reading r;
    // Two sevens in each vector: the size and emptiness checks below fail if a read appends to the
    // vectors or leaves them untouched instead of replacing them.
    r.x = r.y = r.err = {7.0, 7.0};
    r.status = read_curve(file, k, maxpts, r.x, r.y, r.err, r.npts, &r.points_in_curve);
    return r;
}

class CurveReader : public testing::Test {
protected:
    test_support::TempFolder folder_{"vard5_reader"};

    // Writes the content under name in the fixture's folder; writing the same name again, as the
    // maxpts loop does, replaces the file.
    std::string file(const std::string& name, const std::string& content) const {
        const std::string path = folder_.file(name);
        test_support::write_file(path, content);
        return path;
    }

    // A document of two curves, of 2 and 0 points, written through the binding.
    std::string two_curves() const {
        curve_document document;
        document_create(document);
        document_add_curve(document, std::vector{0.01, 0.02}, std::vector{100.0, 90.0}, std::vector{2.0, 1.0});
        document_add_curve(document, {}, {}, {}, "empty", 1);
        const std::string path = folder_.file("two.sbx");
        // A failed write is recorded here, but the path is still returned, so the test goes on to
        // report what the read gives.
        EXPECT_EQ(document_write(document, path, ""), 0);
        return path;
    }
};

TEST_F(CurveReader, ACurveLongerThanMaxptsIsCutAndSaysHowLongItWas) {
    std::string content = "10001 points\n";
    // 10001 lines of s = 0.001 i, I = i and err 1, so y.back() tells which point was kept last:
    // 10000 means the first 10000 points, in order.
    for (int i = 1; i <= 10001; ++i) content += std::to_string(0.001 * i) + " " + std::to_string(i) + " 1\n";
    const Reading r = read(file("long.dat", content), 1, 10000);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.npts, 10000);
    EXPECT_EQ(r.points_in_curve, 10001);
    ASSERT_EQ(r.x.size(), 10000u);
    EXPECT_EQ(r.y.back(), 10000.0);
    EXPECT_EQ(r.err.size(), 10000u);

    // A maxpts of 0 or below gives no points and still status 0.
    for (const int maxpts : {0, -1}) {
        const Reading none = read(file("long.dat", content), 1, maxpts);
        EXPECT_EQ(none.status, 0);
        EXPECT_EQ(none.npts, 0);
        EXPECT_TRUE(none.x.empty() && none.y.empty() && none.err.empty());
    }
}

TEST_F(CurveReader, CurveNumberZeroOrOneIsTheFirstAndAMissingNumberGives99) {
    const std::string path = file("one.dat", "title\n0.01 100 2\n0.02 90 1\n");
    // Curve numbers below 1 read the first curve just as 1 does; the file's first line is a title,
    // not a point.
    for (const int k : {-3, 0, 1}) {
        const Reading r = read(path, k, 10000);
        EXPECT_EQ(r.status, 0) << k;
        EXPECT_EQ(r.x, (std::vector{0.01, 0.02}));
        EXPECT_EQ(r.y, (std::vector{100.0, 90.0}));
        EXPECT_EQ(r.err, (std::vector{2.0, 1.0}));
    }
    const Reading second = read(path, 2, 10000);
    EXPECT_EQ(second.status, no_such_curve);
    EXPECT_EQ(second.npts, 0);
    EXPECT_TRUE(second.x.empty() && second.y.empty() && second.err.empty());
}

TEST_F(CurveReader, LaterCurvesOfADocumentAndAnEmptyCurve) {
    const std::string path = two_curves();
    EXPECT_EQ(read(path, 1, 10).y, (std::vector{100.0, 90.0}));
    const Reading empty = read(path, 2, 10);
    EXPECT_EQ(empty.status, 0);  // the caller decides whether no points is an error
    EXPECT_EQ(empty.npts, 0);
    EXPECT_TRUE(empty.x.empty());
    // Curve 3 is past the two curves the document holds.
    EXPECT_EQ(read(path, 3, 10).status, no_such_curve);
    // A plain file without points holds no curve at all.
    EXPECT_EQ(read(file("title.dat", "only a title\ns I err\n"), 1, 10).status, no_such_curve);
}

TEST_F(CurveReader, TheLibrarysReadStatusIsPassedThrough) {
    // The binary case's string is built with an explicit length of 17 so that its embedded zero
    // byte is kept; built from the literal alone, the string would stop at that byte.
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {folder_.file("missing.dat"), sorbex_cannot_open},
        {file("binary.dat", std::string("title\n0.1 5 1\n\0\n", 17)), sorbex_not_text},
        {file("broken.sbx", "# sorbex curve document\n0.1 5 1 0\n"), sorbex_bad_document},
    };
    for (const auto& c : cases) {
        const Reading r = read(c.path, 1, 10);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.npts, 0);
        // On a failed open or parse the full-length output is set to 0 as well, not left at its -1
        // start.
        EXPECT_EQ(r.points_in_curve, 0);
        EXPECT_TRUE(r.x.empty() && r.y.empty() && r.err.empty());
    }
}

TEST_F(CurveReader, ReadsTheEnginesDataFiles) {
    // A title of numbers, D exponents, a header line and a sign-only exponent.
    const std::string path = file("sphere.dat",
                                  "2024 5 sphere run\n"
                                  "   s [1/A]        I(s)          err\n"
                                  " 8.00000D-03  9.66389D+02  1.45084D+01\n"
                                  " 9.71859D-03  9.70569D+02  1.18554D+01\n"
                                  " 1.14372-02   9.62150+02   1.0\n");
    std::vector<double> x, y, err;
    int npts = 0;
    // read_first_curve takes no curve number; the first line, though it begins with numbers, and
    // the column header are both skipped, and the last line's exponents carry only a sign, so
    // 1.14372-02 reads as 1.14372e-2.
    ASSERT_EQ(read_first_curve(path, 10000, x, y, err, npts), 0);
    EXPECT_EQ(npts, 3);
    EXPECT_EQ(x, (std::vector{8.0e-3, 9.71859e-3, 1.14372e-2}));
    EXPECT_EQ(y, (std::vector{966.389, 970.569, 962.150}));
    EXPECT_EQ(err, (std::vector{14.5084, 11.8554, 1.0}));
}

TEST_F(CurveReader, TrailingBlanksOfTheFileNameAreNoPartOfIt) {
    const std::string path = file("blank.dat", "title\n0.01 100 2\n");
    std::vector<double> x, y, err;
    int npts = 0;
    // Trailing blanks are dropped from the name, but a leading blank stays part of it, so that
    // name opens nothing.
    EXPECT_EQ(read_first_curve(path + "   ", 10, x, y, err, npts), 0);
    EXPECT_EQ(npts, 1);
    EXPECT_EQ(read_first_curve(" " + path, 10, x, y, err, npts), sorbex_cannot_open);
}

}  // namespace
}  // namespace vard5
