#include <array>
#include <cstdint>
#include <string>

#include "data_input.hpp"
#include "engine_console.hpp"
#include "keyword_answers.hpp"
#include "keyword_table.hpp"
#include "numerics/data_preparation.hpp"
#include "numerics/numerical_helpers.hpp"
#include "output_file.hpp"
#include "util/record.hpp"

// The preparation of the curve once its runs are read: the end skip, missing standard
// deviations, joining and the angular scale.

namespace vard {

namespace {

// The solver works on at most this many points, or half of it per run for two runs.
constexpr std::size_t joined_points = 512;

// s factors of ISCALE 1 to 4: 4 pi sin(theta)/lambda in inverse angstrom or nanometre, then
// 2 sin(theta)/lambda in inverse angstrom or nanometre, all brought to the first.
constexpr std::array<double, 4> angular_factors = {1.0, 0.1, 6.2831852, 0.62831852};

std::size_t last_run_points(const JobState& job) {
    return job.runs == 2 ? job.curve.size() - job.curve.n1 : job.curve.n1;
}

// The end skip may empty a second run but must leave the first run a point.
bool end_skip_fits(const JobState& job) {
    const auto skip = static_cast<std::size_t>(job.nskip2);
    return job.runs == 2 ? skip <= last_run_points(job) : skip < last_run_points(job);
}

void drop_end_points(JobState& job) {
    while (job.nskip2 > 0 && !end_skip_fits(job)) job.nskip2 = detail::ask_count("NSKIP2", 1);
    if (job.nskip2 <= 0) return;
    Curve& curve = job.curve;
    const auto skip = static_cast<std::size_t>(job.nskip2);
    if (job.runs == 1) curve.n1 -= skip;
    // The points dropped are the last in their order at this moment: a second run is sorted
    // first only when more than one point goes.
    if (skip >= 2) {
        const CurveRange tail = curve_range(curve, curve.n1, curve.size() - curve.n1);
        numerics::sort3(tail.s, tail.intensity, tail.err);
    }
    write_points_omitted_at_end(job.nskip2);
    curve.truncate(curve.size() - skip);
}

void report_points(const Curve& curve) {
    detail::console_record("(' Total number of input data points read is ', I4)",
                           {static_cast<std::int32_t>(curve.size())});
    detail::console_record("(' Angular range as read: from ', F8.5, '   to ', F8.5)", {curve.s.front(), curve.s.back()});
}

void complete_errors(JobState& job) {
    Curve& curve = job.curve;
    if (numerics::minmax(curve.err).min > 0.0) return;
    detail::console_record("(A)", {" Warning: standard deviations are not fully specified "});
    int flag = 0;
    const double deviat = rtable("DEVIAT", flag);
    if (deviat <= 0.0) {
        detail::console_record("(' Estimating standard deviations. Please wait ...')");
        write_smoothed_error_source();
    } else {
        write_constant_error_source(deviat);
    }
    const CurveRange first = curve_range(curve, 0, curve.n1);
    numerics::esterr(first.s, first.intensity, first.err, deviat);
    if (job.runs == 2) {
        const CurveRange second = curve_range(curve, curve.n1, curve.size() - curve.n1);
        numerics::esterr(second.s, second.intensity, second.err, deviat);
    }
}

void append(Curve& curve, const numerics::JoinedCurve& joined) {
    curve.s.insert(curve.s.end(), joined.s.begin(), joined.s.end());
    curve.intensity.insert(curve.intensity.end(), joined.intensity.begin(), joined.intensity.end());
    curve.err.insert(curve.err.end(), joined.err.begin(), joined.err.end());
}

numerics::JoinedCurve joined_run(Curve& curve, std::size_t first, std::size_t count, std::size_t limit) {
    const CurveRange run = curve_range(curve, first, count);
    return numerics::joipts(run.s, run.intensity, run.err, static_cast<int>(limit));
}

void join_points(JobState& job) {
    Curve& curve = job.curve;
    if (curve.size() <= joined_points) return;
    detail::console_list({" *** Input data points joined to optimize the performance "});
    if (job.runs == 1) {
        const numerics::JoinedCurve joined = joined_run(curve, 0, curve.size(), joined_points);
        curve.clear();
        append(curve, joined);
        curve.n1 = curve.size();
    } else {
        const numerics::JoinedCurve first = joined_run(curve, 0, curve.n1, joined_points / 2);
        const numerics::JoinedCurve second = joined_run(curve, curve.n1, curve.size() - curve.n1, joined_points / 2);
        curve.clear();
        append(curve, first);
        curve.n1 = curve.size();
        append(curve, second);
    }
    write_points_joined(static_cast<int>(curve.size()));
}

// ISCALE's first character, 1 to 4; any other value is asked again without a message.
void apply_angular_scale(Curve& curve) {
    int flag = 0;
    for (;;) {
        const std::string answer = ctable("ISCALE", flag);
        std::int32_t scale = 0;
        const int status = util::read_record(std::string_view(answer).substr(0, 1), "(BN,I1)", {&scale});
        if (status != 0) {
            flag = status;
            continue;
        }
        if (scale == 1) return;
        if (scale >= 2 && scale <= 4) {
            const double factor = angular_factors[static_cast<std::size_t>(scale - 1)];
            for (double& s : curve.s) s *= factor;
            detail::console_record("(' Angular units have been multiplied by', F10.3)", {factor});
            write_angular_factor(factor);
            return;
        }
        // A console that ends at the question again names the value.
        KeywordEntry& entry = table_entry("ISCALE");
        entry.refused = entry.last_given;
        entry.status = EntryStatus::no_value;
    }
}

}  // namespace

void prepare_curve(JobState& job) {
    drop_end_points(job);
    report_points(job.curve);
    complete_errors(job);
    join_points(job);
    apply_angular_scale(job.curve);
}

}  // namespace vard
