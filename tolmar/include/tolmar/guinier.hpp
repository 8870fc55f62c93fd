#pragma once

// The Guinier estimator: finds, at the small-s end of a SAS curve, the interval of points in which
// ln I is a straight line in s², and derives Rg, I(0), their errors, a quality figure and an
// aggregation flag from it.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tolmar {

// Result codes of the estimator's operations and entry points.
inline constexpr int guinier_found = 0;
inline constexpr int guinier_unreadable_file = -1;  // the curve-document library could not read it
inline constexpr int guinier_no_curve = -2;         // no measured curve, or one without points
inline constexpr int guinier_too_few_points = -3;   // too few points, or a search range below the minimum
inline constexpr int guinier_no_interval = -4;      // no interval passed every test, or its result is not finite
inline constexpr int guinier_broken_document = -5;  // a curve document with a line that breaks its format
inline constexpr int guinier_descending_s = -6;     // no result on points whose s values descend

// One point. Loaded points hold s, I and the standard deviation of I as the source gave it; fit
// points hold s², ln I and the weight of the point. `number` is the 1-based position of the point
// among all points the source offered, rejected ones included.
struct GuinierPoint {
    double x = 0.0;
    double y = 0.0;
    double e = 0.0;
    std::int32_t number = 0;
};

// Everything one estimation needs.
struct GuinierEstimatorState {
    std::vector<GuinierPoint> points;      // accepted points in source order
    std::vector<GuinierPoint> fit_points;  // the search range as (s², ln I, weight)
    std::int32_t total_points = 0;
    std::int32_t rejected_points = 0;
    std::int32_t range_first = -1;  // point numbers of the search range, inclusive
    std::int32_t range_last = -1;
    std::uint64_t candidate_count = 0;
    std::int32_t first_point = 0;  // point numbers of the chosen interval, inclusive
    std::int32_t last_point = -1;
    bool aggregated = false;
    double rg_estimate = std::numeric_limits<double>::quiet_NaN();
    double rg_error = std::numeric_limits<double>::quiet_NaN();
    double rg_spread = std::numeric_limits<double>::quiet_NaN();
    double i0_estimate = std::numeric_limits<double>::quiet_NaN();
    double i0_error = std::numeric_limits<double>::quiet_NaN();
    double quality = 0.0;
};

// The outcome handed to the caller.
struct GuinierResult {
    std::uint64_t candidate_count = 0;
    std::int32_t first_point = 0;
    std::int32_t last_point = 0;
    std::int32_t range_first = 0;
    std::int32_t range_last = 0;
    bool aggregated = false;
    double rg_estimate = 0.0;
    double rg_error = 0.0;
    double rg_spread = 0.0;
    double i0_estimate = 0.0;
    double i0_error = 0.0;
    double quality = 0.0;
};

// Owns the state of one estimation: loaded once, estimated once, read once.
class GuinierEstimator {
public:
    GuinierEstimator() = default;
    GuinierEstimator(const GuinierEstimator&) = delete;
    GuinierEstimator& operator=(const GuinierEstimator&) = delete;

    // Loads the first measured curve of a data file: 0, -1 (unreadable), -5 (a curve document with
    // a broken line) or -2 (no usable curve).
    int load_file(const std::string& path);
    // Loads `count` points whose x, y and e are read as s, I and σ; `number` is ignored. Gives 0.
    int load_points(std::int32_t count, const GuinierPoint* points);
    // Searches the Guinier interval: 0 found, -3 too few points, -4 no interval found (or the chosen
    // one gives an Rg, I(0), error or quality that is not a finite number), -6 instead of -3 or -4
    // when there are more points than the minimum interval but their s values descend.
    int estimate(std::int32_t min_interval, double sminrg_limit, double smaxrg_limit);
    void result(GuinierResult& out) const;

    const GuinierEstimatorState& state() const { return state_; }

private:
    // The search from the maximum intensity on, for a minimum interval below the number of points.
    int search(std::size_t min_interval, double sminrg_limit, double smaxrg_limit);

    GuinierEstimatorState state_;
};

// One-call entry points: load, estimate and, on success only, fill `result`. They give the last
// code obtained (0 on success).
int guinier_estimate_file(const std::string& path, std::int32_t min_interval, double sminrg_limit,
                          double smaxrg_limit, GuinierResult& result);
int guinier_estimate_points(std::int32_t count, const GuinierPoint* points, std::int32_t min_interval,
                            double sminrg_limit, double smaxrg_limit, GuinierResult& result);

}  // namespace tolmar
