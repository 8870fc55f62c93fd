/*
 * Each test builds a KernelRecords with sample and stores it through KernelFile with write_file.
 * It then either decodes the raw bytes with its own little-endian readers or reads the file back
 * through read_file against a KernelFileLimits for the job. Each refusal case changes one thing in
 * a cylinder sample, either in the records before the write or in the bytes after it, and expects
 * the read to give nothing. A KernelFile is opened in a mode before it is written or read; a write
 * returns 0 or an error number, and a read returns an optional.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kernel_file.hpp"
#include "problem.hpp"
#include "support/console.hpp"

// The kernel-storage file: its exact record layout, reading it back, and refusing every file
// that does not fit the current job, whatever it holds.

namespace vard {
namespace {

using Bytes = std::vector<unsigned char>;

// Rows of the matrix per column; the first field of the limits must equal it for a read to
// succeed.
constexpr int data_points = 100;

// A problem of `nr` knots over [0, 80] for 100 data points, its matrix filled with distinct
// values, and a table of the form block's count.
KernelRecords sample(int job = monodisperse, int nr = 51, numerics::EndConditions zero = {2, 2}, double rad56 = 0.0,
                     int ntab = numerics::BasisFunctionTable::capacity) {
    KernelRecords records;
    records.job = job;
    records.nr = nr;
    records.rmin = 0.0;
    records.rmax = 80.0;
    // Knots are evenly spaced over the range: 51 knots give 80 / 50 = 1.6, the value the layout
    // test finds at byte 32.
    records.r_step = 80.0 / (nr - 1);
    records.zero = zero;
    records.rad56 = rad56;
    // The column count depends on the end flags: 51 knots with {2, 2} give 49 columns, and 41
    // knots with {1, 2} give 40, as the layout sizes below expect.
    const int nf = numerics::column_count(nr, zero);
    records.matrix.resize(static_cast<std::size_t>(nf) * data_points);
    for (std::size_t k = 0; k < records.matrix.size(); ++k) records.matrix[k] = std::sin(0.001 * k) + 1e-3 * k;
    records.form.ntab = ntab;
    // tab[0] is 1 and tab[2499] is 1/2500, the values the layout test finds at the two ends of the
    // table.
    for (int i = 0; i < ntab; ++i) records.form.tab[i] = 1.0 / (i + 1);
    records.form.ipow = basis_power(job, rad56);
    records.form.step = 0.0125;
    // 80 is the inverse of the step 0.0125; a value that is not that inverse gets the file
    // refused.
    records.form.rstep = 80.0;
    return records;
}

KernelFileLimits limits(int table_count = numerics::BasisFunctionTable::capacity) {
    // Data points, table count and a bound on knots; the 51-knot sample fits within 256 but not
    // within 50.
    return {data_points, table_count, 256};
}

std::string write_file(const KernelRecords& records) {
    const std::string path = testing_support::scratch_path("kern");
    KernelFile file;
    // Opening to write returns 0 without creating the file; the write itself creates or replaces
    // it.
    EXPECT_EQ(file.open(path, KernelFile::Mode::write), 0);
    EXPECT_EQ(file.write(records), 0);
    return path;
}

Bytes bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::optional<KernelRecords> read_file(const std::string& path, const KernelFileLimits& fit = limits()) {
    KernelFile file;
    if (file.open(path, KernelFile::Mode::read) != 0) return std::nullopt;
    return file.read(fit);
}

// Little-endian fields at a byte offset, decoded here without the engine's help.
std::int32_t int_at(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // The highest-addressed byte is shifted in first, so bytes 01 00 00 00 give 1 whatever the
    // host's byte order.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    return static_cast<std::int32_t>(value);
}
double real_at(const Bytes& bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    double real = 0.0;
    std::memcpy(&real, &value, sizeof real);
    return real;
}

// The file size the record layout gives: each record's data framed by two 4-byte lengths.
std::size_t layout_size(std::size_t count, int ntab, bool radius_record) {
    // 44 header bytes: count, JOB and NR as 4-byte integers, RMIN, RMAX and the r step as 8-byte
    // reals, then izmin and izmax as 4-byte integers; the matrix follows at 8 bytes a value.
    const std::size_t record1 = 44 + 8 * count;
    // The table values, then ntab and ipow as 4-byte integers, then step and rstep as 8-byte
    // reals.
    const std::size_t record2 = 8 * static_cast<std::size_t>(ntab) + 24;
    // For 4900 values and 2500 table entries this is (39244 + 8) + (20024 + 8) = 59284 bytes.
    return (4 + record1 + 4) + (4 + record2 + 4) + (radius_record ? 4 + 8 + 4 : 0);
}

TEST(KernelFileTest, RecordLayoutByteForByte) {
    const KernelRecords records = sample();
    const Bytes bytes = bytes_of(write_file(records));
    const std::size_t count = 49 * 100;
    ASSERT_EQ(bytes.size(), layout_size(count, 2500, false));

    const std::size_t record1 = 44 + 8 * count;
    // Offsets: length word at 0, count at 4, JOB at 8, NR at 12, RMIN at 16, RMAX at 24, r step at
    // 32, izmin at 40, izmax at 44, and the matrix from 48.
    EXPECT_EQ(int_at(bytes, 0), static_cast<std::int32_t>(record1));
    EXPECT_EQ(int_at(bytes, 4), static_cast<std::int32_t>(count));
    EXPECT_EQ(int_at(bytes, 8), monodisperse);
    EXPECT_EQ(int_at(bytes, 12), 51);
    EXPECT_EQ(real_at(bytes, 16), 0.0);
    EXPECT_EQ(real_at(bytes, 24), 80.0);
    EXPECT_EQ(real_at(bytes, 32), 1.6);
    EXPECT_EQ(int_at(bytes, 40), 2);
    EXPECT_EQ(int_at(bytes, 44), 2);
    EXPECT_EQ(real_at(bytes, 48), records.matrix[0]);
    EXPECT_EQ(real_at(bytes, 48 + 8 * 4321), records.matrix[4321]);
    // The trailing length word follows the record's data directly, at 4 + record1.
    EXPECT_EQ(int_at(bytes, 4 + record1), static_cast<std::int32_t>(record1));

    const std::size_t second = 8 + record1;
    EXPECT_EQ(int_at(bytes, second), 8 * 2500 + 24);
    EXPECT_EQ(real_at(bytes, second + 4), 1.0);
    EXPECT_EQ(real_at(bytes, second + 4 + 8 * 2499), 1.0 / 2500);
    // After the 2500 table values come ntab and then ipow, which is 0 for the monodisperse sample.
    EXPECT_EQ(int_at(bytes, second + 4 + 8 * 2500), 2500);
    EXPECT_EQ(int_at(bytes, second + 8 + 8 * 2500), 0);
    EXPECT_EQ(real_at(bytes, second + 12 + 8 * 2500), 0.0125);
    EXPECT_EQ(real_at(bytes, second + 20 + 8 * 2500), 80.0);
    EXPECT_EQ(int_at(bytes, bytes.size() - 4), 8 * 2500 + 24);
}

TEST(KernelFileTest, CylindersAndShellsHaveAThirdRecord) {
    const struct {
        int job;
        double rad56;
        bool third;
    } cases[] = {
        {monodisperse, 0.0, false},  {sphere_polydisperse, 0.0, false}, {form_factor_polydisperse, 0.0, false},
        {flat_particles, 0.0, false}, {rod_like_particles, 0.0, false}, {long_cylinders, 25.5, true},
        {long_cylinders, 0.0, true}, {spherical_shells, 0.2, true},     {spherical_shells, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        // 41 knots with flags {1, 2} give 40 columns, so 4000 matrix values.
        const KernelRecords records = sample(c.job, 41, {1, 2}, c.rad56);
        const std::string path = write_file(records);
        const Bytes bytes = bytes_of(path);
        ASSERT_EQ(bytes.size(), layout_size(40 * 100, 2500, c.third));
        // The third record holds only the radius: length 8, the 8-byte value, then length 8, at
        // the end of the file.
        if (c.third) {
            EXPECT_EQ(int_at(bytes, bytes.size() - 16), 8);
            EXPECT_EQ(real_at(bytes, bytes.size() - 12), c.rad56);
            EXPECT_EQ(int_at(bytes, bytes.size() - 4), 8);
        }
        const std::optional<KernelRecords> read = read_file(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->job, c.job);
        EXPECT_EQ(read->rad56, c.third ? c.rad56 : 0.0);
        EXPECT_EQ(read->form.ipow, records.form.ipow);
    }
}

TEST(KernelFileTest, ReadsBackWhatItWrote) {
    const KernelRecords written = sample(monodisperse, 81, {1, 1}, 0.0, 100);
    // The table count in the limits must equal the 100 values written, so limits(100) is passed.
    const std::optional<KernelRecords> read = read_file(write_file(written), limits(100));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->nr, 81);
    EXPECT_EQ(read->rmin, 0.0);
    EXPECT_EQ(read->rmax, 80.0);
    EXPECT_EQ(read->r_step, written.r_step);
    EXPECT_EQ(read->zero.izmin, 1);
    EXPECT_EQ(read->zero.izmax, 1);
    EXPECT_EQ(read->matrix, written.matrix);
    EXPECT_EQ(read->form.ntab, 100);
    // tab has room for the whole capacity; only the first ntab entries are compared.
    EXPECT_TRUE(std::equal(read->form.tab.begin(), read->form.tab.begin() + 100, written.form.tab.begin()));
    EXPECT_EQ(read->form.step, 0.0125);
    EXPECT_EQ(read->form.rstep, 80.0);
}

TEST(KernelFileTest, RewritingReplacesTheWholeFile) {
    const std::string path = write_file(sample(monodisperse, 101, {1, 1}));
    KernelFile file;
    ASSERT_EQ(file.open(path, KernelFile::Mode::write), 0);
    ASSERT_EQ(file.write(sample(monodisperse, 21, {2, 2})), 0);
    file.close();
    // The size is that of the second, smaller write, so no bytes of the larger first file remain
    // past it.
    EXPECT_EQ(bytes_of(path).size(), layout_size(19 * 100, 2500, false));
    // The same file object reads from the start each time.
    ASSERT_EQ(file.open(path, KernelFile::Mode::read), 0);
    EXPECT_TRUE(file.read(limits()).has_value());
    EXPECT_TRUE(file.read(limits()).has_value());
}

TEST(KernelFileTest, OpeningToWriteTouchesNoFileAndAWriteReplacesTheWholeFile) {
    const std::string folder = testing_support::make_directory("kernel");
    KernelFile file;
    ASSERT_EQ(file.open(folder + "new.bin", KernelFile::Mode::write), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "new.bin"));
    ASSERT_EQ(file.write(sample()), 0);
    EXPECT_EQ(bytes_of(folder + "new.bin").size(), layout_size(49 * 100, 2500, false));

    // An earlier file stays as it was until the write, which replaces a symbolic link at the
    // name instead of writing through it.
    put_bytes(folder + "target.bin", {1, 2, 3});
    std::filesystem::create_symlink("target.bin", folder + "link.bin");
    ASSERT_EQ(file.open(folder + "link.bin", KernelFile::Mode::write), 0);
    EXPECT_EQ(bytes_of(folder + "link.bin"), Bytes({1, 2, 3}));
    ASSERT_EQ(file.write(sample()), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "link.bin"));
    EXPECT_EQ(bytes_of(folder + "link.bin"), bytes_of(folder + "new.bin"));
    EXPECT_EQ(bytes_of(folder + "target.bin"), Bytes({1, 2, 3}));
}

TEST(KernelFileTest, OpeningFailures) {
    KernelFile file;
    EXPECT_NE(file.open(testing_support::scratch_path("missing"), KernelFile::Mode::read), 0);
    // A read after a failed open gives nothing, and a write after a failed open gives EBADF.
    EXPECT_FALSE(file.read(limits()).has_value());
    EXPECT_NE(file.open(testing_support::scratch_path("no") + "/such/folder/kern.bin", KernelFile::Mode::write), 0);
    EXPECT_EQ(file.write(sample()), EBADF);
    EXPECT_NE(file.open(std::string(30, ' '), KernelFile::Mode::read), 0);
    // Trailing blanks of a fixed-length name are not part of it.
    const std::string path = write_file(sample());
    EXPECT_EQ(file.open(path + std::string(20, ' '), KernelFile::Mode::read), 0);
    EXPECT_TRUE(file.read(limits()).has_value());
}

// A write that the system refuses gives the system's error number, which the job's message names.
TEST(KernelFileTest, AWriteTheSystemRefusesGivesItsErrorNumber) {
    KernelFile file;
    ASSERT_EQ(file.open("/dev/full", KernelFile::Mode::write), 0);
    // /dev/full opens for writing but refuses the data, and write returns that ENOSPC as its
    // result.
    EXPECT_EQ(file.write(sample()), ENOSPC);
}

// Files that must be refused: the sample's image changed in one way.
struct Refusal {
    std::string name;
    // Applied to the sample before it is written, so the writer frames the changed value as usual.
    std::function<void(KernelRecords&)> change_records;
    // Applied to the file's bytes after the write, for layouts that the records cannot express.
    std::function<void(Bytes&)> change_bytes;
    KernelFileLimits fit = limits();
};

void set_int(Bytes& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

void expect_refused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Long cylinders with 51 knots and flags {2, 1}: 50 columns, 5000 matrix values and a
        // radius record holding 12.
        KernelRecords records = sample(long_cylinders, 51, {2, 1}, 12.0);
        if (c.change_records) c.change_records(records);
        const std::string path = write_file(records);
        if (c.change_bytes) {
            Bytes bytes = bytes_of(path);
            c.change_bytes(bytes);
            put_bytes(path, bytes);
        }
        EXPECT_FALSE(read_file(path, c.fit).has_value());
    }
}

TEST(KernelFileRefusalTest, TruncatedFiles) {
    // The cylinder sample's first record: 44 header bytes plus 5000 values, 40044 bytes.
    const std::size_t record1 = 44 + 8 * 50 * 100;
    std::vector<Refusal> cases;
    // These cut inside the first length word, just after it, one byte short of the matrix at 48,
    // inside the matrix, before record 1's trailing length, and right after record 1. They also
    // cut inside the table, right after record 2 so that the radius record is missing, and before
    // the radius record's trailing length.
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{47},
                                     record1 / 2, 4 + record1, 8 + record1, 8 + record1 + 4 + 8000,
                                     8 + record1 + 8 + 20024, 8 + record1 + 8 + 20024 + 4 + 8}) {
        cases.push_back({"cut after " + std::to_string(length) + " bytes", nullptr,
                         [length](Bytes& bytes) { bytes.resize(length); }});
    }
    expect_refused(cases);
}

TEST(KernelFileRefusalTest, ForeignFiles) {
    // A fixed seed keeps the random bytes the same on every run.
    std::mt19937 generator(20240607);
    Bytes noise(300000);
    for (unsigned char& byte : noise) byte = static_cast<unsigned char>(generator());
    const std::string text = "This is a data file, not a kernel.\n 0.01 100.0 1.0\n";
    // The count sits at byte 4 and record 1's trailing length at 48 + 8 * 5000; record 2's leading
    // length is at 52 + 8 * 5000. Four zero bytes inserted after the first word turn it into an
    // 8-byte little-endian length.
    expect_refused({
        {"random bytes", nullptr, [&](Bytes& bytes) { bytes = noise; }},
        {"a text file", nullptr, [&](Bytes& bytes) { bytes.assign(text.begin(), text.end()); }},
        {"big-endian length words", nullptr,
         [](Bytes& bytes) { std::reverse(bytes.begin(), bytes.begin() + 4); }},
        {"length words of 8-byte records", nullptr, [](Bytes& bytes) { bytes.insert(bytes.begin() + 4, 4, 0); }},
        {"leading length word too short", nullptr, [](Bytes& bytes) { set_int(bytes, 0, 44 + 8 * 4999); }},
        {"trailing length word differs", nullptr, [](Bytes& bytes) { set_int(bytes, 48 + 8 * 5000, 7); }},
        {"count of the matrix beyond its room", nullptr,
         [](Bytes& bytes) {
             // The leading length is set to agree with the oversized count, so the two words do
             // not disagree.
             set_int(bytes, 4, 134657);
             set_int(bytes, 0, 44 + 8 * 134657);
         }},
        {"negative count", nullptr, [](Bytes& bytes) { set_int(bytes, 4, -5000); }},
        {"table record length that disagrees with its count", nullptr,
         [](Bytes& bytes) { set_int(bytes, 52 + 8 * 5000, 8 * 2499 + 24); }},
    });
}

TEST(KernelFileRefusalTest, ContentsThatDoNotFitTheJob) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case differs from the sample in one thing: either limits the file does not fit, or one
    // changed record value.
    expect_refused({
        {"matrix for other data", nullptr, nullptr, {99, 2500, 256}},
        {"matrix for more data", nullptr, nullptr, {101, 2500, 256}},
        {"table of another count", nullptr, nullptr, limits(100)},
        {"more knots than the build allows", nullptr, nullptr, {100, 2500, 50}},
        {"fewer than five knots", [](KernelRecords& r) { r = sample(monodisperse, 4, {1, 1}); }, nullptr},
        {"system type 7", [](KernelRecords& r) { r.job = 7; }, nullptr},
        {"negative system type", [](KernelRecords& r) { r.job = -1; }, nullptr},
        {"end flag 3", [](KernelRecords& r) { r.zero.izmin = 3; }, nullptr},
        {"end flag 0", [](KernelRecords& r) { r.zero.izmax = 0; }, nullptr},
        {"end flags that change the columns", [](KernelRecords& r) { r.zero = {2, 2}; }, nullptr},
        {"RMIN at RMAX", [](KernelRecords& r) { r.rmin = 80.0; }, nullptr},
        {"RMIN above RMAX", [](KernelRecords& r) {
             // With 51 knots, (80 - 90) / 50 = -0.2, so the step still matches the range and only
             // RMIN lying above RMAX differs.
             r.rmin = 90.0;
             r.r_step = -0.2;
         }, nullptr},
        {"negative RMAX", [](KernelRecords& r) {
             // The range is still 80 wide, so the sample's step of 1.6 still spans it and only the
             // sign of the ends changes.
             r.rmin = -100.0;
             r.rmax = -20.0;
         }, nullptr},
        {"r step that does not span the range", [](KernelRecords& r) { r.r_step *= 1.01; }, nullptr},
        {"r step not a number", [](KernelRecords& r) { r.r_step = nan; }, nullptr},
        {"matrix value not a number", [](KernelRecords& r) { r.matrix[1234] = nan; }, nullptr},
        {"infinite matrix value", [](KernelRecords& r) { r.matrix.back() = HUGE_VAL; }, nullptr},
        {"table value not a number", [](KernelRecords& r) { r.form.tab[17] = nan; }, nullptr},
        {"table step zero", [](KernelRecords& r) { r.form.step = 0.0; }, nullptr},
        {"inverse step that is not the inverse", [](KernelRecords& r) { r.form.rstep = 81.0; }, nullptr},
        {"power of r of another system type", [](KernelRecords& r) { r.form.ipow = 3; }, nullptr},
        {"cylinder radius not a number", [](KernelRecords& r) { r.rad56 = nan; }, nullptr},
    });
}

TEST(KernelFileRefusalTest, TheSampleItselfIsRead) {
    // The refusals above change one thing each; unchanged, the same file fits.
    const std::optional<KernelRecords> read = read_file(write_file(sample(long_cylinders, 51, {2, 1}, 12.0)));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rad56, 12.0);
}

}  // namespace
}  // namespace vard
