/*
 * Loads a curve into a GuinierEstimator and runs its estimate. The curve comes either from a curve
 * document read by the sorbex library or from an array. Each kept point has s >= 0 and I > 0 and
 * carries its 1-based position among all points; the other points are only counted.
 * guinier_estimate_file and guinier_estimate_points each build a fresh estimator and load it, then
 * estimate through estimate_loaded and copy the result out.
 */
#include <memory>

#include "sorbex/document.hpp"
#include "tolmar/guinier.hpp"

namespace tolmar {

namespace {

// A point takes part when s >= 0 and I > 0; a NaN in either fails.
bool is_usable(double s, double intensity) { return s >= 0.0 && intensity > 0.0; }

struct DocumentFree {
    void operator()(sorbex_document* document) const { sorbex_document_free(document); }
};
using Document = std::unique_ptr<sorbex_document, DocumentFree>;

}  // namespace

int GuinierEstimator::load_file(const std::string& path) {
    // The deleter frees the document on every return below.
    const Document document(sorbex_document_create());
    const int status = sorbex_document_read(document.get(), path.c_str(), nullptr);
    if (status == sorbex_bad_document) return guinier_broken_document;
    if (status != 0) return guinier_unreadable_file;
    sorbex_curve* curve = sorbex_document_curve_find(document.get(), sorbex_measured_curve);
    // A curve without data points counts as missing.
    if (curve == nullptr || sorbex_curve_data_count(curve) == 0) return guinier_no_curve;

    // Rejected points are numbered too, so numbers stay positions in the file: if the second point
    // has I = 0, the third point is kept as number 3.
    std::int32_t number = 0;
    for (sorbex_data* point = sorbex_curve_data(curve); point != nullptr; point = sorbex_data_next(point)) {
        ++number;
        const double s = sorbex_data_x(point);
        const double intensity = sorbex_data_y(point);
        if (is_usable(s, intensity))
            state_.points.push_back({s, intensity, sorbex_data_y_err(point), number});
        else
            ++state_.rejected_points;
    }
    state_.total_points = number;
    return guinier_found;
}

// Expects count entries at points. A count of zero or less keeps none, and total_points takes
// count as given.
int GuinierEstimator::load_points(std::int32_t count, const GuinierPoint* points) {
    state_.total_points = count;
    for (std::int32_t k = 1; k <= count; ++k) {
        const GuinierPoint& p = points[k - 1];
        if (is_usable(p.x, p.y))
            state_.points.push_back({p.x, p.y, p.e, k});
        else
            ++state_.rejected_points;
    }
    return guinier_found;
}

// The point counts stay in the estimator; only the search outcome is copied.
void GuinierEstimator::result(GuinierResult& out) const {
    out.candidate_count = state_.candidate_count;
    out.first_point = state_.first_point;
    out.last_point = state_.last_point;
    out.range_first = state_.range_first;
    out.range_last = state_.range_last;
    out.aggregated = state_.aggregated;
    out.rg_estimate = state_.rg_estimate;
    out.rg_error = state_.rg_error;
    out.rg_spread = state_.rg_spread;
    out.i0_estimate = state_.i0_estimate;
    out.i0_error = state_.i0_error;
    out.quality = state_.quality;
}

namespace {

// Estimates over a loaded estimator and fills `result` on success only.
int estimate_loaded(GuinierEstimator& estimator, int load_code, std::int32_t min_interval, double sminrg_limit,
                    double smaxrg_limit, GuinierResult& result) {
    // A failed load skips the search, and its code is returned as it is.
    if (load_code != guinier_found) return load_code;
    const int code = estimator.estimate(min_interval, sminrg_limit, smaxrg_limit);
    // On failure, result keeps whatever it held before.
    if (code == guinier_found) estimator.result(result);
    return code;
}

}  // namespace

int guinier_estimate_file(const std::string& path, std::int32_t min_interval, double sminrg_limit,
                          double smaxrg_limit, GuinierResult& result) {
    GuinierEstimator estimator;
    const int load_code = estimator.load_file(path);
    return estimate_loaded(estimator, load_code, min_interval, sminrg_limit, smaxrg_limit, result);
}

int guinier_estimate_points(std::int32_t count, const GuinierPoint* points, std::int32_t min_interval,
                            double sminrg_limit, double smaxrg_limit, GuinierResult& result) {
    GuinierEstimator estimator;
    const int load_code = estimator.load_points(count, points);
    return estimate_loaded(estimator, load_code, min_interval, sminrg_limit, smaxrg_limit, result);
}

}  // namespace tolmar
