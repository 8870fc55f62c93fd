/*
 * Tests the sorbex document writer and reader together through the C API. Each test builds a
 * document with the library's own add operations, writes it to a temporary file or to standard
 * output, and reads it back with the format chosen by the file, given by name, or taken as plain
 * data. Curves and properties are compared through the sorbex_test helpers, and exact file bytes
 * are compared for the header, property, curve and point layout. Failed writes must leave the
 * filename empty, and failed reads must leave earlier properties in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "document_support.hpp"
#include "sorbex/document.hpp"
#include "test_support/program_run.hpp"

namespace {

using sorbex_test::Curve;
using sorbex_test::Document;
using sorbex_test::Point;
using sorbex_test::Property;

// Extremes of the double range, used to show that values survive the trip through text.
constexpr double largest = std::numeric_limits<double>::max();
// The smallest positive subnormal, which has only one significant bit.
constexpr double tiniest = std::numeric_limits<double>::denorm_min();

// Builds a document of these curves and properties through the library's own operations.
void build(sorbex_document* document, const std::vector<Curve>& curves, const std::vector<Property>& properties) {
    // Properties are added in list order, so properties_of can be compared against the same vector
    // that built them.
    for (const Property& p : properties) sorbex_document_add_property(document, p.name.c_str(), p.value.c_str());
    for (const Curve& c : curves) {
        sorbex_curve* curve = sorbex_document_add_curve(document, c.title.c_str(), c.kind);
        // The API takes x_err second, but a Point lists x, y, y_err, x_err, so fields go by name.
        // For example, add_data(2000, 0.5, 4000, 1.0) reads back as Point{2000, 4000, 1.0, 0.5}
        // further down.
        for (const Point& p : c.points) sorbex_curve_add_data(curve, p.x, p.x_err, p.y, p.y_err);
    }
}

// Each test gets a fresh temporary folder and a target path inside it that does not exist yet; the
// write-failure test relies on that.
class DocumentFile : public testing::Test {
protected:
    test_support::TempFolder folder_{"sorbex"};
    // Declared after folder_ because members are constructed in declaration order, so folder_ must
    // exist before file() is called on it.
    std::string path_ = folder_.file("document.sbx");
};

TEST_F(DocumentFile, AWrittenDocumentReadsBackAsTheSameCurvesAndProperties) {
    // The titles hold quotes, commas, backslashes, a newline, a carriage return and a tab, plus
    // one title that looks like numbers. One curve has an empty title and no points, one kind is
    // negative, and the values include -0.0 and both range extremes.
    const std::vector<Curve> curves = {
        {3, "Lysozyme \"batch 2\", 5 mg/ml", {{0.01, 100, 2, 1e-4}, {0.02, 90.5, 1.25, 0}, {1.0 / 3, 2.0 / 3, 0.1, 0.2}}},
        {1, "", {}},
        {-7, "back\\slash\nsecond line\r\tand tab", {{-0.0, largest, tiniest, -largest}, {1e-300, 6.02214076e23, 0, 0}}},
        {3, "8.00000D-03 9 a title of numbers", {{8.0e-3, 966.389, 14.5084, 0}}},
    };
    // The properties include an empty name and value, escape characters, and a duplicate name that
    // must stay a separate property.
    const std::vector<Property> properties = {{"sample", "sphere, R = 50 A"}, {"", ""}, {"quote\"d", "x\\n\n"},
                                              {"sample", "a second value under the same name"}};
    Document written;
    build(written.get(), curves, properties);
    // Checks the build before any file is involved, so a failure here points at building rather
    // than writing.
    ASSERT_EQ(sorbex_test::curves_of(written.get()), curves);
    ASSERT_EQ(sorbex_document_write(written.get(), path_.c_str(), nullptr), 0);
    // A successful write records its path as the document's filename.
    EXPECT_STREQ(sorbex_document_filename(written.get()), path_.c_str());

    // A null format, an empty format and "sorbex" must all read this file as a document.
    for (const char* format : {static_cast<const char*>(nullptr), "", "sorbex"}) {
        Document read;
        ASSERT_EQ(sorbex_document_read(read.get(), path_.c_str(), format), 0);
        EXPECT_EQ(sorbex_test::curves_of(read.get()), curves);
        EXPECT_EQ(sorbex_test::properties_of(read.get()), properties);
        // A count of 4 shows that the second "sample" property is not merged with the first.
        EXPECT_EQ(sorbex_document_property_count(read.get()), 4);
        // -0.0 compares equal to 0.0: its sign is checked on its own.
        EXPECT_TRUE(std::signbit(sorbex_data_x(sorbex_curve_data(sorbex_curve_next(sorbex_curve_next(
            sorbex_document_curve(read.get())))))));
    }

    // Written again, the read document gives the same file.
    Document read;
    // The reread document is written again with "sorbex" named explicitly; equal bytes show that
    // writing is deterministic for the same content.
    ASSERT_EQ(sorbex_document_read(read.get(), path_.c_str(), nullptr), 0);
    const std::string again = folder_.file("again.sbx");
    ASSERT_EQ(sorbex_document_write(read.get(), again.c_str(), "sorbex"), 0);
    EXPECT_EQ(test_support::read_file(again), test_support::read_file(path_));
}

// Pins the exact layout: the header line, then property lines, then each curve line with its kind
// and quoted title followed by one line per point in x y y_err x_err order. A curve with no points
// gives only its curve line.
TEST_F(DocumentFile, TheFormatIsTheOneTheHeaderDescribes) {
    Document document;
    build(document.get(), {{3, "measured \"1\"", {{0.01, 100, 2, 0.001}, {1e-5, 1e20, 0.5, 0}}}, {2, "fit", {}}},
          {{"operator", "a\\b"}});
    ASSERT_EQ(sorbex_document_write(document.get(), path_.c_str(), nullptr), 0);
    // The literal "a\\\\b" is the file text a\\b, so the single backslash in the value is written
    // doubled and quotes get a backslash.
    EXPECT_EQ(test_support::read_file(path_),
              "# sorbex curve document\n"
              "# property \"operator\" \"a\\\\b\"\n"
              "# curve 3 \"measured \\\"1\\\"\"\n"
              "0.01 100 2 0.001\n"
              "1e-05 1e+20 0.5 0\n"
              "# curve 2 \"fit\"\n");
}

// The plain reading takes the header line as the curve's title and keeps three numbers of each
// four-number line, so x_err is not kept.
TEST_F(DocumentFile, AWrittenDocumentIsADataFileOfItsFirstCurveForThePlainReading) {
    Document document;
    build(document.get(), {{3, "measured", {{0.01, 100, 2, 0.001}, {0.02, 90, 1, 0.001}}}}, {});
    ASSERT_EQ(sorbex_document_write(document.get(), path_.c_str(), nullptr), 0);
    Document plain;
    ASSERT_EQ(sorbex_document_read(plain.get(), path_.c_str(), "plain"), 0);
    EXPECT_EQ(sorbex_test::curves_of(plain.get()),
              (std::vector<Curve>{{3, "# sorbex curve document", {{0.01, 100, 2}, {0.02, 90, 1}}}}));
}

// The document is empty, so all 10000 bytes must give way to the header line alone.
TEST_F(DocumentFile, WritingTruncatesALongerFile) {
    test_support::write_file(path_, std::string(10000, 'x'));
    Document document;
    ASSERT_EQ(sorbex_document_write(document.get(), path_.c_str(), nullptr), 0);
    EXPECT_EQ(test_support::read_file(path_), "# sorbex curve document\n");
}

// A missing parent folder and a folder path cannot be created, and /dev/full opens but fails on
// write. "plain" can be read but is refused as a write format, as is the unknown "xml".
TEST_F(DocumentFile, WriteFailuresGiveTheirStatus) {
    Document document;
    build(document.get(), {{3, "t", {{0.01, 100, 2, 0}}}}, {});
    const struct {
        std::string name;
        const char* format;
        int status;
    } cases[] = {
        {folder_.file("no/such/folder.sbx"), nullptr, sorbex_cannot_create},
        {folder_.path(), nullptr, sorbex_cannot_create},
        {"/dev/full", nullptr, sorbex_write_failed},
        {path_, "plain", sorbex_unknown_format},
        {path_, "xml", sorbex_unknown_format},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorbex_document_write(document.get(), c.name.c_str(), c.format), c.status);
        // After every failure the document keeps no filename.
        EXPECT_STREQ(sorbex_document_filename(document.get()), "");
    }
    // None of the failing cases, including the two format refusals, left a file at path_.
    EXPECT_FALSE(test_support::file_exists(path_));
}

// The bad value sits in the second curve, after a good one, yet the old content must survive: all
// values are checked before the file is opened for writing.
TEST_F(DocumentFile, ANonFiniteValueIsRefusedBeforeTheFileIsTouched) {
    test_support::write_file(path_, "kept\n");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each point has one bad field, covering x, y, y_err and x_err in Point order, with both NaN
    // and both signs of infinity.
    for (const Point& bad : {Point{nan, 1, 1, 0}, Point{0.1, inf, 1, 0}, Point{0.1, 1, -inf, 0}, Point{0.1, 1, 1, nan}}) {
        Document document;
        build(document.get(), {{3, "good", {{0.01, 100, 2, 0}}}, {3, "bad", {{0.02, 90, 1, 0}, bad}}}, {});
        EXPECT_EQ(sorbex_document_write(document.get(), path_.c_str(), nullptr), sorbex_not_finite) << bad;
        EXPECT_EQ(test_support::read_file(path_), "kept\n");
    }
}

// The name "-" means standard output; cout's buffer is swapped to capture what is written.
TEST(Document, DashWritesStandardOutput) {
    Document document;
    build(document.get(), {{3, "t", {{0.5, 2, 1, 0}}}}, {});
    std::ostringstream output;
    std::streambuf* const saved = std::cout.rdbuf(output.rdbuf());
    const int status = sorbex_document_write(document.get(), "-", nullptr);
    // The buffer is restored before any ASSERT, since a failing ASSERT returns and would leave
    // cout pointing into the destroyed ostringstream.
    std::cout.rdbuf(saved);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(output.str(), "# sorbex curve document\n# curve 3 \"t\"\n0.5 2 1 0\n");
}

// Files that begin as documents but break the format: nothing of them is read.
TEST_F(DocumentFile, ALineThatBreaksTheFormatFailsTheRead) {
    // Every body follows the header and a valid property line, so the test also shows that a good
    // line before the bad one is not kept.
    const std::string head = "# sorbex curve document\n";
    for (const std::string body : {
             "0.1 5 1 0\n",                           // a point before any curve
             "# curve 3 \"t\"\n0.1 5 1\n",            // three numbers
             "# curve 3 \"t\"\n0.1 5 1 0 0\n",        // five numbers
             "# curve 3 \"t\"\n0.1 5 nan 0\n",        // not a number
             "# curve 3 \"t\"\n0.1 5 1 0 # note\n",   // a comment after the numbers
             "# curve 3.5 \"t\"\n",                   // a kind that is no integer
             "# curve +3 \"t\"\n",
             "# curve 99999999999 \"t\"\n",
             "# curve 3\n",                           // no title
             "# curve 3 t\n",
             "# curve 3 \"t\" extra\n",
             "# curve 3  \"t\"\n",                    // two blanks
             "# curve 3 \"t\n",                       // no closing quote
             "# curve 3 \"t\\\"\n",
             "# curve 3 \"a\\tb\"\n",                 // an escape the format does not know
             "# property \"n\"\n",                    // no value
             "# property \"n\" v\n",
             "# property \"n\" \"v\" \"w\"\n",
             "#property \"n\" \"v\"\n",
             "# comment\n",
             "title words\n",
         }) {
        SCOPED_TRACE(body);
        test_support::write_file(path_, head + "# property \"kept\" \"no\"\n" + body);
        Document document;
        // A property present before the read must be all that remains after the failed read, with
        // nothing added from the file.
        sorbex_document_add_property(document.get(), "before", "yes");
        EXPECT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), sorbex_bad_document);
        EXPECT_EQ(sorbex_test::properties_of(document.get()), (std::vector<Property>{{"before", "yes"}}));
        // Naming the format explicitly must fail the same way as choosing it from the file.
        EXPECT_EQ(sorbex_document_read(document.get(), path_.c_str(), "sorbex"), sorbex_bad_document);
    }
}

TEST_F(DocumentFile, BlankLinesAndCarriageReturnsAreTakenInAnyDocument) {
    // The header has a trailing blank and CRLF ending, and there are empty and whitespace-only
    // lines, all of which must be skipped.
    test_support::write_file(path_, "# sorbex curve document \r\n\r\n# curve 3 \"t\"\r\n  \t\n0.1 5 1 0\r\n\n");
    Document document;
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    EXPECT_EQ(sorbex_test::curves_of(document.get()), (std::vector<Curve>{{3, "t", {{0.1, 5, 1, 0}}}}));
}

// Handles given out stay valid while the document grows around them.
TEST(Document, HandlesStayValidWhileCurvesPointsAndPropertiesAreAdded) {
    Document document;
    sorbex_curve* first = sorbex_document_add_curve(document.get(), "first", 3);
    sorbex_curve_add_data(first, 0.0, 0.0, 0.0, 0.0);
    sorbex_data* first_point = sorbex_curve_data(first);
    sorbex_document_add_property(document.get(), "p0", "v0");
    sorbex_property* first_property = sorbex_document_property_first(document.get());
    // Two thousand rounds of adding curves, points and properties; handles taken earlier must
    // still read correctly afterwards.
    for (int k = 1; k <= 2000; ++k) {
        // A null title reads back as "", as the find(7) check shows for the curve added in round
        // 7.
        sorbex_curve* curve = sorbex_document_add_curve(document.get(), nullptr, k);
        sorbex_curve_add_data(curve, k, 0.0, -k, 0.0);
        sorbex_curve_add_data(first, k, 0.5, 2.0 * k, 1.0);
        sorbex_document_add_property(document.get(), ("p" + std::to_string(k)).c_str(), nullptr);
    }
    EXPECT_STREQ(sorbex_curve_title(first), "first");
    EXPECT_EQ(sorbex_data_x(first_point), 0.0);
    EXPECT_STREQ(sorbex_property_name(first_property), "p0");
    EXPECT_EQ(sorbex_curve_data_count(first), 2001);
    EXPECT_EQ(sorbex_test::points_of(first).back(), (Point{2000.0, 4000.0, 1.0, 0.5}));
    int curves = 0;
    for (sorbex_curve* c = sorbex_document_curve(document.get()); c != nullptr; c = sorbex_curve_next(c)) ++curves;
    EXPECT_EQ(curves, 2001);
    // The first curve is "first", followed by kinds 1 to 2000, so 1234 next steps reach the only
    // curve of kind 1234.
    EXPECT_EQ(sorbex_document_curve_find(document.get(), 1234), [&] {
        sorbex_curve* c = sorbex_document_curve(document.get());
        for (int k = 0; k < 1234; ++k) c = sorbex_curve_next(c);
        return c;
    }());
    EXPECT_STREQ(sorbex_curve_title(sorbex_document_curve_find(document.get(), 7)), "");
    EXPECT_EQ(sorbex_document_property_count(document.get()), 2001);
    EXPECT_EQ(sorbex_test::properties_of(document.get()).back(), (Property{"p2000", ""}));
}

}  // namespace
