/*
 * Tests the reading of plain data files through the C API. The first line becomes the title, and
 * the points of later lines form a single measured curve that is left out when it is empty. Failed
 * reads must leave an earlier document, file name included, as it was. A parametrized suite checks
 * files on which the engines' readers agree. Every test writes a file into a fresh temporary
 * folder and reads it back through the handles.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "document_support.hpp"
#include "sorbex/document.hpp"
#include "test_support/program_run.hpp"
#include "test_support/reader_agreement.hpp"

namespace {

using sorbex_test::Curve;
using sorbex_test::Document;
using sorbex_test::Point;

class PlainFile : public testing::Test {
protected:
    test_support::TempFolder folder_{"sorbex"};
    std::string path_ = folder_.file("data.dat");
    void write(const std::string& content) const { test_support::write_file(path_, content); }
    // Reads the file, which must succeed, and gives its curves.
    std::vector<Curve> read(const char* format = nullptr) const {
        Document document;
        EXPECT_EQ(sorbex_document_read(document.get(), path_.c_str(), format), 0);
        EXPECT_EQ(sorbex_document_property_count(document.get()), 0);
        return sorbex_test::curves_of(document.get());
    }
};

TEST_F(PlainFile, PointsAfterTheTitleFormOneMeasuredCurveInFileOrder) {
    write("Lysozyme, 2 mg/ml  \r\n  s  I  err\n\n0.01 100 2\r\n0.02 90\n0.015 95 1 extra\n# end\n");
    Document document;
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    sorbex_curve* curve = sorbex_document_curve_find(document.get(), sorbex_measured_curve);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve, sorbex_document_curve(document.get()));
    EXPECT_EQ(sorbex_curve_next(curve), nullptr);
    EXPECT_EQ(sorbex_document_curve_find(document.get(), 2), nullptr);
    EXPECT_EQ(sorbex_curve_data_count(curve), 3);
    EXPECT_STREQ(sorbex_curve_title(curve), "Lysozyme, 2 mg/ml");
    EXPECT_EQ(sorbex_test::points_of(curve), (std::vector<Point>{{0.01, 100, 2}, {0.02, 90, 0}, {0.015, 95, 1}}));
    EXPECT_STREQ(sorbex_document_filename(document.get()), path_.c_str());
}

// The engines take the first line of a data file as its title, whatever it holds.
TEST_F(PlainFile, TheFirstLineIsTheTitleEvenWhenItBeginsWithNumbers) {
    const struct {
        std::string first_line;
    } cases[] = {{"2024 5 sphere run"}, {"0.005 120 3"}, {"8.00000D-03 9.66389D+02"}, {"1 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        write(c.first_line + "\n0.01 100 2\n0.02 90 1\n");
        EXPECT_EQ(read(), (std::vector<Curve>{{3, c.first_line, {{0.01, 100, 2}, {0.02, 90, 1}}}}));
    }
}

TEST_F(PlainFile, ReadsTheEnginesNumberFormsWithDExponents) {
    write("Sphere of radius 50 A, simulated curve with 1-2 % noise\n"
          "   s [1/A]        I(s)          err\n"
          " 8.00000D-03  9.66389D+02  1.45084D+01\n"
          " 9.71859d-03  9.70569d+02  1.18554d+01\n"
          " 1.14372-02   9.62150+02   .11\n"
          " 1.3,+2.5E1;1.\n");
    const std::vector<Curve> curves = read();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points, (std::vector<Point>{{8.00000e-03, 9.66389e+02, 1.45084e+01},
                                                    {9.71859e-03, 9.70569e+02, 1.18554e+01},
                                                    {1.14372e-02, 9.62150e+02, 0.11},
                                                    {1.3, 25.0, 1.0}}));
}

TEST_F(PlainFile, NonFiniteWordsAreNoNumbers) {
    // nan and inf have no digits, so they are no numbers. The first two lines then give no point,
    // and "0.02 4 nan" keeps the point with the error 0.
    write("title\n0.01 nan 1\ninf 5 1\n0.02 4 nan\n0.03 3 1\n");
    EXPECT_EQ(read(), (std::vector<Curve>{{3, "title", {{0.02, 4, 0}, {0.03, 3, 1}}}}));
}

TEST_F(PlainFile, AFileWithoutPointsGivesNoCurve) {
    // The empty file has no first line at all. In the others every line after the title holds
    // fewer than two numbers, and "0.01 100 2" alone is only a title.
    for (const std::string content : {"", "Title only\n", "1\n2\n", "0.01 100 2\n", "title\n0.1\ns I\n"}) {
        SCOPED_TRACE(content);
        write(content);
        EXPECT_TRUE(read().empty());
        EXPECT_TRUE(read("plain").empty());
    }
}

TEST_F(PlainFile, ReadFailuresGiveTheirStatusAndLeaveTheDocumentAsItWas) {
    write("title\n0.1 5 1\n0.2 4 1\n");
    Document document;
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    const std::vector<Curve> before = sorbex_test::curves_of(document.get());

    const std::string missing = folder_.file("none.dat");
    const std::string binary = folder_.file("binary.dat");
    const std::string empty = folder_.file("empty.dat");
    test_support::write_file(empty, "");
    // The explicit length keeps the NUL inside the string, which a plain C string would end at.
    test_support::write_file(binary, std::string("title\n0.1 5 1\n0.2 4\0 1\n", 24));
    const struct {
        std::string name;
        const char* format;
        int status;
    } cases[] = {
        {binary, nullptr, sorbex_not_text},
        {"/dev/zero", nullptr, sorbex_not_text},
        {missing, nullptr, sorbex_cannot_open},
        {folder_.path(), nullptr, sorbex_read_failed},
        {path_, "xml", sorbex_unknown_format},
        {path_, "sorbex", sorbex_bad_document},  // a plain file is no document
        {empty, "sorbex", sorbex_bad_document},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader fills a separate document and moves it over only on success, so each failure
        // leaves curves and file name as they were.
        EXPECT_EQ(sorbex_document_read(document.get(), c.name.c_str(), c.format), c.status);
        EXPECT_EQ(sorbex_test::curves_of(document.get()), before);
        EXPECT_STREQ(sorbex_document_filename(document.get()), path_.c_str());
    }
}

TEST_F(PlainFile, ASecondReadReplacesTheFirst) {
    Document document;
    // A property added before the first read must be gone after it, since a successful read
    // replaces the whole document.
    sorbex_document_add_property(document.get(), "kept", "no");
    write("first\n0.1 5 1\n0.2 4 1\n");
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    write("second\n0.3 3 1\n");
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), "plain"), 0);
    EXPECT_EQ(sorbex_test::curves_of(document.get()), (std::vector<Curve>{{3, "second", {{0.3, 3, 1}}}}));
    EXPECT_EQ(sorbex_document_property_count(document.get()), 0);
}

TEST(Document, DashReadsStandardInput) {
    std::istringstream input("From a pipe\n0.1 5 0.5\n0.2 4 0.4\n");
    // The buffer is restored before any ASSERT can return, so std::cin never keeps the buffer of
    // the destroyed local stream.
    std::streambuf* const saved = std::cin.rdbuf(input.rdbuf());
    Document document;
    const int status = sorbex_document_read(document.get(), "-", nullptr);
    std::cin.rdbuf(saved);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(sorbex_test::curves_of(document.get()),
              (std::vector<Curve>{{3, "From a pipe", {{0.1, 5, 0.5}, {0.2, 4, 0.4}}}}));
    EXPECT_STREQ(sorbex_document_filename(document.get()), "-");
}

// Each call on a null handle must give a neutral value (null, 0, empty text) or do nothing, and
// read and write must fail with a nonzero status.
TEST(Document, NullHandlesAreNone) {
    EXPECT_EQ(sorbex_document_curve(nullptr), nullptr);
    EXPECT_EQ(sorbex_curve_next(nullptr), nullptr);
    EXPECT_EQ(sorbex_data_next(nullptr), nullptr);
    EXPECT_EQ(sorbex_curve_data(nullptr), nullptr);
    EXPECT_EQ(sorbex_curve_data_count(nullptr), 0);
    EXPECT_EQ(sorbex_data_y(nullptr), 0.0);
    EXPECT_STREQ(sorbex_curve_title(nullptr), "");
    EXPECT_EQ(sorbex_document_add_curve(nullptr, "t", 3), nullptr);
    sorbex_curve_add_data(nullptr, 1, 2, 3, 4);
    sorbex_document_add_property(nullptr, "n", "v");
    EXPECT_EQ(sorbex_document_property_count(nullptr), 0);
    EXPECT_EQ(sorbex_document_property_first(nullptr), nullptr);
    EXPECT_EQ(sorbex_property_next(nullptr), nullptr);
    EXPECT_STREQ(sorbex_property_name(nullptr), "");
    EXPECT_STREQ(sorbex_document_filename(nullptr), "");
    EXPECT_NE(sorbex_document_read(nullptr, "x", nullptr), 0);
    EXPECT_NE(sorbex_document_write(nullptr, "x", nullptr), 0);
    Document document;
    EXPECT_NE(sorbex_document_read(document.get(), nullptr, nullptr), 0);
    EXPECT_NE(sorbex_document_write(document.get(), nullptr, nullptr), 0);
    sorbex_document_free(nullptr);
}

}  // namespace

namespace {

// The data files on which the engines' own readers agree: the library sees the same points.
class ReaderAgreement : public testing::TestWithParam<test_support::ReaderAgreementCase> {};

TEST_P(ReaderAgreement, TheLibrarySeesThePointsTheEnginesSee) {
    test_support::TempFolder folder("sorbex");
    const std::string path = folder.file("data.dat");
    test_support::write_file(path, GetParam().file);
    Document document;
    ASSERT_EQ(sorbex_document_read(document.get(), path.c_str(), nullptr), 0);
    std::vector<Point> expected;
    // The expected x error stays 0 through Point's default, as plain files carry none.
    for (const auto& p : GetParam().points) expected.push_back({p.s, p.intensity, p.error});
    EXPECT_EQ(sorbex_test::points_of(sorbex_document_curve(document.get())), expected);
}

// One test instance per case that reader_agreement_cases returns.
INSTANTIATE_TEST_SUITE_P(Files, ReaderAgreement, testing::ValuesIn(test_support::reader_agreement_cases()));

}  // namespace
