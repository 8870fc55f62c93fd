#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/configuration.hpp"
#include "support/engine_run.hpp"
#include "support/sphere.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"

// The VARD program on answers it must not take: files it writes that are its own inputs,
// answers longer than a name can be, values it refuses while the console has nothing more to
// say, and result streams that cannot be written. Every case runs the program in a folder of
// its own, answered by vard.cfg and (usually) an empty console.

namespace vard {
namespace {

using testing_support::make_directory;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::scratch_path;
using testing_support::Settings;
using testing_support::write_file;

const Settings& base_settings = testing_support::quick_job_settings;

// The block ends with NEXTJOB "No" unless the changes give NEXTJOB another value.
std::string configuration(const Settings& changes) {
    const bool next_job_given =
        std::any_of(changes.begin(), changes.end(), [](const auto& change) { return change.first == "NEXTJOB"; });
    return testing_support::configuration("Bad input for the engine", base_settings, changes, !next_job_given);
}

// A sphere of radius 50 A, 1 % errors: a curve the engine solves without trouble.
std::string sphere_data(double intensity_scale = 1.0, double s_scale = 1.0) {
    std::string text = "sphere of radius 50\n";
    char line[100];
    for (int k = 1; k <= 60; ++k) {
        const double s = 0.004 * k;
        const double intensity = testing_support::sphere_intensity(50.0, s) * intensity_scale;
        std::snprintf(line, sizeof line, "%.6e %.6e %.6e\n", s * s_scale, intensity, 0.01 * intensity);
        text += line;
    }
    return text;
}

struct FolderRun {
    std::string directory;
    testing_support::ProgramRun result;
};

// Writes the files, runs the program with the answers on standard input and keeps the folder
// for the checks (removed with the test's scratch files).
FolderRun run_with(const std::vector<std::pair<std::string, std::string>>& files, const std::string& answers = "",
             const std::string& console = "") {
    FolderRun run{make_directory("bad_input"), {}};
    for (const auto& [name, content] : files) write_file(run.directory + name, content);
    const std::string input = scratch_path("answers");
    write_file(input, answers);
    run.result = run_program(VARD_PROGRAM, run.directory, input, console);
    std::filesystem::remove(input);
    return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------------------------
// Files the program writes must not be files it reads.

// Side files a job may read, each kept whole when a refused answer names it.
const std::string expert_file_text =
    " Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN\n"
    " Weight        1.000     3.000     3.000     3.000     1.000     1.000\n"
    " Sigma         0.300     0.600     0.120     0.120     0.120     0.120\n"
    " Ideal         0.700     1.100     0.000     1.000     1.000     0.950\n";
const std::string form_factor_text = "4 0 0.5\n     1.000     0.800     0.500     0.200\n";
const std::string beam_profile_text = "3 1.0\n0 1 0\n1 4 1\n0 1 0\n";
const std::string kernel_text = "a kernel file of an earlier job\n";

struct OwnInputCase {
    std::string name;
    Settings changes;
    std::string refused_keyword;  // asked again
    std::string refused_value;
    std::string console_line;     // why
    std::string link_target{};    // link.out is a symbolic link to this file, when named
};

void PrintTo(const OwnInputCase& c, std::ostream* out) { *out << c.name; }

class OwnInputs : public ::testing::TestWithParam<OwnInputCase> {};

TEST_P(OwnInputs, AreRefusedAndAskedAgainWithEveryFileLeftAsItWas) {
    const OwnInputCase& c = GetParam();
    const std::string data = sphere_data();
    const std::string cfg = configuration(c.changes);
    const std::string directory = make_directory("own_input");
    FolderRun run{directory, {}};
    write_file(directory + "vard.cfg", cfg);
    write_file(directory + "data.dat", data);
    write_file(directory + "b.dat", data);
    const std::vector<std::pair<std::string, std::string>> side_files = {
        {"expert.par", expert_file_text}, {"form.dat", form_factor_text}, {"beam.dat", beam_profile_text},
        {"kern.bin", kernel_text}};
    for (const auto& [name, text] : side_files) write_file(directory + name, text);
    if (!c.link_target.empty()) std::filesystem::create_symlink(c.link_target, directory + "link.out");
    run.result = run_program(VARD_PROGRAM, directory, "/dev/null");

    // The console has nothing more to say: the question asked again ends the program.
    EXPECT_EQ(run.result.exit_status, 2) << run.result.console;
    EXPECT_TRUE(contains(run.result.console, "\n" + c.console_line + "\n")) << run.result.console;
    EXPECT_TRUE(contains(run.result.console, "  Invalid input parameter  " + c.refused_keyword))
        << run.result.console;
    EXPECT_EQ(run.result.errors, "Invalid input parameter " + c.refused_keyword + " [" + c.refused_value +
                                     "]\nEnd of file on channel 5\n");
    EXPECT_EQ(read_file(directory + "data.dat"), data);
    EXPECT_EQ(read_file(directory + "b.dat"), data);
    EXPECT_EQ(read_file(directory + "vard.cfg"), cfg);
    for (const auto& [name, text] : side_files) EXPECT_EQ(read_file(directory + name), text) << name;
}

const std::string output_refusal = " The output file must not be the data file or vard.cfg!";
const std::string kernel_refusal = " The kernel file must not be a data, output or configuration file!";
const std::string side_file_kernel_refusal = " The kernel file must not be the expert or form-factor file!";
const std::string second_data_refusal = " The second data file must not be the output file!";
const std::string beam_refusal = " The beam-profile file must not be the output or kernel file!";

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnInputs,
    ::testing::Values(
        OwnInputCase{"OutputIsTheDataFile", {{"OUTPUT", "data.dat"}}, "OUTPUT", "data.dat", output_refusal},
        OwnInputCase{"OutputIsTheDataFileByAnotherName", {{"OUTPUT", "./data.dat"}}, "OUTPUT", "./data.dat",
                     output_refusal},
        OwnInputCase{"OutputIsALinkToTheDataFile", {{"OUTPUT", "link.out"}}, "OUTPUT", "link.out", output_refusal,
                     "data.dat"},
        OwnInputCase{"OutputIsTheConfiguration", {{"OUTPUT", "vard.cfg"}}, "OUTPUT", "vard.cfg", output_refusal},
        OwnInputCase{"KernelIsTheDataFile", {{"KERNEL", "data.dat"}}, "KERNEL", "data.dat", kernel_refusal},
        OwnInputCase{"KernelIsTheSecondDataFile", {{"INPUT2", "b.dat"}, {"KERNEL", "b.dat"}}, "KERNEL", "b.dat",
                     kernel_refusal},
        OwnInputCase{"KernelIsTheOutputFile", {{"KERNEL", "vard.out"}}, "KERNEL", "vard.out", kernel_refusal},
        OwnInputCase{"KernelIsTheConfiguration", {{"KERNEL", "vard.cfg"}}, "KERNEL", "vard.cfg", kernel_refusal},
        OwnInputCase{"SecondDataFileIsTheOutputFile", {{"INPUT2", "vard.out"}}, "INPUT2", "vard.out",
                     second_data_refusal},
        // Files read after the output file was named: none of them is written before it is refused.
        OwnInputCase{"OutputIsTheSecondDataFile", {{"OUTPUT", "b.dat"}, {"INPUT2", "b.dat"}}, "INPUT2", "b.dat",
                     second_data_refusal},
        OwnInputCase{"OutputIsALinkToTheSecondDataFile", {{"OUTPUT", "link.out"}, {"INPUT2", "b.dat"}}, "INPUT2",
                     "b.dat", second_data_refusal, "b.dat"},
        OwnInputCase{"OutputIsTheKernelToRead", {{"OUTPUT", "kern.bin"}, {"LKERN", "Yes"}}, "KERNEL", "kern.bin",
                     " The kernel file must not be the output file!"},
        OwnInputCase{"OutputIsTheExpertFile", {{"OUTPUT", "expert.par"}, {"EXPERT", "expert.par"}}, "EXPERT",
                     "expert.par", " The expert file must not be the output file!"},
        OwnInputCase{"OutputIsTheFormFactorFile", {{"OUTPUT", "form.dat"}, {"JOBTYP", "2"}, {"FORFAC", "form.dat"}},
                     "FORFAC", "form.dat", " The form-factor file must not be the output file!"},
        OwnInputCase{"OutputIsTheBeamProfile",
                     {{"OUTPUT", "beam.dat"}, {"IDET", "2"}, {"FWHM1", "0"}, {"SPOT1", "beam.dat"}}, "SPOT1",
                     "beam.dat", beam_refusal},
        OwnInputCase{"KernelIsTheBeamProfile",
                     {{"KERNEL", "beam.dat"}, {"IDET", "2"}, {"FWHM1", "0"}, {"SPOT1", "beam.dat"}}, "SPOT1",
                     "beam.dat", beam_refusal},
        OwnInputCase{"KernelIsALinkToTheBeamProfile",
                     {{"KERNEL", "link.out"}, {"IDET", "2"}, {"FWHM1", "0"}, {"SPOT1", "beam.dat"}}, "SPOT1",
                     "beam.dat", beam_refusal, "beam.dat"},
        OwnInputCase{"KernelIsTheExpertFile", {{"EXPERT", "expert.par"}, {"KERNEL", "expert.par"}}, "KERNEL",
                     "expert.par", side_file_kernel_refusal},
        OwnInputCase{"KernelIsTheFormFactorFile", {{"JOBTYP", "2"}, {"FORFAC", "form.dat"}, {"RMIN", "10"}, {"KERNEL", "form.dat"}},
                     "KERNEL", "form.dat", side_file_kernel_refusal}),
    [](const ::testing::TestParamInfo<OwnInputCase>& info) { return info.param.name; });

TEST(OwnInputsAnsweredAgain, AnotherNameRunsTheJob) {
    const std::string data = sphere_data();
    const FolderRun run = run_with({{"vard.cfg", configuration({{"OUTPUT", "data.dat"}, {"KERNEL", "data.dat"}})},
                              {"data.dat", data}},
                             "result.out\nkernel.bin\n");
    EXPECT_EQ(run.result.exit_status, 0) << run.result.console << run.result.errors;
    EXPECT_EQ(read_file(run.directory + "data.dat"), data);
    EXPECT_TRUE(contains(read_file(run.directory + "result.out"), "Real space: Rg = "));
    EXPECT_TRUE(std::filesystem::exists(run.directory + "kernel.bin"));
}

// The expert parameters changed in the results menu are saved at the end of the program, never
// over a file that the job read.
TEST(OwnInputsAnsweredAgain, TheExpertParametersAreNotSavedOverAFileTheJobRead) {
    const std::string data = sphere_data();
    // ALPHA 0 opens the results menu: criterion 1 gets weight 2 and sigma 0.3, then the solution
    // is accepted and the file for the changed parameters is asked.
    const FolderRun run =
        run_with({{"vard.cfg", configuration({{"ALPHA", "0"}, {"EXPERT", "expert.par"}, {"IDET", "2"},
                                              {"FWHM1", "0"}, {"SPOT1", "beam.dat"}})},
                  {"data.dat", data},
                  {"expert.par", expert_file_text},
                  {"beam.dat", beam_profile_text}},
                 "1\n2 0.3\n0\ndata.dat\nexpert.par\nbeam.dat\nsaved.par\n");
    EXPECT_EQ(run.result.exit_status, 0) << run.result.console << run.result.errors;
    EXPECT_EQ(read_file(run.directory + "data.dat"), data);
    EXPECT_EQ(read_file(run.directory + "expert.par"), expert_file_text);
    EXPECT_EQ(read_file(run.directory + "beam.dat"), beam_profile_text);
    const std::string refusal = " The expert file must not be a file that the jobs read!\n";
    std::size_t refusals = 0;
    for (std::size_t at = run.result.console.find(refusal); at != std::string::npos;
         at = run.result.console.find(refusal, at + 1)) {
        ++refusals;
    }
    EXPECT_EQ(refusals, 3u) << run.result.console;
    EXPECT_TRUE(contains(read_file(run.directory + "saved.par"), " Weight        2.000     3.000"))
        << read_file(run.directory + "saved.par");
}

// ---------------------------------------------------------------------------------------------
// A name longer than an answer holds is not cut to another file's name.

TEST(LongAnswers, ANameLongerThanAnAnswerIsNotTakenAndNoOtherFileIsRead) {
    const std::string directory = make_directory("long_answer");
    const std::string folder(250, 'd');
    std::filesystem::create_directory(directory + folder);
    // The first 255 characters of the answer name this file.
    write_file(directory + folder + "/x.da", sphere_data());
    const std::string answers = folder + "/x.dat\n";
    const std::string input = scratch_path("answers");
    write_file(input, answers);
    const testing_support::ProgramRun run = run_program(VARD_PROGRAM, directory, input);
    std::filesystem::remove(input);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(contains(run.console, "  Answer longer than 255 characters: not taken, please repeat\n")) << run.console;
    EXPECT_FALSE(contains(run.console, "Run title")) << run.console;
    EXPECT_EQ(run.errors, "End of file on channel 5\n");
}

// Blanks inside a long answer do not make it short: cut to 255 characters, this one would name
// the data file.
TEST(LongAnswers, BlanksBeforeTheRestOfALongNameDoNotHideIt) {
    const FolderRun run = run_with({{"vard.cfg", configuration({{"INPUT1", " "}})}, {"data.dat", sphere_data()}},
                                   "data.dat" + std::string(300, ' ') + "x\n");
    EXPECT_EQ(run.result.exit_status, 2);
    EXPECT_TRUE(contains(run.result.console, "  Answer longer than 255 characters: not taken, please repeat\n"))
        << run.result.console;
    EXPECT_FALSE(contains(run.result.console, "Run title")) << run.result.console;
    EXPECT_EQ(run.result.errors, "No value for INPUT1 in vard.cfg\nEnd of file on channel 5\n");
}

// ---------------------------------------------------------------------------------------------
// A value refused while the console input is at its end: standard error names it.

struct RefusedValueCase {
    std::string name;
    Settings changes;
    std::string data;
    std::string errors;           // standard error, exactly
    std::string console_line{};   // when given: the console says why, before the question is asked again
};

void PrintTo(const RefusedValueCase& c, std::ostream* out) { *out << c.name; }

class RefusedValues : public ::testing::TestWithParam<RefusedValueCase> {};

TEST_P(RefusedValues, NameTheKeywordAndValueBeforeTheEndOfFileMessage) {
    const RefusedValueCase& c = GetParam();
    const std::string directory = make_directory("refused_value");
    write_file(directory + "vard.cfg", configuration(c.changes));
    write_file(directory + "data.dat", c.data);
    // A folder where a data file may be named.
    std::filesystem::create_directory(directory + "folder");
    const testing_support::ProgramRun run = run_program(VARD_PROGRAM, directory, "/dev/null");
    EXPECT_EQ(run.exit_status, 2) << run.console;
    EXPECT_EQ(run.errors, c.errors);
    if (!c.console_line.empty()) {
        EXPECT_TRUE(contains(run.console, "\n" + c.console_line + "\n  Invalid input parameter  ")) << run.console;
    }
    // Stopped before its records were released, the job leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(directory + "vard.out"));
}

// Two columns: the engine asks DEVIAT for the missing errors.
std::string data_without_errors() {
    std::string text = "no errors\n";
    char line[60];
    for (int k = 1; k <= 40; ++k) {
        std::snprintf(line, sizeof line, "%.4f %.6e\n", 0.005 * k, testing_support::sphere_intensity(50.0, 0.005 * k));
        text += line;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedValues,
    ::testing::Values(
        RefusedValueCase{"NegativeRmax", {{"RMAX", "-5"}}, sphere_data(),
                         "Invalid input parameter RMAX [-5]\nEnd of file on channel 5\n"},
        RefusedValueCase{"MissingDataFile", {{"INPUT1", "missing.dat"}}, sphere_data(),
                         "The data file \"missing.dat\" cannot be read: No such file or directory\n"
                         "Invalid input parameter INPUT1 [missing.dat]\nEnd of file on channel 5\n"},
        RefusedValueCase{"SkipThatIsNoWholeNumber", {{"NSKIP1", "2.5"}}, sphere_data(),
                         "Invalid input parameter NSKIP1 [2.5]\nEnd of file on channel 5\n"},
        // The record is refused when vard.cfg is read; the question comes with the built-in default.
        RefusedValueCase{"RecordThatDoesNotConvert", {{"DEVIAT", "abc"}}, data_without_errors(),
                         "Invalid input parameter DEVIAT [abc]\nEnd of file on channel 5\n"},
        // Files that cannot be read as data.
        RefusedValueCase{"DataFileIsAFolder", {{"INPUT1", "folder"}}, sphere_data(),
                         "Invalid input parameter INPUT1 [folder]\nEnd of file on channel 5\n"},
        RefusedValueCase{"SecondDataFileIsAFolder", {{"INPUT2", "folder"}}, sphere_data(),
                         "Invalid input parameter INPUT2 [folder]\nEnd of file on channel 5\n"},
        RefusedValueCase{"DataFileWithoutData", {}, "a title\nno data here\n",
                         "Invalid input parameter INPUT1 [data.dat]\nEnd of file on channel 5\n"},
        RefusedValueCase{"AngularScaleOutOfRange", {{"ISCALE", "7"}}, sphere_data(),
                         "Invalid input parameter ISCALE [7]\nEnd of file on channel 5\n"},
        // Nothing was refused: a question vard.cfg does not answer.
        RefusedValueCase{"QuestionWithoutAnswer", {{"RMAX", " "}}, sphere_data(),
                         "No value for RMAX in vard.cfg\nEnd of file on channel 5\n"},
        // Files the job cannot write: the cause comes first, naming the file or its folder.
        RefusedValueCase{"OutputInAMissingFolder", {{"OUTPUT", "missing/result.out"}}, sphere_data(),
                         "The output file \"missing/result.out\" cannot be written: the folder \"missing\" does not "
                         "exist\nInvalid input parameter OUTPUT [missing/result.out]\nEnd of file on channel 5\n",
                         " The output file \"missing/result.out\" cannot be written: the folder \"missing\" does not "
                         "exist"},
        RefusedValueCase{"OutputIsAFolder", {{"OUTPUT", "folder"}}, sphere_data(),
                         "The output file \"folder\" cannot be written: \"folder\" is a folder\n"
                         "Invalid input parameter OUTPUT [folder]\nEnd of file on channel 5\n",
                         " The output file \"folder\" cannot be written: \"folder\" is a folder"},
        // A kernel file that cannot be written asks LKERN again.
        RefusedValueCase{"KernelInAMissingFolder", {{"KERNEL", "missing/kern.bin"}}, sphere_data(),
                         "The kernel file \"missing/kern.bin\" cannot be written: the folder \"missing\" does not "
                         "exist\nInvalid input parameter LKERN [No]\nEnd of file on channel 5\n",
                         " The kernel file \"missing/kern.bin\" cannot be written: the folder \"missing\" does not "
                         "exist"},
        RefusedValueCase{"KernelIsAFolder", {{"KERNEL", "folder"}}, sphere_data(),
                         "The kernel file \"folder\" cannot be written: \"folder\" is a folder\n"
                         "Invalid input parameter LKERN [No]\nEnd of file on channel 5\n",
                         " The kernel file \"folder\" cannot be written: \"folder\" is a folder"}),
    [](const ::testing::TestParamInfo<RefusedValueCase>& info) { return info.param.name; });

// A job that stops before its records are released creates no output file, and leaves one
// that exists as it was.
TEST(StoppedJobs, LeaveTheOutputFileAsItWas) {
    const std::string earlier = "results of an earlier run\n";
    const FolderRun run = run_with({{"vard.cfg", configuration({{"OUTPUT", "earlier.out"}, {"RMAX", " "}})},
                                    {"data.dat", sphere_data()},
                                    {"earlier.out", earlier}});
    EXPECT_EQ(run.result.errors, "No value for RMAX in vard.cfg\nEnd of file on channel 5\n");
    EXPECT_EQ(read_file(run.directory + "earlier.out"), earlier);
    const FolderRun fresh = run_with(
        {{"vard.cfg", configuration({{"OUTPUT", "new.out"}, {"RMAX", " "}})}, {"data.dat", sphere_data()}});
    EXPECT_EQ(fresh.result.errors, "No value for RMAX in vard.cfg\nEnd of file on channel 5\n");
    EXPECT_FALSE(std::filesystem::exists(fresh.directory + "new.out"));
}

// ---------------------------------------------------------------------------------------------
// Files that the user running the program may not write or read (the program runs as nobody
// when the tests run as root, who may write and read anywhere).

const std::string earlier_results = "results of an earlier run\n";

// A folder open to everyone, holding the data, vard.cfg, "kept.out" that no one may write,
// "secret.dat" that no one may read, and the folder "locked", which takes no new file but holds
// "old.out" that everyone may write.
std::string folder_with_locked_files(const Settings& changes) {
    namespace fs = std::filesystem;
    const std::string directory = make_directory("locked_files");
    write_file(directory + "vard.cfg", configuration(changes));
    write_file(directory + "data.dat", sphere_data());
    write_file(directory + "kept.out", earlier_results);
    write_file(directory + "secret.dat", sphere_data());
    fs::create_directory(directory + "locked");
    write_file(directory + "locked/old.out", earlier_results);
    test_support::open_to_everyone(directory);
    fs::permissions(directory + "kept.out", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // No permission for anyone: when the tests run without root, the program runs as the file's
    // owner, who may read a file of mode 0600.
    fs::permissions(directory + "secret.dat", fs::perms::none);
    fs::permissions(directory + "locked/old.out", fs::perms::owner_read | fs::perms::owner_write |
                                                      fs::perms::group_read | fs::perms::group_write |
                                                      fs::perms::others_read | fs::perms::others_write);
    test_support::close_to_new_files(directory + "locked");
    return directory;
}

test_support::ProgramRun run_unprivileged(const std::string& directory) {
    const test_support::ProgramRun run =
        test_support::run_program_with(VARD_PROGRAM, directory, {VARD_PROGRAM}, test_support::unprivileged());
    // The test's folders are removed at its end, by a user who may not be root.
    std::filesystem::permissions(directory + "locked", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return run;
}

struct LockedFileCase {
    std::string name;
    Settings changes;
    std::string cause;    // on the console after a blank, and on standard error
    std::string refused;  // the refused value's line on standard error
};

void PrintTo(const LockedFileCase& c, std::ostream* out) { *out << c.name; }

class LockedFiles : public ::testing::TestWithParam<LockedFileCase> {};

TEST_P(LockedFiles, AreRefusedWithTheirCauseAndLeftAsTheyWere) {
    const LockedFileCase& c = GetParam();
    const std::string directory = folder_with_locked_files(c.changes);
    const test_support::ProgramRun run = run_unprivileged(directory);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_TRUE(contains(run.out, "\n " + c.cause + "\n  Invalid input parameter  ")) << run.out;
    EXPECT_EQ(run.err, c.cause + "\n" + c.refused + "\nEnd of file on channel 5\n");
    EXPECT_EQ(read_file(directory + "kept.out"), earlier_results);
    EXPECT_EQ(read_file(directory + "locked/old.out"), earlier_results);
    EXPECT_FALSE(std::filesystem::exists(directory + "vard.out"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedFiles,
    ::testing::Values(
        LockedFileCase{"OutputFileThatMayNotBeWritten", {{"OUTPUT", "kept.out"}},
                       "The output file \"kept.out\" cannot be written: the file \"kept.out\" may not be written "
                       "(Permission denied)",
                       "Invalid input parameter OUTPUT [kept.out]"},
        LockedFileCase{"NewOutputFileInALockedFolder", {{"OUTPUT", "locked/new.out"}},
                       "The output file \"locked/new.out\" cannot be written: the folder \"locked\" takes no new "
                       "file (Permission denied)",
                       "Invalid input parameter OUTPUT [locked/new.out]"},
        LockedFileCase{"NewKernelFileInALockedFolder", {{"KERNEL", "locked/kern.bin"}},
                       "The kernel file \"locked/kern.bin\" cannot be written: the folder \"locked\" takes no new "
                       "file (Permission denied)",
                       "Invalid input parameter LKERN [No]"},
        LockedFileCase{"DataFileThatMayNotBeRead", {{"INPUT1", "secret.dat"}},
                       "The data file \"secret.dat\" cannot be read: Permission denied",
                       "Invalid input parameter INPUT1 [secret.dat]"}),
    [](const ::testing::TestParamInfo<LockedFileCase>& info) { return info.param.name; });

// A file the user may write in a folder that takes no new file is rewritten where it is.
TEST(LockedFolders, AnOutputFileTheUserMayWriteThereTakesTheResults) {
    const std::string directory = folder_with_locked_files({{"OUTPUT", "locked/old.out"}});
    const test_support::ProgramRun run = run_unprivileged(directory);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string output = read_file(directory + "locked/old.out");
    EXPECT_TRUE(contains(output, "Real space: Rg = ")) << output;
    EXPECT_FALSE(contains(output, earlier_results)) << output;
}

// ---------------------------------------------------------------------------------------------
// vard.cfg answers the first job; a later job asks the console, which may end there.

struct LaterJobCase {
    std::string name;
    Settings changes;     // NEXTJOB "Y" is added: a job follows every job
    std::string answers;  // the console, after which its input ends
    std::string errors;   // standard error, exactly
};

void PrintTo(const LaterJobCase& c, std::ostream* out) { *out << c.name; }

class LaterJobs : public ::testing::TestWithParam<LaterJobCase> {};

TEST_P(LaterJobs, NameTheQuestionAtWhichTheConsoleEnded) {
    const LaterJobCase& c = GetParam();
    Settings changes = c.changes;
    changes.emplace_back("NEXTJOB", "Y");
    const FolderRun run = run_with({{"vard.cfg", configuration(changes)}, {"data.dat", sphere_data()}}, c.answers);
    EXPECT_EQ(run.result.exit_status, 2) << run.result.console;
    EXPECT_EQ(run.result.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterJobs,
    ::testing::Values(
        LaterJobCase{"FirstJobWithoutAValue", {{"RMAX", " "}}, "",
                     "No value for RMAX in vard.cfg\nEnd of file on channel 5\n"},
        LaterJobCase{"SecondJobsDataFile", {}, "",
                     "The console input ended at the question for INPUT1 (job 2)\nEnd of file on channel 5\n"},
        LaterJobCase{"SecondJobAfterItsDataFile", {}, "data.dat\n",
                     "The console input ended at the question for NSKIP1 (job 2)\nEnd of file on channel 5\n"},
        // The data file, the skips, the scale, LKERN and KERNEL of the second job take their defaults.
        LaterJobCase{"ThirdJob", {}, "data.dat\n\n\n\n\n\n",
                     "The console input ended at the question for INPUT1 (job 3)\nEnd of file on channel 5\n"},
        LaterJobCase{"RefusedValueOfTheSecondJob", {}, "missing.dat\n",
                     "The data file \"missing.dat\" cannot be read: No such file or directory\n"
                     "Invalid input parameter INPUT1 [missing.dat]\nEnd of file on channel 5\n"}),
    [](const ::testing::TestParamInfo<LaterJobCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A damaged or shuffled vard.cfg: the question it leaves to a console that has ended is named.

struct DamagedConfigurationCase {
    std::string name;
    std::string (*damage)(std::string text);
    std::string errors;  // standard error, exactly
};

void PrintTo(const DamagedConfigurationCase& c, std::ostream* out) { *out << c.name; }

class DamagedConfigurations : public ::testing::TestWithParam<DamagedConfigurationCase> {};

TEST_P(DamagedConfigurations, NameTheQuestionLeftOpen) {
    const DamagedConfigurationCase& c = GetParam();
    const std::string data = sphere_data();
    const std::string cfg = c.damage(configuration({}));
    const FolderRun run = run_with({{"vard.cfg", cfg}, {"data.dat", data}});
    EXPECT_EQ(run.result.exit_status, 2) << run.result.console;
    EXPECT_EQ(run.result.errors, c.errors);
    EXPECT_EQ(read_file(run.directory + "data.dat"), data);
    EXPECT_EQ(read_file(run.directory + "vard.cfg"), cfg);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

const std::string next_job_record = "NEXTJOB  [ No ]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedConfigurations,
    ::testing::Values(
        DamagedConfigurationCase{
            "MisspelledKeyword", [](std::string text) { return replaced(text, "RMAX     [", "RMAx     ["); },
            "No value for RMAX in vard.cfg\nEnd of file on channel 5\n"},
        DamagedConfigurationCase{
            "TwoRecordsOnOneLine", [](std::string text) { return replaced(text, "]\nNSKIP1", "]NSKIP1"); },
            "No value for NSKIP1 in vard.cfg\nEnd of file on channel 5\n"},
        // The block of the first job ends at its NEXTJOB record: the records after it are not read.
        DamagedConfigurationCase{"NextJobRecordAmongTheOthers",
                                 [](std::string text) {
                                     text = replaced(text, next_job_record, "");
                                     return replaced(text, "LZRMIN", next_job_record + "LZRMIN");
                                 },
                                 "No value for LZRMIN in vard.cfg\nEnd of file on channel 5\n"},
        DamagedConfigurationCase{"FileCutShort",
                                 [](std::string text) { return text.substr(0, text.find("RMAX")); },
                                 "No value for LZRMIN in vard.cfg\nEnd of file on channel 5\n"},
        // The first record is taken for the title.
        DamagedConfigurationCase{"TitleLineMissing",
                                 [](std::string text) { return text.substr(text.find('\n') + 1); },
                                 "No value for PRINTER in vard.cfg\nEnd of file on channel 5\n"},
        DamagedConfigurationCase{
            "RecordWithoutBrackets", [](std::string text) { return replaced(text, "[ 100 ]", "100"); },
            "Invalid input parameter RMAX [100]\nEnd of file on channel 5\n"}),
    [](const ::testing::TestParamInfo<DamagedConfigurationCase>& info) { return info.param.name; });

// Whole runs are costly: one damaged file in this many of the readers' count.
constexpr long inputs_per_run = 50;

// Damaged copies of a good vard.cfg, each run with a console that has ended: a run either ends
// well, or its standard error says why before the end of the console input, and the files it
// reads stay as they were.
TEST(ConfigurationProgramFuzz, ARunThatStopsNamesItsCause) {
    const std::vector<std::string> pieces = {"[", "]", " ", "\n", "\t", "RMAX    ", "NEXTJOB ", "rmax    ", "1e308",
                                             "nan", "-", "0", "data.dat", "vard.cfg", std::string(60, 'x'), "[ 1 ]",
                                             "[]"};
    test_support::Mutator mutator(20261221u, pieces);
    const long runs = std::max(40L, test_support::fuzz_executions(3000) / inputs_per_run);
    const std::string data = sphere_data();
    const std::string seed = configuration({});
    long stopped = 0;
    for (long k = 0; k < runs; ++k) {
        const std::string cfg = mutator.mutated(seed);
        const FolderRun run = run_with({{"vard.cfg", cfg}, {"data.dat", data}});
        SCOPED_TRACE(testing::Message() << "run " << k << ", vard.cfg:\n" << cfg << "\nstandard error:\n"
                                        << run.result.errors);
        ASSERT_NE(run.result.exit_status, -1);
        ASSERT_EQ(read_file(run.directory + "data.dat"), data);
        ASSERT_EQ(read_file(run.directory + "vard.cfg"), cfg);
        testing_support::remove_run_files(run.directory);
        if (run.result.exit_status == 0) continue;
        ++stopped;
        ASSERT_NE(run.result.errors, "End of file on channel 5\n");
        ASSERT_FALSE(run.result.errors.empty());
    }
    RecordProperty("runs", std::to_string(runs));
    RecordProperty("stopped", std::to_string(stopped));
    EXPECT_GT(stopped, 0);
}

// ---------------------------------------------------------------------------------------------
// Numbers beyond the range of the computation: never a result that is not a finite number.

bool holds_non_finite(const std::string& text) {
    for (const std::string_view word : {"NaN", "nan", "Inf", "inf"}) {
        if (contains(text, std::string(word))) return true;
    }
    return false;
}

// A sphere curve with one intensity of 1e308.
std::string data_with_a_huge_point() {
    std::string text = sphere_data();
    const std::size_t line = text.find('\n', text.find("2.000000e-01"));
    const std::size_t start = text.rfind('\n', line - 1) + 1;
    return text.substr(0, start) + "2.000000e-01 1.000000e+308 1.0e+306\n" + text.substr(line + 1);
}

// A sphere curve with one s of 1e308: the data span more than any range of sizes can meet.
std::string data_with_a_huge_s() {
    std::string text = sphere_data();
    const std::size_t start = text.find("2.000000e-01");
    return text.substr(0, start) + "1.0e+308" + text.substr(start + 12);
}

struct NotFiniteCase {
    std::string name;
    Settings changes;
    std::string data;
    int exit_status;
    std::string console_line;  // the reason on the console
    std::string errors;        // standard error, exactly
};

void PrintTo(const NotFiniteCase& c, std::ostream* out) { *out << c.name; }

class NotFiniteResults : public ::testing::TestWithParam<NotFiniteCase> {};

TEST_P(NotFiniteResults, AskAgainForTheirCauseOrEndTheJob) {
    const NotFiniteCase& c = GetParam();
    const FolderRun run = run_with({{"vard.cfg", configuration(c.changes)}, {"data.dat", c.data}});
    EXPECT_EQ(run.result.exit_status, c.exit_status) << run.result.console;
    EXPECT_TRUE(contains(run.result.console, "\n" + c.console_line + "\n")) << run.result.console;
    EXPECT_EQ(run.result.errors, c.errors);
    EXPECT_FALSE(holds_non_finite(read_file(run.directory + "vard.out"))) << read_file(run.directory + "vard.out");
    EXPECT_FALSE(holds_non_finite(run.result.console)) << run.result.console;
}

const std::string range_does_not_fit = "the range of sizes or the kernel does not fit these data";

INSTANTIATE_TEST_SUITE_P(
    Cases, NotFiniteResults,
    ::testing::Values(
        NotFiniteCase{"TinyRmax", {{"RMAX", "1e-300"}}, sphere_data(), 2,
                      " VARD: the highest ALPHA is not a finite number: the range of sizes does not fit these data",
                      "Invalid input parameter RMAX [1e-300]\nEnd of file on channel 5\n"},
        NotFiniteCase{"HugeRmax", {{"RMAX", "1e300"}}, sphere_data(), 2,
                      " VARD: the solution at the highest ALPHA is not finite: " + range_does_not_fit,
                      "Invalid input parameter RMAX [1e300]\nEnd of file on channel 5\n"},
        NotFiniteCase{"OneHugeIntensity", {}, data_with_a_huge_point(), 2,
                      " VARD: the weights of the data lie beyond the range of the computation: the intensities or "
                      "their errors are too large or too small",
                      "Invalid input parameter INPUT1 [data.dat]\nEnd of file on channel 5\n"},
        NotFiniteCase{"OneHugeS", {}, data_with_a_huge_s(), 2,
                      " VARD: the weighted kernel is not finite: the s values of the data span more than the "
                      "computation can hold",
                      "Invalid input parameter INPUT1 [data.dat]\nEnd of file on channel 5\n"},
        // The Monte-Carlo error of I(0) overflows: no question to ask again, the job ends.
        NotFiniteCase{"IntensitiesNear1e303", {{"EVAERR", "Yes"}}, sphere_data(1e300), 1,
                      " Monte-Carlo simulations. Please wait...",
                      "STOP VARD: the Monte-Carlo errors are not finite numbers: the data or the range of sizes lie "
                      "beyond the range of the computation\n"}),
    [](const ::testing::TestParamInfo<NotFiniteCase>& info) { return info.param.name; });

// A value refused after the job has begun to write its records, answered again on the console:
// the output file holds the job that ran, as a run given the accepted value at once writes it.

struct AnsweredAgainCase {
    std::string name;
    Settings changes;         // the value that is refused
    std::string data;         // data.dat; good.dat always holds the sphere curve
    std::string answers;      // the console's answer to the question asked again
    Settings direct_changes;  // the accepted value, given at once
};

void PrintTo(const AnsweredAgainCase& c, std::ostream* out) { *out << c.name; }

class RefusedAttempts : public ::testing::TestWithParam<AnsweredAgainCase> {};

TEST_P(RefusedAttempts, LeaveNothingInTheOutputFile) {
    const AnsweredAgainCase& c = GetParam();
    const FolderRun refused = run_with(
        {{"vard.cfg", configuration(c.changes)}, {"data.dat", c.data}, {"good.dat", sphere_data()}}, c.answers);
    const FolderRun direct =
        run_with({{"vard.cfg", configuration(c.direct_changes)}, {"data.dat", c.data}, {"good.dat", sphere_data()}});
    ASSERT_EQ(refused.result.exit_status, 0) << refused.result.console << refused.result.errors;
    ASSERT_EQ(direct.result.exit_status, 0) << direct.result.console << direct.result.errors;
    const std::string output = read_file(refused.directory + "vard.out");
    EXPECT_EQ(testing_support::without_stamps(output),
              testing_support::without_stamps(read_file(direct.directory + "vard.out")));
    EXPECT_FALSE(contains(output, "Warning")) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAttempts,
    ::testing::Values(AnsweredAgainCase{"HugeRmax", {{"RMAX", "1e300"}}, sphere_data(), "100\n", {}},
                      AnsweredAgainCase{"TinyRmax", {{"RMAX", "1e-300"}}, sphere_data(), "100\n", {}},
                      AnsweredAgainCase{"OneHugeIntensity", {}, data_with_a_huge_point(), "good.dat\n",
                                        {{"INPUT1", "good.dat"}}},
                      AnsweredAgainCase{"OneHugeS", {}, data_with_a_huge_s(), "good.dat\n", {{"INPUT1", "good.dat"}}}),
    [](const ::testing::TestParamInfo<AnsweredAgainCase>& info) { return info.param.name; });

// A finite but absurd element of a stored kernel: the kernel is asked for again.
TEST(NotFiniteKernel, AnAbsurdStoredElementAsksAgainForTheKernel) {
    const std::string directory = make_directory("absurd_kernel");
    write_file(directory + "data.dat", sphere_data());
    write_file(directory + "vard.cfg", configuration({}));
    ASSERT_EQ(run_program(VARD_PROGRAM, directory, "/dev/null").exit_status, 0);
    std::string kernel = read_file(directory + "kern.bin");
    // Record 1: its length word and 44 bytes of header, then the matrix by columns.
    const double absurd = 1e300;
    ASSERT_GT(kernel.size(), 4u + 44u + 8u * 11u);
    kernel.replace(4 + 44 + 8 * 10, 8, std::string(reinterpret_cast<const char*>(&absurd), 8));
    write_file(directory + "kern.bin", kernel);
    write_file(directory + "vard.cfg", configuration({{"LKERN", "Yes"}}));

    const testing_support::ProgramRun run = run_program(VARD_PROGRAM, directory, "/dev/null");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(contains(run.console, " VARD: the solution at the highest ALPHA is not finite: " + range_does_not_fit))
        << run.console;
    EXPECT_EQ(run.errors, "Invalid input parameter LKERN [Yes]\nEnd of file on channel 5\n");
    EXPECT_FALSE(holds_non_finite(read_file(directory + "vard.out")));
}

// s in units 1e10 times too large: the results are finite, and some are too wide for their
// fields (asterisks). That is no failure.
TEST(FiniteResults, ValuesTooWideForTheirFieldsAreNotRefused) {
    const FolderRun run = run_with({{"vard.cfg", configuration({{"RMAX", "1e12"}, {"EVAERR", "Yes"}})},
                                    {"data.dat", sphere_data(1.0, 1e-10)}});
    EXPECT_EQ(run.result.exit_status, 0) << run.result.console << run.result.errors;
    const std::string output = read_file(run.directory + "vard.out");
    EXPECT_TRUE(contains(output, "Real space range   :     from      0.00   to *********")) << output;
    EXPECT_TRUE(contains(output, "Real space: Rg = *******")) << output;
    EXPECT_FALSE(holds_non_finite(output));
}

// ---------------------------------------------------------------------------------------------
// The results must reach their streams.

TEST(ResultStreams, AFailedWriteOnStandardOutputIsAnError) {
    const FolderRun run = run_with({{"vard.cfg", configuration({})}, {"data.dat", sphere_data()}}, "", "/dev/full");
    EXPECT_EQ(run.result.exit_status, 2);
    EXPECT_EQ(run.result.errors, "Cannot write to standard output: No space left on device\n");
}

TEST(ResultStreams, AnOutputFileThatCannotBeWrittenIsAnError) {
    const FolderRun run = run_with({{"vard.cfg", configuration({{"OUTPUT", "/dev/full"}})}, {"data.dat", sphere_data()}});
    EXPECT_EQ(run.result.exit_status, 2) << run.result.console;
    EXPECT_TRUE(contains(run.result.errors, "No space left on device")) << run.result.errors;
}

}  // namespace
}  // namespace vard
