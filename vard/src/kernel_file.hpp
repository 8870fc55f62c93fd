#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numerics/basis_function.hpp"
#include "numerics/design_matrix.hpp"

// The kernel-storage file ("kern.bin"): a job's design matrix with the problem it belongs to,
// so that a later job on the same data reads it instead of computing it again.
//
// Binary sequential records, each framed by a 32-bit count of its data bytes written before
// and after the data; integers 32-bit, reals 64-bit IEEE, all little-endian:
//   1. count = NF * N, JOB, NR (integers), RMIN, RMAX, r step (reals), izmin, izmax
//      (integers), then the count values of the design matrix by columns: 44 + 8 * count bytes
//   2. the basis-function table: ntab values, ntab, ipow (integers), step, rstep (reals):
//      8 * ntab + 24 bytes
//   3. only for JOB 5 and 6: RAD56 (real): 8 bytes
// NF = NR - izmin - izmax + 2, N the number of data points of the job that wrote the file.

namespace vard {

// Room of the design matrix: no file may hold a larger one.
inline constexpr std::size_t design_matrix_capacity = 134656;

// What the file holds.
struct KernelRecords {
    int job = 0;
    int nr = 0;
    double rmin = 0.0;
    double rmax = 0.0;
    double r_step = 0.0;
    numerics::EndConditions zero;
    std::vector<double> matrix;
    numerics::BasisFunctionTable form;
    double rad56 = 0.0;
};

// What a file must fit to be taken for the current job.
struct KernelFileLimits {
    // Points of the current job's data: the matrix must have a row for each.
    int data_points = 0;
    // The current count of the basis-function table: the stored table must have as many.
    int table_count = numerics::BasisFunctionTable::capacity;
    // Most knots this build allows.
    int knot_limit = 0;
};

// One kernel-storage file, to be written or to be read (it must exist). Opened to be written,
// the file is only named and checked: nothing is created or changed before write(). Closed when
// the object ends.
class KernelFile {
public:
    enum class Mode { write, read };

    // 0 on success (for writing: when the name can be written), else the system's error number.
    int open(const std::string& name, Mode mode);
    void close();

    // Writes the records for the data points of the matrix's rows as the whole new file, which
    // takes the place of the old one only when complete: record 1 takes matrix.size() values,
    // record 3 is written for JOB 5 and 6. 0 on success, else the system's error number of the
    // write that failed (EBADF when the file is not open for writing, EFBIG for a matrix beyond
    // the file's room); an earlier file then stays as it was.
    int write(const KernelRecords& records);

    // Reads the records from the start of the file and checks them before anything is taken:
    // every record's length words against each other and against its contents, the counts
    // against the room they fill, the matrix against NF * N for the current data, JOB, the
    // knots, the end flags, the range and the steps against their limits, and every real for
    // a finite number. nullopt for a file that does not fit.
    std::optional<KernelRecords> read(const KernelFileLimits& limits);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    // The file to be written, while the object is open for writing.
    std::string write_name_;
};

}  // namespace vard
