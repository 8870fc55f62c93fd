#pragma once

#include <string_view>
#include <vector>

#include "vard5/sorbex_binding.hpp"

// The curve reader: one curve of one data file, read through the curve-document library into
// the caller's vectors.

namespace vard5 {

// Reads curve number k (k <= 1 means the first) of the file into x (s), y (intensity) and err
// (standard deviation of the intensity), each resized to npts: the curve's first points, at
// most maxpts of them (none when maxpts < 1). Points beyond maxpts are left out; when given,
// points_in_curve receives the number of points the curve holds, so that a caller can tell.
// Trailing blanks of the file name are not part of it.
// Returns 0, also for a curve without points (npts 0: the caller decides whether that is an
// error); the library's nonzero read status unchanged; or no_such_curve when the file has no
// curve number k. On failure npts is 0 and the vectors are empty.
[[nodiscard]] int read_curve(std::string_view file_name, int k, int maxpts, std::vector<double>& x,
                             std::vector<double>& y, std::vector<double>& err, int& npts,
                             int* points_in_curve = nullptr);

// read_curve of the file's first curve.
[[nodiscard]] int read_first_curve(std::string_view file_name, int maxpts, std::vector<double>& x,
                                   std::vector<double>& y, std::vector<double>& err, int& npts,
                                   int* points_in_curve = nullptr);

}  // namespace vard5
