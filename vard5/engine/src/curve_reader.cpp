/*
 * Reads one curve of a data file through the curve-document library and trims it to the caller's
 * point limit.
 */
#include "curve_reader.hpp"

#include <algorithm>

namespace vard5 {

int read_curve(std::string_view file_name, int k, int maxpts, std::vector<double>& x, std::vector<double>& y,
               std::vector<double>& err, int& npts, int* points_in_curve) {
    // Outputs are reset first, so every failing return below leaves npts 0 and the vectors empty.
    npts = 0;
    x.clear();
    y.clear();
    err.clear();
    if (points_in_curve != nullptr) *points_in_curve = 0;

    curve_document document;
    document_create(document);
    if (const int status = document_read(document, file_name); status != 0) return status;
    if (const int status = document_curve_data(document, x, y, err, k); status != 0) return status;

    const auto count = static_cast<int>(x.size());
    // The full count is reported before trimming.
    if (points_in_curve != nullptr) *points_in_curve = count;
    // A negative maxpts counts as 0. For a curve of 120 points and maxpts 100, npts is 100 and
    // points_in_curve is 120.
    npts = std::min(count, std::max(maxpts, 0));
    const auto kept = static_cast<std::size_t>(npts);
    x.resize(kept);
    y.resize(kept);
    err.resize(kept);
    return 0;
}

int read_first_curve(std::string_view file_name, int maxpts, std::vector<double>& x, std::vector<double>& y,
                     std::vector<double>& err, int& npts, int* points_in_curve) {
    return read_curve(file_name, 1, maxpts, x, y, err, npts, points_in_curve);
}

}  // namespace vard5
