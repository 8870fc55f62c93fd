// A bounded mutation loop over the names on the modular runvard's command line: blank, long,
// with trailing blanks or control characters, "-", folders, links to the data file, and
// mutations of them. Every name is either refused by one of the checks the program makes
// before its search, or taken whole: the search then reads exactly the file named, and the
// output name is neither standard output, a folder nor the data file. The checks run in this
// process, in the program's order, so that no accepted command line starts a search; the
// option parser itself runs on every command line that the checks let through.
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/runvard_modular_tests --gtest_filter='*Fuzz*'

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runvard/modular/autovard_data.hpp"
#include "runvard/modular/modular_options.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"
#include "util/options.hpp"
#include "util/text.hpp"
#include "util/validation.hpp"

namespace runvard::modular {
namespace {

using test_support::TempFolder;

// Names that mean something to the checks, relative to the folder the loop works in.
std::vector<std::string> name_pieces(const TempFolder& folder) {
    return {"d.dat",
            "./d.dat",
            folder.file("d.dat"),
            "soft.dat",
            "hard.dat",
            "sub",
            "sub/",
            folder.path(),
            ".",
            "-",
            "",
            " ",
            "\t",
            "o.out",
            "sub/o.out",
            "soft.out",
            "missing/o.out",
            "a b.out",
            "d.dat ",
            "d.dat\t",
            "d.dat\n",
            " d.dat",
            std::string(255, 'n'),
            std::string(256, 'n'),
            std::string(254, 'n') + " ",
            "\xc3\xa9.dat"};
}

// The same file (device and inode) through both names, neither of which need exist.
bool same_file(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool is_folder(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A name the parser takes as FILE or as the value of -o: a word beginning with "-" (other than
// "-" itself) or naming an option after "/" would be an option, which is not what this loop
// is about.
std::string as_name(std::string name, const TempFolder& folder) {
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    const bool option_like = (name.size() > 1 && name.front() == '-') ||
                             (name.starts_with('/') && !name.starts_with(folder.path()));
    return option_like ? "./" + name : name;
}

// Relative names are those of the given folder while this lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

// What the program does with one command line up to its search: the refusal, or the names the
// search would use.
struct Outcome {
    bool refused = false;
    std::string data_file;
    std::string output_file;
};

Outcome refused() {
    Outcome outcome;
    outcome.refused = true;
    return outcome;
}

Outcome take_command_line(const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (const std::optional<std::string> refusal = util::command_line_item_refusal(item, "runvard")) {
            // Only an item that the parser would cut or trim.
            EXPECT_TRUE(item.size() > util::optarg_length || util::significant_part(item).size() != item.size())
                << *refusal;
            return refused();
        }
    }
    // The validators that get_options applies, in their non-ending forms: a command line that
    // passes them all goes through get_options without ending the program.
    const std::string& data = items[2];
    const std::string& output = items[4];
    if (!util::validate_file_is_readable(data)) return refused();
    if (output_refusal(util::significant_part(output))) return refused();

    util::set_command_line(items);
    autovard_data search;
    get_options(search);
    Outcome outcome;
    outcome.data_file = std::string(util::significant_part(search.input_file));
    outcome.output_file = std::string(util::significant_part(search.output_file));
    outcome.refused = file_pair_refusal(outcome.data_file, outcome.output_file).has_value();
    return outcome;
}

TEST(ModularCommandLineFuzz, NamesAreTakenWholeOrRefused) {
    TempFolder folder("runvard_modular_fuzz");
    const std::string data = folder.file("d.dat");
    const std::string data_text = "sphere\n0.01 100 1\n0.02 90 1\n0.03 80 1\n";
    test_support::write_file(data, data_text);
    ASSERT_EQ(::mkdir(folder.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("d.dat", folder.file("soft.dat").c_str()), 0);
    ASSERT_EQ(::symlink("d.dat", folder.file("soft.out").c_str()), 0);
    ASSERT_EQ(::link(data.c_str(), folder.file("hard.dat").c_str()), 0);
    const WorkingFolder inside(folder.path());

    const std::vector<std::string> pieces = name_pieces(folder);
    test_support::Mutator mutator(20261214u, pieces);
    mutator.replacing_from(" \t\n./-dsubhardoft\x01\x7f");
    const long executions = test_support::fuzz_executions(2000);
    long accepted = 0;
    for (long k = 0; k < executions; ++k) {
        const auto pick = [&] {
            const std::string& piece = pieces[mutator.below(pieces.size())];
            return as_name(mutator.below(3) == 0 ? mutator.mutated(piece) : piece, folder);
        };
        const std::vector<std::string> items{"-r", "20", pick(), "-o", pick()};
        SCOPED_TRACE(testing::Message() << "execution " << k << ": FILE '" << items[2] << "', -o '" << items[4] << "'");
        const Outcome outcome = take_command_line(items);
        if (outcome.refused) continue;
        ++accepted;
        // Taken whole: never cut, never trimmed, never standard input.
        ASSERT_EQ(outcome.data_file, items[2]);
        ASSERT_EQ(outcome.output_file, items[4]);
        ASSERT_FALSE(outcome.data_file.empty() || outcome.data_file == "-");
        ASSERT_EQ(::access(outcome.data_file.c_str(), R_OK), 0);
        if (!outcome.output_file.empty()) {
            ASSERT_NE(outcome.output_file, "-");
            ASSERT_FALSE(is_folder(outcome.output_file));
            ASSERT_FALSE(same_file(outcome.output_file, outcome.data_file));
        }
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("accepted", std::to_string(accepted));
    // The loop must reach the parser, not stop at the first checks.
    EXPECT_GT(accepted, executions / 20);
    // The checks read and probe; they never change the data file.
    EXPECT_EQ(test_support::read_file(data), data_text);
}

}  // namespace
}  // namespace runvard::modular
