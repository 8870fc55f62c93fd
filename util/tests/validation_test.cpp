/*
 * Tests the option-value validators: reals, integers and yes/no words with optional inclusive
 * bounds, files that must be readable or writeable, and names looked up in enumeration tables.
 * Each plain form returns a code or a bool and writes its result through a reference or pointer.
 * The _or_die forms print one " error: ..." line to standard error and exit with status 1 instead
 * of returning failure. Option names and values may come blank-padded, as optarg holds them (32
 * and 255 characters here), and are judged by their significant part. The file tests each run in a
 * new temporary folder.
 */
#include "util/validation.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "util/text.hpp"
#include "support/stderr_line.hpp"

namespace util {
namespace {

using testing_support::exact_line;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// A sentinel: if value still holds it after the call, the validator did not write to it.
constexpr double untouched = -777.0;

// Codes: 0 for valid, 1 for no number (value untouched), 2 below the lower bound, 3 above the
// upper bound. Only the first word is read, so "2.5 abc" and "2.5,7" give 2.5, while "2.5x" fails.
// inf and -inf count as numbers. With reversed bounds (10, 0) the lower one is tested first, so -5
// gives 2.
TEST(ValidateReal, GivesCodeAndValue) {
    const std::optional<double> none;
    const struct {
        std::string text;
        std::optional<double> lower, upper;
        std::int32_t code;
        double value;  // the value after the call; `untouched` when it must not change
    } cases[] = {
        {"2.5", none, none, 0, 2.5},
        {"1e3", none, none, 0, 1000.0},
        {"1d3", none, none, 0, 1000.0},
        {"-0.25", none, none, 0, -0.25},
        {"2.5 abc", none, none, 0, 2.5},
        {"2.5,7", none, none, 0, 2.5},
        {"  7  ", none, none, 0, 7.0},
        {fixed_text("2.5", 255), none, none, 0, 2.5},
        {"abc", none, none, 1, untouched},
        {"2.5x", none, none, 1, untouched},
        {"", none, none, 1, untouched},
        {"     ", none, none, 1, untouched},
        // A null value or a "/" converts nothing: not a number either.
        {",5", none, none, 1, untouched},
        {" , 5", none, none, 1, untouched},
        {"/", none, none, 1, untouched},
        {"3*", none, none, 1, untouched},
        // The value is set whenever the text is a number, also out of bounds.
        {"-1", 0.0, none, 2, -1.0},
        {"0", 0.0, none, 0, 0.0},
        {"11", none, 10.0, 3, 11.0},
        {"10", none, 10.0, 0, 10.0},
        {"inf", none, 10.0, 3, inf},
        {"-inf", 0.0, none, 2, -inf},
        {"5", 0.0, 10.0, 0, 5.0},
        {"-5", 0.0, 10.0, 2, -5.0},
        {"15", 0.0, 10.0, 3, 15.0},
        {"-5", 10.0, 0.0, 2, -5.0},
    };
    for (const auto& c : cases) {
        double value = untouched;
        EXPECT_EQ(validate_real(c.text, value, c.lower, c.upper), c.code) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
}

// NaN compares false with any bound, so it fails whichever bound is given. With both bounds given,
// the lower one is reported (2). The value is set to NaN in every case.
TEST(ValidateReal, NotANumberFailsEitherBound) {
    const struct {
        std::optional<double> lower, upper;
        std::int32_t code;
    } cases[] = {
        {std::nullopt, std::nullopt, 0},
        {0.0, std::nullopt, 2},
        {std::nullopt, 10.0, 3},
        {0.0, 10.0, 2},
    };
    for (const auto& c : cases) {
        double value = untouched;
        EXPECT_EQ(validate_real("nan", value, c.lower, c.upper), c.code);
        EXPECT_TRUE(std::isnan(value));
    }
}

TEST(ValidateReal, TellsAReadValueFromAnUntouchedOne) {
    // Values equal to the value held before the call still count as read.
    for (double before : {0.0, 1.0, 2.5}) {
        // value is reset to before ahead of each call, so each text is also read into a variable
        // that already holds the result.
        double value = before;
        EXPECT_EQ(validate_real("0", value), 0);
        EXPECT_EQ(value, 0.0);
        value = before;
        EXPECT_EQ(validate_real("1", value), 0);
        EXPECT_EQ(value, 1.0);
    }
}

// Only plain integer text passes: "12.5" and "1e3" give 1 and leave value at -777. As with reals,
// words after a blank are ignored, and a number outside a bound is still stored.
TEST(ValidateInteger, GivesCodeAndValue) {
    constexpr std::int32_t unset = -777;
    const std::optional<std::int32_t> none;
    const struct {
        std::string text;
        std::optional<std::int32_t> lower, upper;
        std::int32_t code;
        std::int32_t value;
    } cases[] = {
        {"12", none, none, 0, 12},
        {"-12", none, none, 0, -12},
        {"0", none, none, 0, 0},
        {"1", none, none, 0, 1},
        {" 7 rest", none, none, 0, 7},
        {"12.5", none, none, 1, unset},
        {"1e3", none, none, 1, unset},
        {"x", none, none, 1, unset},
        {"", none, none, 1, unset},
        {",5", none, none, 1, unset},
        {"/", none, none, 1, unset},
        {"-3", 0, none, 2, -3},
        {"0", 0, none, 0, 0},
        {"11", none, 10, 3, 11},
        {"10", none, 10, 0, 10},
    };
    for (const auto& c : cases) {
        std::int32_t value = unset;
        EXPECT_EQ(validate_integer(c.text, value, c.lower, c.upper), c.code) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
}

// Short forms such as "y", "ye", "t" and "f" are accepted in any case, and trailing blanks are
// ignored. Each text is tried from both starting values, so a result that merely matched the old
// value would show up.
TEST(ValidateLogical, KnowsTheYesAndNoWords) {
    const struct {
        std::string text;
        std::int32_t code;
        bool value;
    } cases[] = {
        {"YES", 0, true}, {"y", 0, true},     {"True", 0, true},   {"t", 0, true},     {"ye", 0, true},
        {"yes   ", 0, true}, {"No", 0, false}, {"f", 0, false},    {"FALSE", 0, false}, {"n", 0, false},
    };
    for (const auto& c : cases) {
        for (bool before : {false, true}) {
            bool value = before;
            EXPECT_EQ(validate_logical(c.text, value), c.code) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A leading blank, an extra letter, a number or a foreign word gives 1 and leaves value as it
    // was.
    for (std::string text : {"ja", " yes", "", "yess", ".true.", "1", "nein"}) {
        for (bool before : {false, true}) {
            bool value = before;
            EXPECT_EQ(validate_logical(text, value), 1) << text;
            EXPECT_EQ(value, before) << text;
        }
    }
}

// A real bound appears in the message as a whole number followed by a period: 0.0 as "0.", -1.2 as
// "-1.", and 7.6 as "8.". A NaN against an upper bound is reported as over that bound. Integer
// bounds print plainly, and padded names and values show only their significant part.
TEST(ValidateNumbersDeathTest, EndWithTheErrorLine) {
    const std::string option = fixed_text("rg", 32);
    double real = 0.0;
    std::int32_t integer = 0;
    bool logical = false;
    EXPECT_EXIT(validate_real_or_die(option, fixed_text("abc", 255), real), testing::ExitedWithCode(1),
                exact_line(" error: numeric value expected for option 'rg', got 'abc'"));
    EXPECT_EXIT(validate_real_or_die("rg", ",5", real), testing::ExitedWithCode(1),
                exact_line(" error: numeric value expected for option 'rg', got ',5'"));
    EXPECT_EXIT(validate_real_or_die("rg", "-1", real, 0.0), testing::ExitedWithCode(1),
                exact_line(" error: expected value greater or equal 0. for option 'rg', got '-1'"));
    EXPECT_EXIT(validate_real_or_die("rg", "-7", real, -1.2), testing::ExitedWithCode(1),
                exact_line(" error: expected value greater or equal -1. for option 'rg', got '-7'"));
    EXPECT_EXIT(validate_real_or_die("dmax", "9", real, 0.0, 7.6), testing::ExitedWithCode(1),
                exact_line(" error: expected value less or equal 8. for option 'dmax', got '9'"));
    EXPECT_EXIT(validate_real_or_die("dmax", "nan", real, std::nullopt, 7.6), testing::ExitedWithCode(1),
                exact_line(" error: expected value less or equal 8. for option 'dmax', got 'nan'"));
    EXPECT_EXIT(validate_integer_or_die("skip", "x", integer, 0), testing::ExitedWithCode(1),
                exact_line(" error: integer value expected for option 'skip', got 'x'"));
    EXPECT_EXIT(validate_integer_or_die("skip", "-3", integer, 0), testing::ExitedWithCode(1),
                exact_line(" error: expected value greater or equal 0 for option 'skip', got '-3'"));
    EXPECT_EXIT(validate_integer_or_die("skip", "120", integer, -5, 100), testing::ExitedWithCode(1),
                exact_line(" error: expected value less or equal 100 for option 'skip', got '120'"));
    EXPECT_EXIT(validate_logical_or_die(fixed_text("plot", 32), fixed_text("ja", 255), logical),
                testing::ExitedWithCode(1), exact_line(" error: yes/no expected for option 'plot', got 'ja'"));
}

// When the value is valid, the _or_die forms return normally and leave the value written, as the
// plain forms do.
TEST(ValidateNumbers, OrDieFormsReturnTheValueWhenValid) {
    double real = 0.0;
    validate_real_or_die("rg", "2.5", real, 0.0, 10.0);
    EXPECT_EQ(real, 2.5);
    std::int32_t integer = 0;
    validate_integer_or_die("skip", "3", integer, 0);
    EXPECT_EQ(integer, 3);
    bool logical = false;
    validate_logical_or_die("plot", "yes", logical);
    EXPECT_TRUE(logical);
}

// A fresh folder under the test temp folder, removed afterwards.
class FileChecks : public testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the new folder's path. A null
    // result ends the test before any file is made.
    void SetUp() override {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "validation_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner permissions come back first because PermissionsAreAsked leaves the folder
        // read-only, which would block remove_all. Errors are discarded so that a failed cleanup
        // does not fail the test.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(std::string_view name) const { return (folder_ / name).string(); }

    std::string make_file(std::string_view name, std::string_view content) const {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path(name)) << content;
        return path(name);
    }

    static std::string content_of(const std::string& file) {
        std::ifstream in(file);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Set in SetUp and removed, with all its contents, in TearDown.
    std::filesystem::path folder_;
};

TEST_F(FileChecks, StandardStreamAndBlankNameNeedNoFile) {
    // A name of "-" or a blank name passes both checks, and the name as given is copied into
    // result, padded with blanks to its 8 characters.
    for (std::string name : {"-", "", "   ", "-  "}) {
        std::string result(8, 'x');
        EXPECT_TRUE(validate_file_is_readable(name, &result)) << "'" << name << "'";
        EXPECT_EQ(result, fixed_text(name, 8));
        result.assign(8, 'x');
        EXPECT_TRUE(validate_file_is_writeable(name, &result)) << "'" << name << "'";
        EXPECT_EQ(result, fixed_text(name, 8));
    }
}

TEST_F(FileChecks, ReadableFile) {
    const std::string file = make_file("data.dat", "1 2 3\n");
    // The result is four characters longer than the name, so the copy ends in four blanks.
    std::string result(file.size() + 4, 'x');
    EXPECT_TRUE(validate_file_is_readable(file, &result));
    EXPECT_EQ(result, file + "    ");
    // A blank-padded name, as optarg holds it, names the same file.
    EXPECT_TRUE(validate_file_is_readable(fixed_text(file, 255)));
    // The result is cut to its length; a result of length 0 stays as it is.
    std::string short_result(3, 'x');
    EXPECT_TRUE(validate_file_is_readable(file, &short_result));
    EXPECT_EQ(short_result, file.substr(0, 3));
    std::string empty_result;
    EXPECT_TRUE(validate_file_is_readable(file, &empty_result));
    EXPECT_EQ(empty_result, "");
}

TEST_F(FileChecks, MissingFileIsNotReadable) {
    std::string result = "unchanged";
    EXPECT_FALSE(validate_file_is_readable(path("missing.dat"), &result));
    // After a failure the result keeps its old text.
    EXPECT_EQ(result, "unchanged");
    EXPECT_FALSE(validate_file_is_readable(path("missing/below.dat")));
    // A NUL byte makes the name fail, although the part before it names an existing file.
    EXPECT_FALSE(validate_file_is_readable(make_file("a.dat", "x") + std::string(1, '\0') + "b"));
}

TEST_F(FileChecks, NewFileInWriteableFolderLeavesNothingBehind) {
    const std::string file = path("new.out");
    std::string result(file.size(), 'x');
    // A file that does not exist yet can be judged writeable without being left behind: afterwards
    // the folder is still empty.
    EXPECT_TRUE(validate_file_is_writeable(file, &result));
    EXPECT_EQ(result, file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(FileChecks, ExistingFileIsNeverRemovedNorEmptied) {
    const std::string file = make_file("old.out", "keep me\n");
    // An existing file, padded or not, is reported writeable and keeps its content.
    EXPECT_TRUE(validate_file_is_writeable(file));
    EXPECT_TRUE(validate_file_is_writeable(fixed_text(file, 255)));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(content_of(file), "keep me\n");
}

TEST_F(FileChecks, NoFolderMeansNotWriteable) {
    std::string result = "unchanged";
    EXPECT_FALSE(validate_file_is_writeable(path("missing/new.out"), &result));
    EXPECT_EQ(result, "unchanged");
    // A name holding a NUL byte is refused for writing as well.
    EXPECT_FALSE(validate_file_is_writeable(path("a") + std::string(1, '\0') + "b"));
}

TEST_F(FileChecks, PermissionsAreAsked) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
    const std::string locked = make_file("locked.dat", "x");
    ::chmod(locked.c_str(), 0);
    EXPECT_FALSE(validate_file_is_readable(locked));
    EXPECT_FALSE(validate_file_is_writeable(locked));
    EXPECT_TRUE(std::filesystem::exists(locked));
    ::chmod(folder_.c_str(), S_IRUSR | S_IXUSR);
    EXPECT_FALSE(validate_file_is_writeable(path("new.out")));
}

TEST_F(FileChecks, OrDieFormsCopyTheNameOrEndWithTheErrorLine) {
    const std::string file = make_file("in.dat", "x");
    std::string result(file.size(), ' ');
    // On success the _or_die forms copy the name into result, and the writeable check still
    // creates no file.
    validate_file_is_readable_or_die(file, &result);
    EXPECT_EQ(result, file);
    validate_file_is_writeable_or_die(path("out.dat"), &result);
    EXPECT_FALSE(std::filesystem::exists(path("out.dat")));

    const std::string missing = path("missing.dat");
    // The failure line shows the path without the 255-character padding.
    EXPECT_EXIT(validate_file_is_readable_or_die(fixed_text(missing, 255)), testing::ExitedWithCode(1),
                exact_line(" error: unable to read input file: " + missing));
    const std::string unreachable = path("missing/out.dat");
    EXPECT_EXIT(validate_file_is_writeable_or_die(fixed_text(unreachable, 255)), testing::ExitedWithCode(1),
                exact_line(" error: unable to write output file: " + unreachable));
}

// Each element pairs a value with a short name and a long name. The tests below look up this table
// of three.
const std::vector<EnumerationElement> formats{
    {1, "CSV", "comma separated values"},
    {2, "TAB", "tab separated"},
    {3, "XML", "extensible markup"},
};

// Either name matches, in any case, and trailing blanks are ignored but leading ones are not. A
// prefix such as "cs" does not match. An empty name, an unknown name or an empty table gives
// no_such_name.
TEST(Enumeration, ValueByShortOrLongNameInAnyCase) {
    const struct {
        std::string name;
        std::int32_t value;
    } cases[] = {
        {"CSV", 1},
        {"csv", 1},
        {"CSV     ", 1},
        {"Comma Separated Values", 1},
        {fixed_text("tab separated", 64), 2},
        {"xml", 3},
        {"json", no_such_name},
        {" csv", no_such_name},
        {"cs", no_such_name},
        {"", no_such_name},
    };
    for (const auto& c : cases) EXPECT_EQ(enumeration_value(formats, c.name), c.value) << c.name;
    EXPECT_EQ(enumeration_value(std::span<const EnumerationElement>{}, "csv"), no_such_name);
}

TEST(Enumeration, BlankNameNamesNoElement) {
    const std::vector<EnumerationElement> without_short{{4, "", "no short name"}};
    // A blank short name matches nothing, not even a blank search text, while the element is still
    // found by its long name.
    EXPECT_EQ(enumeration_value(without_short, "   "), no_such_name);
    std::string long_name(64, 'x');
    EXPECT_FALSE(validate_enumeration_name("", &long_name, without_short));
    EXPECT_EQ(enumeration_value(without_short, "NO SHORT NAME"), 4);
}

TEST(Enumeration, NameOfAValueIsSixtyFourCharacters) {
    // The long name comes back padded to 64 characters. An unknown value or an empty table gives
    // 64 blanks. When two elements share a value, the first one's name is returned.
    EXPECT_EQ(enumeration_name(formats, 2), fixed_text("tab separated", 64));
    EXPECT_EQ(enumeration_name(formats, 9), std::string(64, ' '));
    EXPECT_EQ(enumeration_name(std::span<const EnumerationElement>{}, 1), std::string(64, ' '));
    const std::vector<EnumerationElement> same_value{{1, "A", "first"}, {1, "B", "second"}};
    EXPECT_EQ(enumeration_name(same_value, 1), fixed_text("first", 64));
}

TEST(Enumeration, ValidateNameAndValue) {
    std::string long_name(20, 'x');
    // On success the target receives the long name, padded or cut to the target's own length (20
    // here). On failure the target is blanked, and a null target is accepted.
    EXPECT_TRUE(validate_enumeration_name("tab", &long_name, formats));
    EXPECT_EQ(long_name, fixed_text("tab separated", 20));
    EXPECT_TRUE(validate_enumeration_name("xml", nullptr, formats));
    EXPECT_FALSE(validate_enumeration_name("json", &long_name, formats));
    EXPECT_EQ(long_name, std::string(20, ' '));

    std::int32_t value = 0;
    EXPECT_TRUE(validate_enumeration_value("Extensible Markup", value, formats));
    EXPECT_EQ(value, 3);
    // A failed lookup sets value to no_such_name, not its previous value.
    EXPECT_FALSE(validate_enumeration_value("json", value, formats));
    EXPECT_EQ(value, no_such_name);

    // An element whose long name is blank is not a valid choice.
    const std::vector<EnumerationElement> blank_long{{5, "NONE", ""}};
    EXPECT_FALSE(validate_enumeration_value("none", value, blank_long));
}

TEST(EnumerationDeathTest, UnknownNameListsTheValidValues) {
    std::string long_name(64, ' ');
    std::int32_t value = 0;
    // On success the _or_die forms write the long name or the value, just like the plain forms.
    validate_enumeration_name_or_die("format", "CSV", &long_name, formats);
    EXPECT_EQ(long_name, fixed_text("comma separated values", 64));
    validate_enumeration_value_or_die("format", "tab", value, formats);
    EXPECT_EQ(value, 2);

    const std::string line =
        " error: unknown format 'json'. Valid values are: 'comma separated values', 'tab separated', "
        "'extensible markup'.";
    // The failure line quotes the option's significant part and then lists each element's long
    // name, quoted, in table order.
    EXPECT_EXIT(validate_enumeration_name_or_die(fixed_text("format", 32), fixed_text("json", 255), &long_name,
                                                 formats),
                testing::ExitedWithCode(1), exact_line(line));
    EXPECT_EXIT(validate_enumeration_value_or_die("format", "json", value, formats), testing::ExitedWithCode(1),
                exact_line(line));
    const std::vector<EnumerationElement> one{{1, "A", "all"}};
    EXPECT_EXIT(validate_enumeration_value_or_die("mode", "b", value, one), testing::ExitedWithCode(1),
                exact_line(" error: unknown mode 'b'. Valid values are: 'all'."));
    // With an empty table, the line ends after the unknown name and the "Valid values are:" part
    // is left out.
    EXPECT_EXIT(validate_enumeration_value_or_die("mode", "b", value, std::span<const EnumerationElement>{}),
                testing::ExitedWithCode(1), exact_line(" error: unknown mode 'b'."));
}

}  // namespace
}  // namespace util
