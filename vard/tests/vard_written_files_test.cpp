#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numerics/numerical_helpers.hpp"
#include "support/configuration.hpp"
#include "support/console.hpp"
#include "support/engine_run.hpp"
#include "support/paused_run.hpp"
#include "support/sphere.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/program_run.hpp"
#include "test_support/result_places.hpp"

// The files the VARD program writes, as a user meets them: the output file and the kernel file
// appear whole or not at all, so that a run that fails on the way and runs at once never leave
// a cut or mixed file; a job's records need no temporary folder; an output file that is the
// program's own standard output keeps what the stream held; and the file of saved expert
// parameters is never a file that the run wrote.

namespace vard {
namespace {

namespace fs = std::filesystem;

using testing_support::Settings;
using testing_support::read_file;
using testing_support::without_stamps;
using testing_support::write_file;

// Small and quick: 30 points, 12 knots, no dialogue, one job.
const Settings base_settings = testing_support::with_changes(testing_support::quick_job_settings, {{"NREAL", "12"}});

// Without NEXTJOB, the console answers it after each job.
std::string configuration(const Settings& changes, bool with_next_job = true) {
    return testing_support::configuration("Files the engine writes", base_settings, changes, with_next_job);
}

// A sphere of the radius (50 A unless given) with 1 % errors under a title.
std::string sphere_data(const std::string& title = "sphere of radius 50", double radius = 50.0) {
    std::string text = title + "\n";
    char line[100];
    for (int k = 1; k <= 30; ++k) {
        const double s = 0.008 * k;
        const double intensity = testing_support::sphere_intensity(radius, s);
        std::snprintf(line, sizeof line, "%.6e %.6e %.6e\n", s, intensity, 0.01 * intensity);
        text += line;
    }
    return text;
}

// The files of a run: `cfg` as vard.cfg and `data` as data.dat in a folder of their own, open
// to every user so that a run without root's powers may write there too.
std::string run_folder(const std::string& cfg, const std::string& data = sphere_data()) {
    const std::string folder = testing_support::make_directory("written");
    test_support::open_to_everyone(folder);
    write_file(folder + "vard.cfg", cfg);
    write_file(folder + "data.dat", data);
    return folder;
}

// The console answers in a file that every user may read.
std::string answers_file(const std::string& answers) {
    const std::string path = testing_support::scratch_path("answers");
    write_file(path, answers);
    return path;
}

test_support::ProgramRun run_vard(const std::string& folder, const test_support::RunSettings& settings = {}) {
    return test_support::run_program_with(VARD_PROGRAM, folder, {"VARD"}, settings);
}

// VARD runs as a user starts it: no display, no VARD or TEVRA folder.
class VardRun : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "VARD", "TEVRA"}) ::unsetenv(name);
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A whole job's records end with the results in real space.
const std::string real_space_line = "Real space: Rg = ";

// ---------------------------------------------------------------------------------------------
// A run cut short by a file-size limit leaves the earlier files whole.

class CutRuns : public VardRun {};

// The job's records are held in memory until its end, where no file-size limit binds them: it is
// the output file they are then written to that cannot take them, named with the system's
// cause, whether the limit lies early in the job's records or late.
TEST_F(CutRuns, AnOutputFileBeyondTheLimitLeavesTheEarlierOneAsItWas) {
    const std::string folder = run_folder(configuration({}));
    const test_support::ProgramRun first = run_vard(folder);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto job_size = static_cast<long>(fs::file_size(folder + "vard.out"));
    const std::string kernel = read_file(folder + "kern.bin");
    const std::string earlier = "results of an earlier run\n";
    write_file(folder + "vard.out", earlier);
    // The kernel is read back, so that only the output file grows beyond the limit.
    write_file(folder + "vard.cfg", configuration({{"LKERN", "Yes"}}));
    const std::vector<std::string> files = test_support::files_in(folder);

    for (const long limit : {job_size / 3, job_size * 3 / 4}) {
        SCOPED_TRACE(testing::Message() << "a limit of " << limit << " bytes for a job of " << job_size);
        test_support::RunSettings limited;
        limited.file_size_limit = limit;
        const test_support::ProgramRun cut = run_vard(folder, limited);
        EXPECT_EQ(cut.status, 2);
        EXPECT_EQ(cut.err, "Cannot write to the output file vard.out: File too large\n");
        EXPECT_EQ(read_file(folder + "vard.out"), earlier);
        EXPECT_EQ(read_file(folder + "kern.bin"), kernel);
        EXPECT_EQ(test_support::files_in(folder), files);
    }
}

// A device and a pipe have no size: under a limit that the job's records pass, they take the
// whole job, as they take the records of the other programs.
TEST_F(CutRuns, AnOutputWithoutASizeTakesTheWholeJob) {
    const std::string folder = run_folder(configuration({}));
    ASSERT_EQ(run_vard(folder).status, 0);
    const long limit = static_cast<long>(fs::file_size(folder + "vard.out")) / 2;
    for (const std::string output : {"/dev/null", "/dev/stdout"}) {
        SCOPED_TRACE(output);
        // The kernel is read back, so that only the records could pass the limit.
        write_file(folder + "vard.cfg", configuration({{"LKERN", "Yes"}, {"OUTPUT", output}}));
        test_support::RunSettings limited;
        limited.file_size_limit = limit;
        limited.output_through_pipe = true;
        const test_support::ProgramRun run = run_vard(folder, limited);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The console shows the results too; only the records have the output file's banner.
        EXPECT_EQ(contains(run.out, "####    V A R D"), output == "/dev/stdout") << run.out;
    }
}

TEST_F(CutRuns, ASecondJobBeyondTheLimitLeavesTheFirstJobsFile) {
    const std::string folder = run_folder(configuration({}));
    ASSERT_EQ(run_vard(folder).status, 0);
    // Two jobs with the same output file, the second under the same conditions.
    write_file(folder + "vard.cfg", configuration({{"LKERN", "Yes"}}, false));
    test_support::RunSettings settings;
    settings.input_file = answers_file("S\ndata.dat\nN\n");
    const test_support::ProgramRun whole = run_vard(folder, settings);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string both_jobs = read_file(folder + "vard.out");
    const std::size_t second_job = both_jobs.find("\n           ####    V A R D", 1);
    ASSERT_NE(second_job, std::string::npos) << both_jobs;
    ASSERT_TRUE(contains(both_jobs.substr(0, second_job), real_space_line));
    ASSERT_TRUE(contains(both_jobs.substr(second_job), real_space_line));

    // The first job's file fits, both jobs' do not.
    settings.file_size_limit = static_cast<long>(second_job + (both_jobs.size() - second_job) / 2);
    const test_support::ProgramRun cut = run_vard(folder, settings);
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "Cannot write to the output file vard.out: File too large\n");
    EXPECT_EQ(without_stamps(read_file(folder + "vard.out")), without_stamps(both_jobs.substr(0, second_job)));
}

// A kernel file that the system refuses, beyond a file-size limit or on a full disk, stops the
// run with the system's cause; the files of the earlier run stay as they were.
TEST_F(CutRuns, AKernelFileTheSystemRefusesLeavesTheEarlierFilesAsTheyWere) {
    const std::string folder = run_folder(configuration({}));
    ASSERT_EQ(run_vard(folder).status, 0);
    const std::string kernel = read_file(folder + "kern.bin");
    const std::string output = read_file(folder + "vard.out");
    const std::vector<std::string> files = test_support::files_in(folder);
    struct Case {
        std::string name;
        Settings changes;
        long file_size_limit;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Another range of sizes gives another kernel of the same size.
        {"beyond a file-size limit", {{"RMAX", "120"}}, static_cast<long>(kernel.size() / 2),
         "STOP Error writing the kernel file kern.bin: File too large\n"},
        {"on a full disk", {{"KERNEL", "/dev/full"}}, 0,
         "STOP Error writing the kernel file /dev/full: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(folder + "vard.cfg", configuration(c.changes));
        test_support::RunSettings settings;
        settings.file_size_limit = c.file_size_limit;

        const test_support::ProgramRun cut = run_vard(folder, settings);
        EXPECT_EQ(cut.status, 1);
        EXPECT_EQ(cut.err, c.message);
        EXPECT_EQ(read_file(folder + "kern.bin"), kernel);
        EXPECT_EQ(read_file(folder + "vard.out"), output);
        EXPECT_EQ(test_support::files_in(folder), files);
    }
}

// ---------------------------------------------------------------------------------------------
// The output file in places where writing it takes care: rewritten in place under a file-size
// limit, bound over its name as a container binds it, carrying an ACL and a note.

class OutputPlaces : public VardRun {
protected:
    // A folder where a first run wrote kern.bin, and whose vard.cfg now reads it back, so that a
    // run writes only the output file; NEXTJOB is answered on the console.
    void SetUp() override {
        VardRun::SetUp();
        folder_ = run_folder(configuration({}));
        ASSERT_EQ(run_vard(folder_).status, 0);
        write_file(folder_ + "vard.cfg", configuration({{"LKERN", "Yes"}}, false));
        fs::remove(folder_ + "vard.out");
    }

    // The output file of a run with these console answers where nothing is in the way.
    std::string reference_output(const std::string& answers) {
        test_support::RunSettings settings;
        settings.input_file = answers_file(answers);
        const test_support::ProgramRun run = run_vard(folder_, settings);
        const std::string output = read_file(folder_ + "vard.out");
        fs::remove(folder_ + "vard.out");
        return run.status == 0 ? output : "the reference run failed: " + run.err;
    }

    std::string folder_;
    const std::string one_job = "N\n";
    // A second job under the same conditions, into the same output file.
    const std::string two_jobs = "S\ndata.dat\nN\n";
};

// In a folder that takes no new file the output is written in place after each job. The file
// of both jobs would pass the limit: the run ends before a byte of the first job's file changes.
TEST_F(OutputPlaces, RewrittenInPlaceBeyondAFileSizeLimitTheEarlierFileStays) {
    const std::string both_jobs = reference_output(two_jobs);
    const std::size_t second_job = both_jobs.find("\n           ####    V A R D", 1);
    ASSERT_NE(second_job, std::string::npos) << both_jobs;
    write_file(folder_ + "vard.out", test_support::earlier_result());
    test_support::open_to_everyone(folder_ + "vard.out");
    test_support::close_to_new_files(folder_);
    test_support::RunSettings settings = test_support::unprivileged();
    settings.input_file = answers_file(two_jobs);
    // The records of one job fit, the file of both does not.
    settings.file_size_limit = static_cast<long>(second_job + (both_jobs.size() - second_job) / 2);

    const test_support::ProgramRun cut = run_vard(folder_, settings);
    test_support::open_to_everyone(folder_);
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "Cannot write to the output file vard.out: File too large\n");
    EXPECT_EQ(without_stamps(read_file(folder_ + "vard.out")), without_stamps(both_jobs.substr(0, second_job)));
}

TEST_F(OutputPlaces, OnAMountPointTheBoundFileTakesTheJob) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    const std::string job = reference_output(one_job);
    const test_support::BoundFile bound(folder_ + "vard.out", test_support::earlier_result());
    const std::vector<std::string> files = test_support::files_in(folder_);
    test_support::RunSettings settings = bound.settings();
    settings.input_file = answers_file(one_job);

    const test_support::ProgramRun run = run_vard(folder_, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(without_stamps(bound.contents()), without_stamps(job));
    EXPECT_EQ(test_support::files_in(folder_), files);
}

TEST_F(OutputPlaces, AReplacedFileKeepsItsAclAndItsNote) {
    const std::string job = reference_output(one_job);
    write_file(folder_ + "vard.out", test_support::earlier_result());
    if (!test_support::share_with_a_note(folder_ + "vard.out")) GTEST_SKIP() << "no attributes on this file system";
    test_support::RunSettings settings;
    settings.input_file = answers_file(one_job);

    const test_support::ProgramRun run = run_vard(folder_, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(without_stamps(read_file(folder_ + "vard.out")), without_stamps(job));
    EXPECT_EQ(test_support::lost_sharing(folder_ + "vard.out"), "");
}

// On the file systems that cannot reserve room for a file (ext2, NFSv3, many FUSE file systems)
// the output is written in place all the same.
TEST_F(OutputPlaces, WhereNoRoomCanBeReservedTheWholeJobIsWritten) {
    const std::string job = reference_output(one_job);
    test_support::RunSettings settings = test_support::rewritten_in_place(folder_, folder_ + "vard.out");
    settings.input_file = answers_file(one_job);
    settings.room_reservation_refused = true;

    const test_support::ProgramRun run = run_vard(folder_, settings);
    test_support::open_to_everyone(folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(without_stamps(read_file(folder_ + "vard.out")), without_stamps(job));
}

TEST_F(OutputPlaces, OnExt2TheWholeJobIsWritten) {
    const std::string job = reference_output(one_job);
    const std::string disk = folder_ + "disk";
    // Made here, not in the child process of the disk, whose end removes nothing.
    const std::string answers = answers_file(one_job);
    const test_support::Ext2Run ext2 = test_support::in_place_on_ext2(
        disk, "vard.out",
        [&] {
            for (const char* name : {"vard.cfg", "data.dat", "kern.bin"}) {
                write_file(disk + "/" + name, read_file(folder_ + name));
            }
        },
        [&](test_support::RunSettings settings) {
            settings.input_file = answers;
            const test_support::ProgramRun run = run_vard(disk, settings);
            if (run.status != 0) return "status " + std::to_string(run.status) + ": " + run.err;
            const std::string written = without_stamps(read_file(disk + "/vard.out"));
            return written == without_stamps(job) ? std::string() : "another output: " + written;
        });
    if (!ext2.said) GTEST_SKIP() << ext2.unavailable;
    EXPECT_EQ(*ext2.said, "");
}

// Another process holds the file: another run that rewrites it holds its lock, or a file server
// its lease for a client's cached copy. This run waits, says once that it waits, naming the
// file, leaves the file as it was meanwhile, and writes its whole output once the file is given
// back, so that the file never holds the pieces of two runs.
class HeldOutput : public OutputPlaces, public testing::WithParamInterface<test_support::Holder> {};

TEST_P(HeldOutput, AWaitIsToldOnce) {
    const std::string job = reference_output(one_job);
    test_support::RunSettings settings = test_support::rewritten_in_place(folder_, folder_ + "vard.out");
    settings.input_file = answers_file(one_job);

    const std::optional<test_support::HeldRun> held = test_support::run_while_held(
        GetParam(), folder_ + "vard.out", "vard.out", settings,
        [&](const test_support::RunSettings& waiting) { return run_vard(folder_, waiting); });
    test_support::open_to_everyone(folder_);
    if (!held) GTEST_SKIP() << "no leases on this file system";
    EXPECT_EQ(held->run.status, 0) << held->run.err;
    EXPECT_EQ(held->run.err, test_support::wait_message(GetParam(), "vard.out"));
    EXPECT_EQ(held->while_held, test_support::earlier_result());
    EXPECT_EQ(without_stamps(read_file(folder_ + "vard.out")), without_stamps(job));
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldOutput,
                         testing::Values(test_support::Holder::another_run, test_support::Holder::file_server),
                         [](const testing::TestParamInfo<test_support::Holder>& holder) {
                             return test_support::as_name(holder.param);
                         });

// A new output file gets what any new file gets in its folder: here the folder's default ACL
// lets another user write it.
TEST_F(OutputPlaces, ANewFileGetsWhatAnyNewFileGetsInItsFolder) {
    if (!test_support::share_new_files(folder_)) GTEST_SKIP() << "no ACL on this file system";
    test_support::RunSettings settings;
    settings.input_file = answers_file(one_job);

    const test_support::ProgramRun run = run_vard(folder_, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test_support::permissions_and_acl(folder_ + "vard.out"), test_support::what_a_new_file_gets(folder_));
}

// ---------------------------------------------------------------------------------------------
// Runs at once on one output file: the file is always one run's whole output.

class RunsAtOnce : public VardRun {};

TEST_F(RunsAtOnce, OnOneOutputFileLeaveOneRunsWholeOutput) {
    constexpr int runs_at_once = 8;
    constexpr int rounds = 20;
    // The runs' folders and the output file's folder lie side by side. Named from a run's
    // folder, the file fits the columns that vard.cfg's values are read from, however long the
    // temporary folder's path is.
    const test_support::TempFolder shared("vard_shared");
    const std::string output_folder = shared.file("output");
    fs::create_directory(output_folder);
    const std::string output = output_folder + "/vard.out";
    // ALPHA 0: each run waits in the results menu, the job's records partly written, until the
    // test answers; answered together, the runs write the rest of their records at once.
    const std::string cfg = configuration({{"OUTPUT", "../output/vard.out"}, {"ALPHA", "0"}});
    const std::string menu_prompt = " Your choice : ";
    // Each run has a sphere of its own, so that its output differs from the others' all through:
    // a file made of pieces of several runs is none of them.
    std::vector<std::string> folders;
    std::vector<std::string> alone;
    for (int k = 0; k < runs_at_once; ++k) {
        folders.push_back(shared.file("run" + std::to_string(k)) + "/");
        fs::create_directory(folders.back());
        write_file(folders.back() + "vard.cfg", cfg);
        write_file(folders.back() + "data.dat", sphere_data("run " + std::to_string(k), 40.0 + 2.0 * k));
        test_support::RunSettings accepted;
        accepted.input_file = answers_file("\n");
        const test_support::ProgramRun run = run_vard(folders.back(), accepted);
        ASSERT_EQ(run.status, 0) << run.err;
        alone.push_back(without_stamps(read_file(output)));
        ASSERT_TRUE(contains(alone.back(), real_space_line));
    }

    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<testing_support::PausedRun>> runs;
        for (const std::string& folder : folders) {
            runs.push_back(std::make_unique<testing_support::PausedRun>(VARD_PROGRAM, folder, folder + "errors"));
        }
        for (const auto& run : runs) ASSERT_TRUE(run->wait_for(menu_prompt)) << run->console();
        for (const auto& run : runs) run->answer("\n");
        for (std::size_t k = 0; k < runs.size(); ++k) {
            ASSERT_EQ(runs[k]->finish(), 0) << read_file(folders[k] + "errors");
        }
        const std::string text = read_file(output);
        SCOPED_TRACE(testing::Message() << "round " << round << ", the output file:\n" << text);
        ASSERT_EQ(text.find('\0'), std::string::npos);
        ASSERT_NE(std::find(alone.begin(), alone.end(), without_stamps(text)), alone.end());
    }
    // No new file of a run is left behind.
    EXPECT_EQ(test_support::files_in(output_folder), std::vector<std::string>{"vard.out"});
}

// ---------------------------------------------------------------------------------------------
// The records of a job are held without a temporary folder.

class JobRecords : public VardRun {};

TEST_F(JobRecords, ATemporaryFolderTheUserMayNotWriteStopsNothing) {
    const std::string folder = run_folder(configuration({}));
    const std::string closed = testing_support::make_directory("closed_tmp");
    test_support::close_to_new_files(closed);
    test_support::RunSettings settings = test_support::unprivileged();
    settings.environment = {{"TMPDIR", closed}};
    const test_support::ProgramRun run = run_vard(folder, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(contains(read_file(folder + "vard.out"), real_space_line));
    EXPECT_TRUE(fs::is_empty(closed));
}

// A chroot or a minimal container may have no /proc: the records reach their memory file all
// the same.
TEST_F(JobRecords, NeedNoProcFolder) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    if (test_support::sanitized_build) GTEST_SKIP() << "the sanitizers' runtime needs /proc";
    const std::string folder = run_folder(configuration({}));
    test_support::RunSettings settings;
    settings.without_proc = true;
    const test_support::ProgramRun run = run_vard(folder, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(contains(read_file(folder + "vard.out"), real_space_line));
}

// ---------------------------------------------------------------------------------------------
// An output file named after the program's own standard output is written through it.

class OwnStandardOutput : public VardRun, public testing::WithParamInterface<std::string> {};

TEST_P(OwnStandardOutput, KeepsAnAppendedLogAndGivesAFileWhatAPipeGets) {
    const std::string folder = run_folder(configuration({{"OUTPUT", GetParam()}}));
    const std::string earlier = "an earlier line of the log\n";
    const test_support::StandardOutputWays runs =
        test_support::run_with_standard_output_three_ways(VARD_PROGRAM, folder, {"VARD"}, earlier);
    for (const test_support::ProgramRun* run : {&runs.piped, &runs.appended, &runs.emptied}) {
        ASSERT_EQ(run->status, 0) << run->err;
    }
    EXPECT_TRUE(contains(runs.piped.out, real_space_line)) << runs.piped.out;
    ASSERT_TRUE(runs.appended_file.starts_with(earlier)) << runs.appended_file;
    EXPECT_EQ(without_stamps(runs.appended_file.substr(earlier.size())), without_stamps(runs.piped.out));
    EXPECT_EQ(without_stamps(runs.emptied_file), without_stamps(runs.piped.out));
}

INSTANTIATE_TEST_SUITE_P(Names, OwnStandardOutput, testing::Values("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(1);
                             for (char& c : name) {
                                 if (c == '/') c = '_';
                             }
                             return name;
                         });

// ---------------------------------------------------------------------------------------------
// The file that saves changed expert parameters is never a file that the run wrote.

const std::string written_refusal = " The expert file must not be a file that the jobs wrote!\n";
const std::string output_refusal = " The expert file must not be the output file or vard.cfg!\n";

// ALPHA 0 opens the results menu: criterion 1 gets weight 2 and sigma 0.5, and the solution is
// accepted; the end of the run asks for the file of the changed parameters.
const std::string changed_parameters = "1\n2 0.5\n\n";
const std::string saved_weights = " Weight        2.000     3.000";

class SavedExpertParameters : public VardRun {};

TEST_F(SavedExpertParameters, AreNotWrittenOverTheKernelFileTheJobWrote) {
    const std::string folder = run_folder(configuration({{"ALPHA", "0"}}));
    test_support::RunSettings settings;
    settings.input_file = answers_file(changed_parameters + "kern.bin\nsaved.par\n");
    const test_support::ProgramRun run = run_vard(folder, settings);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, written_refusal)) << run.out;
    EXPECT_TRUE(contains(read_file(folder + "saved.par"), saved_weights)) << read_file(folder + "saved.par");
    // The kernel file is still the kernel: a job reads it back.
    write_file(folder + "vard.cfg", configuration({{"LKERN", "Yes"}}));
    const test_support::ProgramRun reread = run_vard(folder);
    EXPECT_EQ(reread.status, 0) << reread.err;
    EXPECT_TRUE(contains(reread.out, "is read")) << reread.out;
}

TEST_F(SavedExpertParameters, AreNotWrittenOverTheOutputFileOfAnEarlierJob) {
    // OUTPUT has no value in vard.cfg: each job asks it on the console. The second job, with new
    // conditions, takes the offered skips, scale and kernel, and accepts its solution at once.
    const std::string folder = run_folder(configuration({{"ALPHA", "0"}, {"OUTPUT", " "}}, false));
    test_support::RunSettings settings;
    settings.input_file = answers_file("one.out\n" + changed_parameters + "Y\ndata.dat\ntwo.out\n\n\n\n\n\n\nN\n" +
                                       "one.out\ntwo.out\nsaved.par\n");
    const test_support::ProgramRun run = run_vard(folder, settings);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t first_refusal = run.out.find(written_refusal);
    EXPECT_NE(first_refusal, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(output_refusal, first_refusal), std::string::npos) << run.out;
    EXPECT_TRUE(contains(read_file(folder + "saved.par"), saved_weights)) << read_file(folder + "saved.par");
    // Both output files still hold their job's results.
    for (const std::string name : {"one.out", "two.out"}) {
        const std::string output = read_file(folder + name);
        EXPECT_TRUE(contains(output, real_space_line)) << name << ":\n" << output;
    }
}

TEST_F(SavedExpertParameters, NameAFileThatCannotBeWrittenWithItsCauseAndAskAgain) {
    const std::string folder = run_folder(configuration({{"ALPHA", "0"}}));
    fs::create_directory(folder + "afolder");
    const std::vector<std::string> unwritable = {"nodir/exp.txt", "afolder"};
    std::string answers = changed_parameters;
    for (const std::string& name : unwritable) answers += name + "\n";
    test_support::RunSettings settings;
    settings.input_file = answers_file(answers + "saved.par\n");
    const test_support::ProgramRun run = run_vard(folder, settings);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : unwritable) {
        EXPECT_TRUE(contains(run.out, " The expert file \"" + name + "\" cannot be written: ")) << name << run.out;
    }
    EXPECT_TRUE(contains(read_file(folder + "saved.par"), saved_weights)) << read_file(folder + "saved.par");
    EXPECT_TRUE(fs::is_empty(folder + "afolder"));
}

// The printer output of the plots, which gnuplot itself writes (the real gnuplot, without a
// display: its screen plot fails, its printer output does not).
const std::string printer_output = "gnu-capture";
const std::string postscript_start = "%!PS-Adobe";

TEST_F(SavedExpertParameters, AndLaterJobsAreNotWrittenOverThePrinterOutputOfThePlots) {
    // Every job plots its results and waits in the results menu. OUTPUT is asked in each job.
    const std::string folder = run_folder(configuration({{"ALPHA", "0"}, {"PLORES", "Yes"}, {"OUTPUT", " "}}, false));
    // The printer output left by an earlier run, and another name of it.
    write_file(folder + printer_output, "an earlier plot\n");
    fs::create_hard_link(folder + printer_output, folder + "plots.ps");
    const std::vector<std::string> names = {printer_output, "./" + printer_output, "plots.ps"};
    // The second job, with new conditions, is offered each name as its output and kernel file.
    std::string second_job = "Y\ndata.dat\n";
    for (const std::string& name : names) second_job += name + "\n";
    second_job += "two.out\n\n\n\nNo\n";
    for (const std::string& name : names) second_job += name + "\n";
    second_job += "kern2.bin\n\nN\n";
    std::string save = "";
    for (const std::string& name : names) save += name + "\n";
    const std::string input = answers_file("one.out\n" + changed_parameters + second_job + save + "saved.par\n");

    const testing_support::ProgramRun run = testing_support::run_program(VARD_PROGRAM, folder, input);
    ASSERT_EQ(run.exit_status, 0) << run.console << run.errors;
    const struct {
        std::string refusal;
        std::string after;  // the console line before the refusals
    } refusals[] = {
        {" The output file must not be the printer output file of the plots!\n", "Next data set"},
        {" The kernel file must not be the printer output file of the plots!\n", "Kernel-storage file name"},
        {written_refusal, "File name to save expert parameters"},
    };
    for (const auto& r : refusals) {
        std::size_t at = run.console.find(r.after);
        for (std::size_t k = 0; k < names.size(); ++k) {
            at = run.console.find(r.refusal, at);
            ASSERT_NE(at, std::string::npos) << r.refusal << "for " << names[k] << ":\n" << run.console;
            at += r.refusal.size();
        }
    }
    EXPECT_TRUE(read_file(folder + printer_output).starts_with(postscript_start));
    EXPECT_TRUE(contains(read_file(folder + "saved.par"), saved_weights)) << read_file(folder + "saved.par");
    for (const std::string name : {"one.out", "two.out"}) {
        EXPECT_TRUE(contains(read_file(folder + name), real_space_line)) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// A later job writes no kernel file over an earlier job's output file, nor its output file over
// an earlier job's kernel file.

TEST_F(VardRun, ALaterJobWritesOverNoFileAnEarlierJobWrote) {
    const std::string folder = run_folder(configuration({{"OUTPUT", " "}}, false));
    test_support::RunSettings settings;
    // The second job, with new conditions, names the first job's kernel file as its output and
    // the first job's output file as its kernel file, and is asked again for both.
    settings.input_file = answers_file("one.out\nY\ndata.dat\nkern.bin\ntwo.out\n\n\n\n\none.out\nkern.bin\nN\n");
    const test_support::ProgramRun run = run_vard(folder, settings);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, " The output file must not be a kernel file that the jobs wrote!\n")) << run.out;
    EXPECT_TRUE(contains(run.out, " The kernel file must not be a data, output or configuration file!\n")) << run.out;
    for (const std::string name : {"one.out", "two.out"}) {
        const std::string output = read_file(folder + name);
        EXPECT_TRUE(contains(output, real_space_line)) << name << ":\n" << output;
    }
}

// ---------------------------------------------------------------------------------------------
// A later job writes neither its output file nor its kernel file over a file that an earlier job
// read; only a kernel file that it read may be written again, as the kernel store.

const std::string read_output_refusal = " The output file must not be a file that the jobs read!\n";
const std::string read_kernel_refusal = " The kernel file must not be a file that the jobs read!\n";

// A form-factor table of the sphere from 0 to 25.
std::string sphere_form_factor() {
    std::string text = "2500 3 0.01\n";
    char field[20];
    for (int i = 0; i < 2500; ++i) {
        const double a = numerics::sphamp(0.01 * i);
        std::snprintf(field, sizeof field, "%10.3E", 4.1888 * a * a);
        text += field;
        if (i % 8 == 7 || i == 2499) text += "\n";
    }
    return text;
}

struct ReadFileCase {
    std::string name;
    // The first job reads `file` (made with `contents` unless empty) with these settings and
    // these console answers after its OUTPUT; the second job answers EXPERT with `expert` (when
    // the first asked it) and is offered `file` as its output and kernel file.
    Settings settings;
    std::string file;
    std::string contents;
    std::string first_answers;
    std::string expert;
    // What the kernel question answers; empty when the kernel file is taken.
    std::string kernel_refusal;
};

TEST_F(VardRun, ALaterJobWritesOverNoFileAnEarlierJobRead) {
    const std::string expert_file = " Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN\n"
                                    " Weight        1.000     3.000     3.000     3.000     1.000     1.000\n"
                                    " Sigma         0.300     0.600     0.120     0.120     0.120     0.120\n"
                                    " Ideal         0.700     1.100     0.000     1.000     1.000     0.950\n";
    const std::vector<ReadFileCase> cases = {
        {"its data file", {}, "data.dat", "", "", "", read_kernel_refusal},
        {"its expert file", {{"EXPERT", " "}}, "expert.par", expert_file, "expert.par\n", "none\n", read_kernel_refusal},
        {"its beam-profile file",
         {{"IDET", "2"}, {"FWHM1", "0"}, {"SPOT1", "beam.dat"}},
         "beam.dat",
         "1 1.0\n1.0\n",
         "",
         "",
         read_kernel_refusal},
        // The second job reads it too, before its kernel question.
        {"its form-factor file",
         {{"JOBTYP", "2"}, {"RMIN", "10"}, {"FORFAC", "form.dat"}},
         "form.dat",
         sphere_form_factor(),
         "",
         "",
         " The kernel file must not be the expert or form-factor file!\n"},
        {"its kernel file, made by an earlier run", {{"LKERN", "Yes"}, {"KERNEL", "pre.bin"}}, "pre.bin", "", "", "", ""},
    };
    for (const ReadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // OUTPUT is asked in each job.
        Settings job_settings = c.settings;
        job_settings.emplace_back("OUTPUT", " ");
        const std::string folder = run_folder(configuration(job_settings, false));
        write_file(folder + "other.dat", sphere_data("sphere of radius 45", 45.0));
        if (!c.contents.empty()) write_file(folder + c.file, c.contents);
        if (c.file == "pre.bin") {
            write_file(folder + "vard.cfg", configuration({{"KERNEL", "pre.bin"}}));
            ASSERT_EQ(run_vard(folder).status, 0);
            write_file(folder + "vard.cfg", configuration(job_settings, false));
        }
        const std::string before = read_file(folder + c.file);
        // The second job, on another curve with new conditions, names the file as its output,
        // then as its kernel file.
        const std::string kernel_answers = c.file + "\n" + (c.kernel_refusal.empty() ? "" : "kern2.bin\n");
        test_support::RunSettings settings;
        settings.input_file = answers_file("one.out\n" + c.first_answers + "Y\nother.dat\n" + c.file +
                                           "\ntwo.out\n\n\n\n" + c.expert + "No\n" + kernel_answers + "N\n");
        const test_support::ProgramRun run = run_vard(folder, settings);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(contains(run.out, read_output_refusal)) << run.out;
        if (c.kernel_refusal.empty()) {
            EXPECT_FALSE(contains(run.out, read_kernel_refusal)) << run.out;
        } else {
            EXPECT_TRUE(contains(run.out, c.kernel_refusal)) << run.out;
            EXPECT_EQ(read_file(folder + c.file), before);
        }
        for (const std::string name : {"one.out", "two.out"}) {
            EXPECT_TRUE(contains(read_file(folder + name), real_space_line)) << name;
        }
    }
}

}  // namespace
}  // namespace vard
