/*
 * Three bounded mutation loops damage valid seed files for the engine's own readers: vard.cfg, the
 * kernel-storage file and the form-factor file. Each loop uses a Mutator with a fixed seed and the
 * count from fuzz_executions, writes the damaged bytes to a file and calls the reader. It checks
 * results only where the reader accepted them. Each test records its counts as properties and ends
 * with a lower bound on accepted reads, so a loop where the reader refuses everything still fails.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "expert_parameters.hpp"
#include "form_factor_file.hpp"
#include "kernel_file.hpp"
#include "keyword_table.hpp"
#include "keyword_table_state.hpp"
#include "problem.hpp"
#include "support/console.hpp"
#include "test_support/mutation.hpp"
#include "util/channels.hpp"

// Bounded mutation loops over the engine's readers of its own files: vard.cfg, the
// kernel-storage file and the form-factor file. Every damaged file is refused or gives values
// that the engine can use; under the sanitizer build the loops also check for memory and
// undefined-behaviour faults.

namespace vard {
namespace {

std::string scratch_file(const std::string& tag) { return testing_support::scratch_path(tag); }

// Removes any file at the path, then writes the bytes in binary mode, so pieces such as "\r" and
// "\0" reach the reader unchanged.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---------------------------------------------------------------------------------------------
// vard.cfg: the table after the first block must hold only usable entries.

const std::string configuration_seed =
    "Configuration of a job\n"
    "PRINTER  [ postscr ]\n"
    "INPUT1   [ data.dat ]\n"
    "NSKIP1   [ 3 ]\n"
    "DEVIAT   [ 2.5 ]\n"
    "RMAX     [ 100 ]\n"
    "LZRMIN   [ Yes]\n"
    "NREAL    [ 51 ]\n"
    "ALPHA    [-1.0e-3 ]\n"
    "KERNEL   [  ]\n"
    "SPOT1    [ beam file.dat ]\n"
    "NEXTJOB  [ No ]\n"
    "INPUT2   [ second block ]\n";

// Pieces the mutator splices in: brackets and line ends, real and lower-case keyword names,
// numbers too large or too small for a double, nan, a 60-character run and a NUL byte.
const std::vector<std::string> configuration_pieces = {
    "[",     "]",       " ",    "\n",    "\r",     "\t",   "RMAX    ", "NEXTJOB ", "NSKIP1  ", "rmax    ",
    "1e308", "1e309",   "nan",  "-",     "2.5",    "0",    std::string(60, 'x'), std::string(1, '\0'),
    "[ 1 ]", "[ ab ]",  "[]",   "[x]",   "DEVIAT  [ 1e-320 ]\n"};

// Each test runs in its own directory holding vard.cfg, with VARD and TEVRA unset and the standard
// output sent to /dev/null. TearDown undoes the redirect, empties the keyword table and returns to
// the previous directory.
class ConfigurationFuzz : public testing::Test {
protected:
    void SetUp() override {
        directory_ = testing_support::make_directory("cfg_fuzz");
        char previous[4096];
        // getcwd returns null if the path does not fit the 4096-byte buffer; the ASSERT stops
        // SetUp then.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        previous_ = previous;
        ASSERT_EQ(chdir(directory_.c_str()), 0);
        unsetenv("VARD");
        unsetenv("TEVRA");
        // The table lists itself on the console after every first block: out of the way here.
        std::fflush(stdout);
        console_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        ASSERT_GE(null, 0);
        ASSERT_GE(dup2(null, STDOUT_FILENO), 0);
        close(null);
    }
    void TearDown() override {
        // Flushed before restoring, so the table listings of this test still go to /dev/null.
        std::fflush(stdout);
        dup2(console_, STDOUT_FILENO);
        close(console_);
        // Empties the table so the next test starts without this test's entries.
        reset_keyword_table();
        ASSERT_EQ(chdir(previous_.c_str()), 0);
    }

    std::string directory_;
    std::string previous_;
    int console_ = -1;
};

// Each execution writes a damaged vard.cfg, empties the table and calls tabini. The table must
// then hold keyword_count entries of fixed widths, each in one of three states. Every ready entry
// that is not of type 'C' must convert with read_number_field.
TEST_F(ConfigurationFuzz, DamagedFilesLeaveAUsableTable) {
    test_support::Mutator mutator(20261218u, configuration_pieces);
    const long executions = test_support::fuzz_executions(3000);
    long ready_numbers = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string text = mutator.mutated(configuration_seed);
        write_bytes("vard.cfg", text);
        // The reset before each tabini keeps entries from the previous execution out of this one.
        reset_keyword_table();
        tabini(8, "UNIXGNU");
        // The trace carries the whole damaged file, so a failing execution can be reproduced from
        // the log.
        SCOPED_TRACE(testing::Message() << "execution " << k << ", file:\n" << text);
        ASSERT_EQ(vardcfg().size(), keyword_count());
        for (const KeywordEntry& entry : vardcfg()) {
            ASSERT_EQ(entry.keyword.size(), 7u);
            ASSERT_EQ(entry.value.size(), value_length());
            ASSERT_EQ(entry.default_text.size(), value_length());
            ASSERT_TRUE(entry.status == EntryStatus::no_value || entry.status == EntryStatus::default_offered ||
                        entry.status == EntryStatus::ready);
            // A number the engine takes without asking converts to a finite number.
            if (entry.status == EntryStatus::ready && entry.type != 'C') {
                ASSERT_TRUE(detail::read_number_field(entry.value).has_value()) << entry.keyword;
                ++ready_numbers;
            }
        }
    }
    RecordProperty("executions", std::to_string(executions));
    // More ready numbers than executions means more than one per execution on average, so the loop
    // is not mostly refused files.
    EXPECT_GT(ready_numbers, executions);
}

// ---------------------------------------------------------------------------------------------
// The kernel-storage file: a file that is read must fit the job it is read for.

constexpr int kernel_points = 20;
// Sizes the seed is built with; the limits below demand the same values, so an accepted file must
// match this job.
constexpr int kernel_table = 40;

// Builds records the writer accepts for the job and writes them with KernelFile. It returns the
// file's bytes, so every mutation starts from a file that read accepts. The matrix holds
// column_count(nr, zero) columns of kernel_points values each.
std::string kernel_seed(int job) {
    KernelRecords records;
    records.job = job;
    records.nr = 11;
    records.rmin = 0.0;
    records.rmax = 50.0;
    records.r_step = 5.0;
    records.zero = {2, 1};
    records.rad56 = job == long_cylinders ? 4.0 : 0.0;
    records.matrix.resize(static_cast<std::size_t>(numerics::column_count(records.nr, records.zero)) * kernel_points);
    // Cosines keep every matrix value finite and different from its neighbours.
    for (std::size_t k = 0; k < records.matrix.size(); ++k) records.matrix[k] = std::cos(0.01 * k);
    records.form.ntab = kernel_table;
    for (int i = 0; i < kernel_table; ++i) records.form.tab[i] = 1.0 / (i + 1);
    records.form.ipow = basis_power(job, records.rad56);
    records.form.step = 0.25;
    records.form.rstep = 4.0;
    const std::string path = scratch_file("kernel_seed");
    KernelFile file;
    EXPECT_EQ(file.open(path, KernelFile::Mode::write), 0);
    EXPECT_EQ(file.write(records), 0);
    file.close();
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Raw bytes of the value in the machine's own order, for splicing into the binary file.
std::string bytes_of(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string bytes_of(double value) { return std::string(reinterpret_cast<const char*>(&value), 8); }

const std::vector<std::string> kernel_pieces = {
    bytes_of(std::int32_t{0}),          bytes_of(std::int32_t{-1}),        bytes_of(std::int32_t{2147483647}),
    bytes_of(std::int32_t{-2147483647}), bytes_of(std::int32_t{44 + 8 * 180}), bytes_of(std::int32_t{5}),
    bytes_of(std::int32_t{7}),          bytes_of(std::int32_t{134657}),    bytes_of(0.0),
    bytes_of(-0.0),                     bytes_of(1e300),                   bytes_of(-1e308),
    bytes_of(5e-324),                   bytes_of(HUGE_VAL),                bytes_of(std::nan("")),
    std::string(4, '\0'),               std::string(8, '\xff')};

// Executions alternate between the two seeds and between overwriting and inserting. read returns
// no value for a refused file. An accepted file is checked against the limits and the seed's
// sizes: job and zero codes in range, nr within the knot limit, and finite matrix, table and step
// values.
TEST(KernelFileFuzz, DamagedFilesAreRefusedOrFitTheJob) {
    const std::vector<std::string> seeds = {kernel_seed(monodisperse), kernel_seed(long_cylinders)};
    test_support::Mutator mutator(20261219u, kernel_pieces);
    const std::string path = scratch_file("kernel");
    const KernelFileLimits limits{kernel_points, kernel_table, 256};
    const long executions = test_support::fuzz_executions(3000);
    long read = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string& seed = seeds[static_cast<std::size_t>(k) % seeds.size()];
        // Half the files get one value overwritten in place, so that the records keep their
        // lengths more often than insertions let them.
        const std::string bytes = mutator.below(2) == 0 ? mutator.overwritten(seed) : mutator.mutated(seed);
        write_bytes(path, bytes);
        KernelFile file;
        // Opening only needs the file to exist; the damage shows up in read.
        ASSERT_EQ(file.open(path, KernelFile::Mode::read), 0);
        const std::optional<KernelRecords> records = file.read(limits);
        if (!records) continue;
        ++read;
        SCOPED_TRACE(testing::Message() << "execution " << k);
        ASSERT_GE(records->job, 0);
        ASSERT_LE(records->job, last_system_type);
        ASSERT_TRUE(records->zero.izmin == 1 || records->zero.izmin == 2);
        ASSERT_TRUE(records->zero.izmax == 1 || records->zero.izmax == 2);
        ASSERT_GE(records->nr, 5);
        ASSERT_LE(records->nr, limits.knot_limit);
        ASSERT_TRUE(std::isfinite(records->rmin) && std::isfinite(records->rmax) && records->rmax > records->rmin);
        // The stored matrix must have exactly the column count implied by the nr and zero that
        // were read, times kernel_points.
        const int nf = numerics::column_count(records->nr, records->zero);
        ASSERT_GE(nf, 1);
        ASSERT_EQ(records->matrix.size(), static_cast<std::size_t>(nf) * kernel_points);
        for (const double value : records->matrix) ASSERT_TRUE(std::isfinite(value));
        ASSERT_EQ(records->form.ntab, kernel_table);
        ASSERT_TRUE(std::isfinite(records->form.step) && records->form.step > 0.0);
        ASSERT_TRUE(std::isfinite(records->form.rstep) && records->form.rstep > 0.0);
        for (int i = 0; i < kernel_table; ++i) ASSERT_TRUE(std::isfinite(records->form.tab[i]));
        ASSERT_TRUE(std::isfinite(records->rad56));
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("read", std::to_string(read));
    EXPECT_GT(read, 0);
}

// ---------------------------------------------------------------------------------------------
// The form-factor file: a table that is taken can be used by the kernels.

const std::vector<std::string> form_factor_seeds = {
    "10 2 0.05\n 1.000E-02 2.000E-02 3.000E-02 4.000E-02 5.000E-02 6.000E-02 7.000E-02 8.000E-02\n"
    " 9.000E-02 1.000E-01\n",
    "3,\n 4 , 0.5\n      1500       2.5      -125\n",
};

// Pieces for the text seeds: separators, a repeat count, a slash, a D exponent, a quoted word,
// integer limits, overflowing and subnormal numbers, nan and inf.
const std::vector<std::string> form_factor_pieces = {
    " ",      ",",     "\n",   "/",    "3*",     "0",      "1",     "-1",   "2",      "2500",  "2501",
    "1e308",  "1e-320", "5e-324", "nan", "inf",  "E+99",   "D-3",   "'x'",  "2147483647", "-2147483648",
    "         1", "1.0E+308", "-1.0E308"};

// A refused file must leave ntab and step as they were before the call. An accepted table needs
// ntab from 2 to capacity, positive finite steps, and finite values and neighbour differences.
// More than a tenth of the executions must be accepted.
TEST(FormFactorFileFuzz, DamagedFilesAreRefusedOrGiveAUsableTable) {
    test_support::Mutator mutator(20261220u, form_factor_pieces);
    const std::string path = scratch_file("forfac");
    const long executions = test_support::fuzz_executions(3000);
    long read = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string text = mutator.mutated(form_factor_seeds[static_cast<std::size_t>(k) % 2]);
        write_bytes(path, text);
        ASSERT_EQ(util::open_channel(side_file_channel, path, util::OpenMode::read), 0);
        numerics::BasisFunctionTable form;
        // Copy of the untouched table, compared after a refusal.
        const numerics::BasisFunctionTable before = form;
        const FormFactorReading reading = read_form_factor_file(side_file_channel, form);
        util::close_channel(side_file_channel);
        SCOPED_TRACE(testing::Message() << "execution " << k << ", file:\n" << text);
        if (reading != FormFactorReading::read) {
            ASSERT_EQ(form.ntab, before.ntab);
            ASSERT_EQ(form.step, before.step);
            continue;
        }
        ++read;
        ASSERT_GE(form.ntab, 2);
        ASSERT_LE(form.ntab, numerics::BasisFunctionTable::capacity);
        ASSERT_TRUE(std::isfinite(form.step) && form.step > 0.0);
        ASSERT_TRUE(std::isfinite(form.rstep) && form.rstep > 0.0);
        // The span must not overflow even when each factor is finite: step 1e308 with ntab 3 gives
        // inf.
        ASSERT_TRUE(std::isfinite(form.step * (form.ntab - 1)));
        for (int i = 0; i < form.ntab; ++i) ASSERT_TRUE(std::isfinite(form.tab[i])) << i;
        // The lookup interpolates between neighbours.
        for (int i = 1; i < form.ntab; ++i) ASSERT_TRUE(std::isfinite(form.tab[i] - form.tab[i - 1])) << i;
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("read", std::to_string(read));
    EXPECT_GT(read, executions / 10);
}

}  // namespace
}  // namespace vard
