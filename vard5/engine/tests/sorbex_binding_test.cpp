/*
 * Tests the binding between the engine and the sorbex curve-document library. text_from_nul_string
 * turns a NUL-terminated string into fixed-length, blank-padded text. curve_document wraps a
 * library document that is created, filled with curves and properties, written, read back and
 * freed. A fixture gives each test a fresh document and a path in a temporary folder. The tests
 * check a full round trip, blank trimming, the library's statuses passed through unchanged, and
 * that a freed or never-created record behaves as an empty one for every call.
 */
#include "vard5/sorbex_binding.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_support/program_run.hpp"

namespace vard5 {

// Lets failing comparisons of property vectors print each entry as name=value.
void PrintTo(const document_property& p, std::ostream* out) { *out << p.name << "=" << p.value; }

namespace {

// Shorter strings are padded with blanks and longer ones cut to the length. A null string gives -1
// and a blank text rather than leaving the text untouched.
TEST(TextFromNulString, CutsPadsOrBlanksTheFixedLengthText) {
    const struct {
        const char* string;
        std::size_t length;
        std::string text;
        int status;
    } cases[] = {
        {"sphere.dat", 6, "sphere", 0},
        {"sphere.dat", 14, "sphere.dat    ", 0},
        {"", 3, "   ", 0},
        {"abc", 0, "", 0},
        {nullptr, 4, "    ", -1},
    };
    for (const auto& c : cases) {
        // The text starts as 'x's, so any position the conversion fails to write shows in the
        // comparison.
        std::string text(c.length, 'x');
        EXPECT_EQ(text_from_nul_string(c.string, text), c.status);
        EXPECT_EQ(text, c.text);
    }
}

class Binding : public testing::Test {
protected:
    // Members are initialised in declaration order, so folder_ must come before path_, which is
    // built from it.
    test_support::TempFolder folder_{"vard5_binding"};
    std::string path_ = folder_.file("document.sbx");
    curve_document document_;
    // Runs before each test, so every test starts with a created, empty document.
    void SetUp() override { document_create(document_); }
};

TEST_F(Binding, ADocumentWrittenAndReadAgainGivesTheSameCurvesAndProperties) {
    // The texts come blank-padded, as fixed-length texts do: the padding stays behind.
    document_add_curve(document_, std::vector{0.01, 0.02, 0.03}, std::vector{100.0, 90.0}, std::vector{2.0, 1.0, 0.5},
                       "  measured   ");
    // The last argument is the curve kind, read back as 1 below. Values near the limits of double
    // check that numbers survive the text format.
    document_add_curve(document_, std::vector{0.5}, std::vector{-1.0 / 3}, std::vector{1e-300}, "fit", 1);
    document_add_property(document_, "sample    ", " sphere, R = 50 A   ");
    document_add_integer_property(document_, "points", 3);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so negating
    // it would not give an int.
    document_add_integer_property(document_, "lowest", -2147483647 - 1);
    // Real properties come back with four decimals: 100.0 as "100.0000" and -0.000123456 as
    // "-0.0001".
    ASSERT_EQ(document_add_real_property(document_, "dmax", 100.0), 0);
    ASSERT_EQ(document_add_real_property(document_, "alpha", -0.000123456), 0);
    EXPECT_EQ(document_filename(document_), "");
    // Both the path and the format name carry trailing blanks; the stored filename has them
    // removed.
    ASSERT_EQ(document_write(document_, path_ + "  ", "sorbex  "), 0);
    EXPECT_EQ(document_filename(document_), path_);

    curve_document read;
    document_create(read);
    ASSERT_EQ(document_read(read, path_), 0);
    EXPECT_EQ(document_filename(read), path_);
    // Trailing blanks are dropped from names and values, leading ones stay, and properties keep
    // their order of addition.
    EXPECT_EQ(document_properties(read), (std::vector<document_property>{{"sample", " sphere, R = 50 A"},
                                                                         {"points", "3"},
                                                                         {"lowest", "-2147483648"},
                                                                         {"dmax", "100.0000"},
                                                                         {"alpha", "-0.0001"}}));
    std::vector<double> x, y, err;
    // Curves are numbered from 1.
    ASSERT_EQ(document_curve_data(read, x, y, err, 1), 0);
    // Points as far as the shortest of the three arrays.
    EXPECT_EQ(x, (std::vector{0.01, 0.02}));
    EXPECT_EQ(y, (std::vector{100.0, 90.0}));
    EXPECT_EQ(err, (std::vector{2.0, 1.0}));
    // The raw library calls confirm the stored curve: title trimmed only at the end, kind measured
    // by default, x error 0.
    sorbex_curve* first = sorbex_document_curve(read.handle());
    EXPECT_STREQ(sorbex_curve_title(first), "  measured");
    EXPECT_EQ(sorbex_curve_kind(first), sorbex_measured_curve);
    EXPECT_EQ(sorbex_data_x_err(sorbex_curve_data(first)), 0.0);

    x.clear(), y.clear(), err.clear();
    ASSERT_EQ(document_curve_data(read, x, y, err, 2), 0);
    EXPECT_EQ(x, (std::vector{0.5}));
    EXPECT_EQ(y, (std::vector{-1.0 / 3}));
    EXPECT_EQ(err, (std::vector{1e-300}));
    // sorbex_curve_next steps from the first curve to the second, whose kind is the 1 given when
    // it was added.
    EXPECT_EQ(sorbex_curve_kind(sorbex_curve_next(first)), 1);

    x.clear(), y.clear(), err.clear();
    // An index past the last curve gives no_such_curve and appends nothing to the vectors.
    EXPECT_EQ(document_curve_data(read, x, y, err, 3), no_such_curve);
    EXPECT_TRUE(x.empty() && y.empty() && err.empty());
}

TEST_F(Binding, ARealPropertyTooLongForItsTextAddsNothing) {
    // 1e200 with four decimals is too long for the property text, so the call fails and the
    // document stays unchanged.
    EXPECT_NE(document_add_real_property(document_, "huge", 1e200), 0);
    EXPECT_TRUE(document_properties(document_).empty());
    EXPECT_EQ(document_add_real_property(document_, "half", 0.5), 0);
    EXPECT_EQ(document_properties(document_), (std::vector<document_property>{{"half", "0.5000"}}));
}

TEST_F(Binding, TheLibrarysStatusesComeThrough) {
    // Each library status comes back unchanged as the binding's return value.
    EXPECT_EQ(document_read(document_, folder_.file("missing.dat")), sorbex_cannot_open);
    // The file at path_ does not exist yet, so getting sorbex_unknown_format rather than
    // sorbex_cannot_open shows the format is checked before the file is opened.
    EXPECT_EQ(document_read(document_, path_, "xml"), sorbex_unknown_format);
    EXPECT_EQ(document_write(document_, folder_.file("no/folder.sbx"), ""), sorbex_cannot_create);
    // Writes to /dev/full fail for lack of space, which reaches the caller as sorbex_write_failed.
    EXPECT_EQ(document_write(document_, "/dev/full", ""), sorbex_write_failed);
    document_add_curve(document_, std::vector{0.1}, std::vector{1.0 / 0.0}, std::vector{1.0});
    // An infinite intensity is refused as sorbex_not_finite, and the check below shows no partial
    // file is left behind.
    EXPECT_EQ(document_write(document_, path_, ""), sorbex_not_finite);
    EXPECT_FALSE(test_support::file_exists(path_));
}

TEST_F(Binding, AFreedOrNeverCreatedRecordIsNone) {
    document_add_property(document_, "n", "v");
    document_free(document_);
    // A second free is harmless and leaves the handle null.
    document_free(document_);
    EXPECT_EQ(document_.handle(), nullptr);
    curve_document never;
    // A freed record and a default-constructed one must act the same: reads and writes fail,
    // additions are ignored and queries return empty.
    for (curve_document* record : {&document_, &never}) {
        std::vector<double> x, y, err;
        EXPECT_EQ(document_curve_data(*record, x, y, err, 1), no_such_curve);
        EXPECT_NE(document_read(*record, path_), 0);
        EXPECT_NE(document_write(*record, path_, ""), 0);
        document_add_curve(*record, std::vector{1.0}, std::vector{1.0}, std::vector{1.0});
        document_add_property(*record, "n", "v");
        EXPECT_TRUE(document_properties(*record).empty());
        EXPECT_EQ(document_filename(*record), "");
    }
    EXPECT_FALSE(test_support::file_exists(path_));
}

TEST_F(Binding, CreatingAgainStartsAnEmptyDocument) {
    document_add_property(document_, "n", "v");
    // Creating again replaces the document with an empty one instead of keeping earlier content.
    document_create(document_);
    EXPECT_TRUE(document_properties(document_).empty());
    // A move leaves the source without a handle.
    curve_document moved = std::move(document_);
    EXPECT_EQ(document_.handle(), nullptr);
    EXPECT_NE(moved.handle(), nullptr);
}

}  // namespace
}  // namespace vard5
