/*
 * Stores and reloads a computed kernel as records whose data sits between two equal little-endian
 * 4-byte length words. The first record holds a header and the design matrix, and the second the
 * basis-function table with its tail fields. A third record, holding only the radius, follows for
 * long cylinders and spherical shells. open either opens a file for reading or only remembers a
 * checked name for writing. write builds the records in memory and replaces the file through a
 * commit, while read rewinds and checks every field against the current job's limits, giving
 * nothing on any mismatch.
 */
#include "kernel_file.hpp"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <span>

#include "problem.hpp"
#include "util/channels.hpp"
#include "util/safe_output.hpp"

namespace vard {

namespace {

using Bytes = std::vector<unsigned char>;

// Count, JOB, NR, izmin and izmax take 4 bytes each and the three reals 8 each: 5*4 + 3*8 = 44.
constexpr std::size_t header_bytes = 44;  // count, JOB, NR, RMIN, RMAX, r step, izmin, izmax
// ntab and ipow take 4 bytes each and step and rstep 8 each: 2*4 + 2*8 = 24.
constexpr std::size_t table_tail_bytes = 24;  // ntab, ipow, step, rstep
constexpr std::size_t real_bytes = 8;
// How far a stored step may stray from the value its range gives before the file is foreign.
constexpr double step_tolerance = 1e-9;

// Little-endian fields appended to a record's data.
class RecordWriter {
public:
    // Negative values keep their two's-complement bits, so -1 goes out as four 0xFF bytes.
    void integer(std::int32_t value) { unsigned_bytes(static_cast<std::uint32_t>(value), 4); }
    // The double's bit pattern goes out unchanged, low byte first.
    void real(double value) { unsigned_bytes(std::bit_cast<std::uint64_t>(value), 8); }
    void reals(std::span<const double> values) {
        for (const double value : values) real(value);
    }
    const Bytes& data() const { return data_; }

private:
    Bytes data_;
    void unsigned_bytes(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) data_.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
};

// Little-endian fields taken from a record's data in order; the caller has checked its length.
class RecordReader {
public:
    explicit RecordReader(const Bytes& data) : data_(data) {}
    // The four bytes are reinterpreted as signed, so 0xFFFFFFFF comes back as -1.
    std::int32_t integer() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(unsigned_bytes(4))); }
    double real() { return std::bit_cast<double>(unsigned_bytes(8)); }

private:
    // Refers to the caller's bytes, which must outlive the reader. next_ only grows and is not
    // bounds-checked here.
    const Bytes& data_;
    std::size_t next_ = 0;
    std::uint64_t unsigned_bytes(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= std::uint64_t{data_[next_++]} << (8 * i);
        return value;
    }
};

// 0 when all of the bytes went to the file, else the system's error number.
int write_bytes(std::FILE* file, const Bytes& data) {
    // errno is cleared first, so a short write that sets none is reported as EIO rather than as a
    // stale error.
    errno = 0;
    if (std::fwrite(data.data(), 1, data.size(), file) == data.size()) return 0;
    return errno != 0 ? errno : EIO;
}

int write_length(std::FILE* file, std::size_t length) {
    RecordWriter word;
    word.integer(static_cast<std::int32_t>(length));
    return write_bytes(file, word.data());
}

// The record's data between its length words: 0, or the error number of the write that failed.
int write_framed(std::FILE* file, const Bytes& data) {
    // The first write that fails stops the rest and its error number is returned.
    int code = write_length(file, data.size());
    if (code == 0) code = write_bytes(file, data);
    if (code == 0) code = write_length(file, data.size());
    return code;
}

std::optional<std::uint32_t> read_length(std::FILE* file) {
    Bytes word(4);
    if (std::fread(word.data(), 1, 4, file) != 4) return std::nullopt;
    return static_cast<std::uint32_t>(RecordReader(word).integer());
}

// The data of the next record when its length words both say `expected` bytes.
std::optional<Bytes> read_framed(std::FILE* file, std::size_t expected) {
    // A missing length word gives nullopt, which never equals expected, so a file cut short fails
    // here too.
    if (read_length(file) != expected) return std::nullopt;
    Bytes data(expected);
    if (std::fread(data.data(), 1, expected, file) != expected) return std::nullopt;
    if (read_length(file) != expected) return std::nullopt;
    return data;
}

bool all_finite(std::span<const double> values) {
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// izmin and izmax must each be 1 or 2; any other value marks the header as foreign.
bool is_end_flag(int flag) { return flag == 1 || flag == 2; }

// The range and its knots as a problem definition would have made them.
bool grid_fits(const KernelRecords& records, const KernelFileLimits& limits) {
    // At least 5 knots and at most knot_limit, and a finite positive range whose step matches it.
    // With rmin 0, rmax 100 and nr 11, r_step*10 must lie within 1e-7 of 100.
    const double width = records.rmax - records.rmin;
    return records.nr >= 5 && records.nr <= limits.knot_limit && std::isfinite(records.rmin) &&
           std::isfinite(records.rmax) && records.rmax > 0.0 && width > 0.0 && std::isfinite(width) &&
           std::isfinite(records.r_step) &&
           std::abs(records.r_step * (records.nr - 1) - width) <= step_tolerance * width;
}

// Record 1 without the matrix; the matrix's count when the header fits the current job.
std::optional<std::size_t> read_header(std::FILE* file, const KernelFileLimits& limits,
                                       KernelRecords& records) {
    // The leading length must cover at least the header; its exact value is checked once count is
    // known.
    const std::optional<std::uint32_t> length = read_length(file);
    if (!length || *length < header_bytes) return std::nullopt;
    Bytes header(header_bytes);
    if (std::fread(header.data(), 1, header_bytes, file) != header_bytes) return std::nullopt;
    RecordReader fields(header);
    const std::int32_t count = fields.integer();
    records.job = fields.integer();
    records.nr = fields.integer();
    records.rmin = fields.real();
    records.rmax = fields.real();
    records.r_step = fields.real();
    records.zero.izmin = fields.integer();
    records.zero.izmax = fields.integer();

    // count comes from the file, so it is bounded to 1..design_matrix_capacity before it sizes
    // anything.
    if (count <= 0 || static_cast<std::size_t>(count) > design_matrix_capacity) return std::nullopt;
    // The length must be exactly the header plus count reals: count 1000 needs 44 + 8000 = 8044.
    if (*length != header_bytes + real_bytes * static_cast<std::size_t>(count)) return std::nullopt;
    if (records.job < 0 || records.job > last_system_type) return std::nullopt;
    if (!is_end_flag(records.zero.izmin) || !is_end_flag(records.zero.izmax)) return std::nullopt;
    if (!grid_fits(records, limits)) return std::nullopt;
    // The matrix must hold nf columns for each data point of the current job, so a kernel made for
    // another curve size or other end conditions is refused.
    const int nf = numerics::column_count(records.nr, records.zero);
    if (nf > limits.data_points ||
        static_cast<long long>(count) != static_cast<long long>(nf) * limits.data_points) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(count);
}

bool read_matrix(std::FILE* file, std::size_t count, KernelRecords& records) {
    const std::size_t bytes = real_bytes * count;
    Bytes data(bytes);
    if (std::fread(data.data(), 1, bytes, file) != bytes) return false;
    // The trailing word closes record 1, whose leading word held header_bytes + bytes.
    if (read_length(file) != header_bytes + bytes) return false;
    RecordReader fields(data);
    records.matrix.resize(count);
    for (double& value : records.matrix) value = fields.real();
    // A NaN or infinity anywhere in the matrix refuses the whole file.
    return all_finite(records.matrix);
}

bool read_table(std::FILE* file, const KernelFileLimits& limits, KernelRecords& records) {
    // The table's length is the job's table_count, not a value from the file, and it is bounded by
    // the table's capacity before it indexes tab.
    if (limits.table_count < 2 || limits.table_count > numerics::BasisFunctionTable::capacity) return false;
    const auto ntab = static_cast<std::size_t>(limits.table_count);
    const std::optional<Bytes> data = read_framed(file, real_bytes * ntab + table_tail_bytes);
    if (!data) return false;
    RecordReader fields(*data);
    numerics::BasisFunctionTable& form = records.form;
    for (std::size_t i = 0; i < ntab; ++i) form.tab[i] = fields.real();
    form.ntab = fields.integer();
    form.ipow = fields.integer();
    form.step = fields.real();
    form.rstep = fields.real();
    // rstep must be the reciprocal of step to within 1e-9: step 0.01 needs rstep within 1e-7 of
    // 100.
    return form.ntab == limits.table_count && all_finite(std::span(form.tab).first(ntab)) &&
           std::isfinite(form.step) && form.step > 0.0 && std::isfinite(form.rstep) &&
           std::abs(form.rstep * form.step - 1.0) <= step_tolerance;
}

bool has_radius_record(int job) { return job == long_cylinders || job == spherical_shells; }

}  // namespace

int KernelFile::open(const std::string& name, Mode mode) {
    close();
    const std::string path = util::file_name(name);
    // An empty name gives ENOENT in either mode, before anything is opened.
    if (path.empty()) return ENOENT;
    if (mode == Mode::write) {
        // Nothing is touched yet: the job may still refuse a file it reads that turns out to be
        // this one.
        const int refusal = util::examine_output(path).error;
        // The name is kept only when examine_output raised no objection; while it is empty, write
        // refuses with EBADF.
        if (refusal == 0) write_name_ = path;
        return refusal;
    }
    // Cleared so that an fopen failure that sets no errno reports EIO.
    errno = 0;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) return errno != 0 ? errno : EIO;
    return 0;
}

void KernelFile::close() {
    // Drops both the read handle and any remembered write name, so each open starts from neither.
    file_.reset();
    write_name_.clear();
}

int KernelFile::write(const KernelRecords& records) {
    if (write_name_.empty()) return EBADF;
    // Checked before the replacement file is made.
    if (records.matrix.size() > design_matrix_capacity) return EFBIG;
    util::ReplacementFile file(write_name_);
    if (file.error() != 0) return file.error();
    RecordWriter matrix;
    matrix.integer(static_cast<std::int32_t>(records.matrix.size()));
    matrix.integer(records.job);
    matrix.integer(records.nr);
    matrix.real(records.rmin);
    matrix.real(records.rmax);
    matrix.real(records.r_step);
    matrix.integer(records.zero.izmin);
    matrix.integer(records.zero.izmax);
    matrix.reals(records.matrix);

    const numerics::BasisFunctionTable& form = records.form;
    RecordWriter table;
    // Only the first ntab values are stored, and read expects the job's table_count of them.
    table.reals(std::span(form.tab).first(static_cast<std::size_t>(form.ntab)));
    table.integer(form.ntab);
    table.integer(form.ipow);
    table.real(form.step);
    table.real(form.rstep);

    // The records go as matrix, table, then radius, the order in which read takes them.
    int code = write_framed(file.stream(), matrix.data());
    if (code == 0) code = write_framed(file.stream(), table.data());
    if (code == 0 && has_radius_record(records.job)) {
        RecordWriter radius;
        radius.real(records.rad56);
        code = write_framed(file.stream(), radius.data());
    }
    // Uncommitted, the new file is dropped and an earlier file stays as it was.
    return code == 0 ? file.commit() : code;
}

std::optional<KernelRecords> KernelFile::read(const KernelFileLimits& limits) {
    if (!file_) return std::nullopt;
    // Rewound on every call, so reading again on the same open file starts at record 1.
    std::rewind(file_.get());
    KernelRecords records;
    const std::optional<std::size_t> count = read_header(file_.get(), limits, records);
    if (!count || !read_matrix(file_.get(), *count, records) || !read_table(file_.get(), limits, records)) {
        return std::nullopt;
    }
    if (has_radius_record(records.job)) {
        // The radius record must hold exactly one real, framed like the others.
        const std::optional<Bytes> data = read_framed(file_.get(), real_bytes);
        if (!data) return std::nullopt;
        records.rad56 = RecordReader(*data).real();
        if (!std::isfinite(records.rad56)) return std::nullopt;
    }
    // A computed table belongs to its system type; only a form-factor table brings its own power.
    if (records.job != form_factor_polydisperse && records.form.ipow != basis_power(records.job, records.rad56)) {
        return std::nullopt;
    }
    return records;
}

}  // namespace vard
