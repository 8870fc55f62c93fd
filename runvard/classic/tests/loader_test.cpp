/*
 * Checks the classic loader on small files written into a temporary folder, and sortmer on arrays
 * given directly. Each file goes through load, which hands loadatfmy fresh arrays and a blank
 * title; the tests then compare status, point count, columns, header lines, title and stored
 * values. The cases cover the data-start search with its title line, the SAS row filter, values
 * that are not finite, sorting and merging of equal s, capacity, the failure statuses, and a
 * system cause that throws.
 */
#include "runvard/loader.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "program_support.hpp"
#include "test_support/case_text.hpp"
#include "util/text.hpp"

namespace {

using runvard::LoadMode;
using runvard_test::TempFolder;
using runvard_test::write_file;

// Every load opens this channel and closes it again, except when the open itself fails, so all
// tests reuse it.
constexpr int channel = 2;

struct Loaded {
    int status = 0;
    int n = 0;
    int columns = 0;
    int header_lines = 0;
    std::string title;
    std::vector<double> s, intensity, error;
};

// The capacity sizes all three arrays and so bounds the stored points; n starts at 0, so no other
// row limit applies. Errors start at -7 so that a load which leaves them alone shows it. The 256
// blanks fix the title length, and sort mode 2 sorts and merges.
Loaded load(const std::string& path, int capacity = 100, LoadMode mode = LoadMode::read_sas, int sort_mode = 2) {
    Loaded result;
    result.title = std::string(256, ' ');
    result.s.assign(static_cast<std::size_t>(capacity), 0.0);
    result.intensity.assign(static_cast<std::size_t>(capacity), 0.0);
    result.error.assign(static_cast<std::size_t>(capacity), -7.0);
    runvard::loadatfmy(mode, channel, path, result.title, result.s, result.intensity, result.error, result.n,
                       result.columns, result.header_lines, sort_mode, result.status);
    return result;
}

// The title comes back padded to its fixed length; only its significant part is compared.
std::string trimmed(const std::string& text) { return std::string(util::significant_part(text)); }

TEST(Loader, TitleHeaderAndThreeColumns) {
    TempFolder folder;
    write_file(folder.file("a.dat"), "\nLysozyme in buffer\nsecond header line\n0.1 10 1\n0.2 8 0.5\n0.3 6 0.25\n");
    const Loaded l = load(folder.file("a.dat"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.n, 3);
    EXPECT_EQ(l.columns, 3);
    EXPECT_EQ(l.header_lines, 3);
    EXPECT_EQ(trimmed(l.title), "Lysozyme in buffer");
    EXPECT_EQ(l.s[2], 0.3);
    EXPECT_EQ(l.intensity[1], 8.0);
    EXPECT_EQ(l.error[2], 0.25);
}

TEST(Loader, TwoColumnsUnderABlankTitleLeaveTheErrorsAlone) {
    TempFolder folder;
    const std::string path = folder.file("b.dat");
    // The three numeric lines at 2 to 4 give one header line, which is blank, so the title falls
    // back to the file name; with two columns the error array keeps its -7.
    write_file(path, "\n0.1 10\n0.2 8\n0.3 6\n");
    const Loaded l = load(path);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.n, 3);
    EXPECT_EQ(l.columns, 2);
    EXPECT_EQ(l.header_lines, 1);
    // The title has a fixed length: a long path is cut there.
    EXPECT_EQ(l.title, util::fixed_text("? Data from " + path, l.title.size()));
    EXPECT_EQ(l.error[0], -7.0);
}

// The engine takes the first line for the title whatever it holds; so does the loader.
TEST(Loader, ANumericFirstLineIsTheTitleNotAPoint) {
    TempFolder folder;
    write_file(folder.file("n.dat"), "0.05 12\n0.1 10\n0.2 8\n0.3 6\n");
    const Loaded l = load(folder.file("n.dat"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.n, 3);
    EXPECT_EQ(l.header_lines, 1);
    EXPECT_EQ(trimmed(l.title), "0.05 12");
    EXPECT_EQ(l.s[0], 0.1);
    // Three numeric lines alone leave two after the title: no data start, as for the engine.
    write_file(folder.file("three.dat"), "0.1 10\n0.2 8\n0.3 6\n");
    EXPECT_EQ(load(folder.file("three.dat")).status, runvard::load_no_data_start);
}

TEST(Loader, BlankLinesInsideTheRowsAndANegativeTailAreKept) {
    TempFolder folder;
    write_file(folder.file("c.dat"), "title\n0.1 10 1\n\n0.2 8 1\n\n0.3 6 1\n0.4 -1 1\n");
    const Loaded l = load(folder.file("c.dat"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.n, 4);
    EXPECT_EQ(l.header_lines, 1);
    EXPECT_EQ(l.intensity[3], -1.0);
}

TEST(Loader, ACommentInsideTheFirstRowsFindsTheStartButEndsTheRows) {
    TempFolder folder;
    // The search treats the comment line like a blank one, but the row reading is expected to end
    // there, so only the first row is stored.
    write_file(folder.file("c.dat"), "title\n0.1 10 1\n! a comment\n0.2 8 1\n0.3 6 1\n");
    const Loaded l = load(folder.file("c.dat"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.header_lines, 1);
    EXPECT_EQ(l.n, 1);
}

TEST(Loader, ACommentAfterTheDataStartEndsTheData) {
    TempFolder folder;
    write_file(folder.file("d.dat"), "title\n0.1 10 1\n0.2 8 1\n0.3 6 1\n! end\n0.4 5 1\n");
    EXPECT_EQ(load(folder.file("d.dat")).n, 3);
}

TEST(Loader, SasRowFilterSkipsNegativeSZeroIntensityAndZeroError) {
    TempFolder folder;
    // Under the SAS mode, -0.1 (negative s), 0.2 (zero intensity) and 0.3 (zero error) are
    // skipped, which leaves 0.1, 0.4 and 0.5; the plain read mode keeps all six.
    write_file(folder.file("e.dat"), "title\n-0.1 10 1\n0.1 10 1\n0.2 0 1\n0.3 6 0\n0.4 5 1\n0.5 4 1\n");
    const Loaded sas = load(folder.file("e.dat"));
    EXPECT_EQ(sas.n, 3);
    EXPECT_EQ(sas.s[0], 0.1);
    EXPECT_EQ(sas.s[1], 0.4);
    EXPECT_EQ(load(folder.file("e.dat"), 100, LoadMode::read).n, 6);
}

// The engine's reader ends its data at a word that is not a finite number; so does the loader,
// and no such value reaches the sort.
TEST(Loader, AValueThatIsNotAFiniteNumberEndsTheData) {
    TempFolder folder;
    // "1e999" is beyond the range of a double, so it reads as infinite as well.
    for (const std::string word : {"nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(word);
        write_file(folder.file("x.dat"), "title\n0.1 10 1\n0.2 8 1\n0.3 6 1\n0.4 " + word + " 1\n0.5 4 1\n");
        const Loaded l = load(folder.file("x.dat"));
        EXPECT_EQ(l.status, 0);
        EXPECT_EQ(l.n, 3);
        EXPECT_EQ(l.s[2], 0.3);
        // The same word in the s column ends the data at the same row.
        write_file(folder.file("y.dat"), "title\n0.1 10 1\n0.2 8 1\n0.3 6 1\n" + word + " 5 1\n0.5 4 1\n");
        EXPECT_EQ(load(folder.file("y.dat")).n, 3);
    }
}

TEST(Loader, SortsAndMergesPointsOfEqualS) {
    TempFolder folder;
    // After sorting, the two rows at s 0.2 merge: the intensity is (8 + 12)/2 = 10 and the error
    // is sqrt(4² + 3²)/2.
    write_file(folder.file("f.dat"), "title\n0.3 6 3\n0.2 8 4\n0.1 10 1\n0.2 12 3\n");
    const Loaded l = load(folder.file("f.dat"));
    EXPECT_EQ(l.n, 3);
    EXPECT_EQ(l.s[0], 0.1);
    EXPECT_EQ(l.s[1], 0.2);
    EXPECT_EQ(l.intensity[1], 10.0);
    EXPECT_DOUBLE_EQ(l.error[1], 2.5);  // sqrt(16 + 9) / 2
    EXPECT_EQ(l.s[2], 0.3);
}

TEST(Loader, MoreRowsThanCapacityAreCut) {
    TempFolder folder;
    // With capacity 3 the row limit is also 3, so reading stops on reaching it and the status
    // stays 0, not load_array_full.
    write_file(folder.file("g.dat"), "title\n0.1 10 1\n0.2 8 1\n0.3 6 1\n0.4 5 1\n0.5 4 1\n");
    const Loaded l = load(folder.file("g.dat"), 3);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.n, 3);
}

struct FailureCase {
    std::string text;  // empty: no file at all
    int status;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << (c.text.empty() ? "no file" : test_support::quoted(c.text));
}

class LoaderFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoaderFailures, ReportTheirStatus) {
    TempFolder folder;
    if (!GetParam().text.empty()) write_file(folder.file("h.dat"), GetParam().text);
    const Loaded l = load(folder.file("h.dat"));
    EXPECT_EQ(l.status, GetParam().status);
    // n and columns are zeroed only for these two statuses; on a read error, columns keeps what
    // the search found.
    if (l.status == runvard::load_no_data_start || l.status == runvard::load_cannot_open) {
        EXPECT_EQ(l.n, 0);
        EXPECT_EQ(l.columns, 0);
    }
}

// Without the title line, "0.1 10\n0.2 8\n" leaves one numeric line, and the last text changes
// from two words to three, so neither has a run of three.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderFailures,
                         ::testing::Values(FailureCase{"", runvard::load_cannot_open},
                                           FailureCase{"0.1 10\n0.2 8\n", runvard::load_no_data_start},
                                           FailureCase{"text only\n", runvard::load_no_data_start},
                                           FailureCase{"0.1 10\n0.2 8\n0.3 6 1\n", runvard::load_no_data_start},
                                           // Every row is dropped by the SAS filter.
                                           FailureCase{"title\n0.1 0 1\n0.2 0 1\n0.3 0 1\n", runvard::load_read_error}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return info.param.text.empty() ? "no_file" : test_support::as_name(info.param.text);
                         });

// The lowest descriptor this process has free: a bound on the descriptors there leaves none to
// open.
int lowest_free_descriptor() {
    // open returns the lowest free descriptor; once it is closed again, a soft bound equal to it
    // leaves no descriptor to open.
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(descriptor);
    return descriptor;
}

// A good file that the system cannot open for a cause of its own (here no descriptor left to the
// process) is no fault of the file: after its usual message the loader throws the cause, which
// ends the run, rather than returning the status of a file that cannot be opened.
TEST(Loader, AFileTheSystemCannotOpenThrowsTheCause) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the sanitizers' runtime checks need descriptors of their own";
    TempFolder folder;
    const std::string path = folder.file("a.dat");
    write_file(path, "title\n0.1 10 1\n0.2 8 0.5\n0.3 6 0.25\n");
    const std::string said = test_support::in_child_process([&path] {
        testing::internal::CaptureStderr();
        rlimit bound{};
        ::getrlimit(RLIMIT_NOFILE, &bound);
        // Only the soft bound is lowered; the hard bound is kept so that the old bound can be set
        // back afterwards.
        const rlimit lowered{static_cast<rlim_t>(lowest_free_descriptor()), bound.rlim_max};
        std::string caught = "the bound could not be set";
        if (::setrlimit(RLIMIT_NOFILE, &lowered) == 0) {
            caught = "nothing thrown";
            try {
                load(path);
            } catch (const std::system_error& failure) {
                // Only a too-many-open-files cause counts; any other thrown cause is reported as a
                // different outcome so the comparison fails.
                caught = failure.code() == std::errc::too_many_files_open ? failure.what() : "another cause";
            }
            // The captured stream is read through a descriptor of its own.
            ::setrlimit(RLIMIT_NOFILE, &bound);
        }
        return caught + "\n" + testing::internal::GetCapturedStderr();
    });
    // The thrown text comes first, then the stderr report, which the loader writes before throwing
    // and which appears with a leading blank.
    EXPECT_EQ(said, "unable to read input file: " + path + ": Too many open files\n" +
                        " LOADATF --E- Cannot open data file \"" + path + "\".\n");
}

TEST(Sortmer, MergesAGroupThatReachesTheLastPoint) {
    // The three points at 0.2 reach the last index and merge into one: the intensity is (2 + 3 +
    // 4)/3 = 3, the error sqrt(3)/3, and n = 4 − 2.
    std::vector<double> s{0.1, 0.2, 0.2, 0.2};
    std::vector<double> intensity{1, 2, 3, 4};
    std::vector<double> error{1, 1, 1, 1};
    int n = 4;
    int status = 0;
    runvard::sortmer(s, intensity, error, n, 3, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(intensity[1], 3.0);
    EXPECT_DOUBLE_EQ(error[1], std::sqrt(3.0) / 3.0);
}

// Values that the arithmetic holds but whose sum or sum of squares it does not.
TEST(Sortmer, MergedPointsOfHugeValuesStayFinite) {
    std::vector<double> s{0.1, 0.1, 0.2};
    // 1.5e308 + 1.5e308 and 1e200² overflow a double, so the mean is taken value by value and the
    // root relative to the largest error, which gives 1e200·sqrt(2)/2.
    std::vector<double> intensity{1.5e308, 1.5e308, 1};
    std::vector<double> error{1e200, 1e200, 1};
    int n = 3;
    int status = 0;
    runvard::sortmer(s, intensity, error, n, 3, 2, status);
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(intensity[0], 1.5e308);
    EXPECT_DOUBLE_EQ(error[0], std::sqrt(2.0) * 1e200 / 2.0);
}

TEST(Sortmer, ModeOneSortsWithoutMerging) {
    std::vector<double> s{0.2, 0.1, 0.2};
    std::vector<double> intensity{2, 1, 3};
    std::vector<double> error{0, 0, 0};
    int n = 3;
    int status = 0;
    // Two columns, so the error array is not sorted; mode 1 leaves both points at 0.2 unmerged.
    runvard::sortmer(s, intensity, error, n, 2, 1, status);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s[0], 0.1);
    EXPECT_EQ(intensity[0], 1.0);
}

}  // namespace
