// The criteria table: a small case worked by hand, the exact sphere p(r) against the limits
// of its sums on a fine grid, the estimates and the veto of the total, and the weights
// dialogue on answers read from a file.

#include "vard5/criteria_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "console_answers.hpp"
#include "numerics/numerical_helpers.hpp"
#include "vard5/constants.hpp"

namespace vard5 {
namespace {

using vector = std::vector<double>;

// dp(k) = (p(k) - p(k+1)) / dr on the grid r.
vector scaled_differences(const vector& r, const vector& p) {
    vector dp;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) dp.push_back((p[k] - p[k + 1]) / (r[1] - r[0]));
    return dp;
}

criteria_table fresh_table() {
    criteria_table table;
    table.init();
    return table;
}

double bell(const criterion& c) { return std::exp(-std::pow((c.ideal - c.value) / c.sigma, 2)); }

// ---------------------------------------------------------------------------------------
// init

TEST(CriteriaTable, InitSetsTheStartValues) {
    criteria_table table;
    table.records[criteria_table::oscill].value = 5.0;
    table.records[criteria_table::total].estimate = 2.0;
    table.init();
    const struct {
        const char* name;
        double ideal, sigma, weight;
    } expected[] = {
        {"DISCRP", 0.7, 0.3, 1.0},  {"OSCILL", 1.1, 0.6, 3.0},   {"STABIL", 0.0, 0.12, 3.0},
        {"SYSDEV", 1.0, 0.12, 3.0}, {"POSITV", 1.0, 0.12, 1.0},  {"VALCEN", 0.95, 0.12, 1.0},
        {"SMOOTH", 0.0, 0.12, 3.0}, {"TOTAL ", 0.0, 1.0, 0.0},
    };
    for (std::size_t k = 0; k < table.records.size(); ++k) {
        const criterion& c = table.records[k];
        EXPECT_EQ(c.name, expected[k].name);
        EXPECT_EQ(c.ideal, expected[k].ideal);
        EXPECT_EQ(c.sigma, expected[k].sigma);
        EXPECT_EQ(c.weight, expected[k].weight);
        EXPECT_EQ(c.value, 0.0);
        EXPECT_EQ(c.estimate, 0.0);
    }
}

// ---------------------------------------------------------------------------------------
// A case small enough to work by hand: nr = 8 on r = 0 .. 7, five data points.

struct small_case {
    vector s{0.1, 0.2, 0.3, 0.4, 0.5};
    vector j_reg{1.0, 1.0, 1.0, 1.0, 1.0};
    // Residuals 0, -1, 2, 3, -0.5: classes +, -, +, +, -: three changes of sign.
    vector j_exp{1.0, 0.0, 3.0, 4.0, 0.5};
    vector r{0, 1, 2, 3, 4, 5, 6, 7};
    vector p{1, 2, -1, 0, 3, 4, 2, 1};
    vector p_shifted{1, 2, -1, 0, 3.6, 4, 2, 1};
};

TEST(CriteriaTable, SmallCaseWorkedByHand) {
    const small_case c;
    criteria_table table = fresh_table();
    table.evaluate(c.s, c.j_exp, c.j_reg, -0.016, c.r, c.p, c.p_shifted, scaled_differences(c.r, c.p));
    const auto value = [&](int k) { return table.records[static_cast<std::size_t>(k)].value; };

    // P = 1 + 4 + 1 + 0 + 9 + 16 + 4 + 1 = 36.
    // DISCRP: sqrt(|-0.016 / (0.5 - 0.1)|) = sqrt(0.04).
    EXPECT_NEAR(value(criteria_table::discrp), 0.2, 1e-15);
    // dp = -1, 3, -1, -3, -1, 2, 1: sum of squares 26; OSCILL = sqrt(26/36) / (pi / 7).
    EXPECT_NEAR(value(criteria_table::oscill), 7 * std::sqrt(26.0 / 36) / 3.141592654, 1e-14);
    // One change of 0.6: STABIL = 100 sqrt(0.36 / 36) = 10.
    EXPECT_NEAR(value(criteria_table::stabil), 10.0, 1e-12);
    // Three changes in four pairs: 2 * 3 / 4.
    EXPECT_EQ(value(criteria_table::sysdev), 1.5);
    // All but -1 and 0 are positive: 35 of 36.
    EXPECT_NEAR(value(criteria_table::positv), std::sqrt(35.0 / 36), 1e-15);
    // a = 2, b = 6: runs {2} (4), {3, 4} (1, the zero joins the negative), {5, 6} (25).
    EXPECT_NEAR(value(criteria_table::valcen), 5.0 / 6, 1e-15);
    // x = r / 7, y = p / 4; on points 6 and 7 (1-based) y falls from 1 to 0.5 over 1/7:
    // slope -3.5. The lines through 3, 4 and 5 points have slopes 0.875, 1.225 and 1.75 in
    // magnitude; the last point never enters.
    EXPECT_NEAR(value(criteria_table::smooth), 3.5, 1e-12);

    // SYSDEV 1.5 lies above its ideal: forgiven, as is everything less than 1/sqrt(4) below.
    EXPECT_EQ(table.records[criteria_table::sysdev].estimate, 1.0);
    double weighted = 0.0;
    for (int k : {criteria_table::discrp, criteria_table::oscill, criteria_table::stabil,
                  criteria_table::positv, criteria_table::valcen, criteria_table::smooth}) {
        const criterion& record = table.records[static_cast<std::size_t>(k)];
        EXPECT_DOUBLE_EQ(record.estimate, bell(record));
        weighted += record.weight * record.estimate;
    }
    weighted += 3.0 * 1.0;  // SYSDEV
    // Weights 1, 3, 3, 3, 1, 1, 3.
    EXPECT_NEAR(table.total_estimate(), weighted / 15, 1e-15);
    EXPECT_EQ(table.records[criteria_table::total].estimate, 0.0);
}

TEST(CriteriaTable, CentralRunsFollowTheSignClasses) {
    const struct {
        const char* name;
        vector p;
        double valcen;
    } cases[] = {
        // nr = 10: a = 2, b = 6; a run that starts at b is not taken, however heavy.
        {"run starting at b left out", {9, 1, 2, -1, -1, 10, 3, 3, 3, 3}, std::sqrt(5.0 / 224)},
        // p > 0 everywhere: the points a .. b, here 2 .. 6.
        {"positive everywhere", {9, 1, 2, 1, 1, 2, 3, 3, 3, 3}, std::sqrt(11.0 / 128)},
        // Zeros are of the negative class: 0, -2, 0 is one run.
        {"zeros join the negative run", {5, 1, 0, -2, 0, 1, 1, 1, 1, 1}, std::sqrt(4.0 / 35)},
        // nr = 13: a = 3, b = 9; the run 7 .. 9 ends after b.
        {"run cut after b", {0, 0, 1, -1, -1, -1, 2, 2, 2, 5, 0, 0, 0}, std::sqrt(12.0 / 41)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vector r(c.p.size());
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<double>(k);
        const vector s{0.1, 0.2};
        criteria_table table = fresh_table();
        table.evaluate(s, s, s, 0.0, r, c.p, c.p, scaled_differences(r, c.p));
        EXPECT_NEAR(table.records[criteria_table::valcen].value, c.valcen, 1e-15);
    }
}

TEST(CriteriaTable, SmoothPassesOverSlopesThatAreNotNumbers) {
    // The last six points on one r: every line through them has no slope.
    const vector r{0, 1, 2, 2, 2, 2, 2, 2};
    const vector p{0, 1, 2, 3, 2, 1, 1, 1};
    const vector s{0.1, 0.2};
    criteria_table table = fresh_table();
    table.evaluate(s, s, s, 0.0, r, p, p, vector(7, 0.0));
    EXPECT_TRUE(std::isnan(table.records[criteria_table::smooth].value));

    // Points 6 and 7 (1-based) on one r: only the two-point line has no slope. With
    // x = r / 6 and y = p / 3, the lines through points 5 .. 7 (r 4, 5, 5; p 2, 1, 1) and
    // 4 .. 7 (r 3, 4, 5, 5; p 3, 2, 1, 1) fall by 1 in p per unit of r, a slope of 2 in
    // x and y; the one through 3 .. 7 only by 16/34.
    const vector r2{0, 1, 2, 3, 4, 5, 5, 6};
    criteria_table second = fresh_table();
    second.evaluate(s, s, s, 0.0, r2, p, p, vector(7, 0.0));
    EXPECT_NEAR(second.records[criteria_table::smooth].value, 2.0, 1e-12);
}

// ---------------------------------------------------------------------------------------
// The exact sphere: p(x) = x^2 (1 - 3x/2 + x^3/2) for x = r / Dmax, on a grid fine enough
// for the sums to approach their integrals over x (every criterion but SMOOTH is free of
// the scale of r and of p).

// A polynomial in x, coefficients from the constant up.
struct polynomial {
    vector c;

    double operator()(double x) const {
        double value = 0.0;
        for (std::size_t k = c.size(); k-- > 0;) value = value * x + c[k];
        return value;
    }
    polynomial times(const polynomial& other) const {
        polynomial product{vector(c.size() + other.c.size() - 1, 0.0)};
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < other.c.size(); ++j) product.c[i + j] += c[i] * other.c[j];
        return product;
    }
    polynomial derivative() const {
        polynomial d{vector(c.size() - 1, 0.0)};
        for (std::size_t k = 1; k < c.size(); ++k) d.c[k - 1] = static_cast<double>(k) * c[k];
        return d;
    }
    double integral(double from, double to) const {
        double sum = 0.0;
        for (std::size_t k = 0; k < c.size(); ++k) {
            const double power = static_cast<double>(k + 1);
            sum += c[k] * (std::pow(to, power) - std::pow(from, power)) / power;
        }
        return sum;
    }
};

const polynomial sphere{{0.0, 0.0, 1.0, -1.5, 0.0, 0.5}};

struct sphere_grid {
    static constexpr double dmax = 60.0;
    static constexpr double amplitude = 2.5e-3;
    int nr;
    double h;  // step in x
    vector r, p;

    explicit sphere_grid(int points) : nr(points), h(1.0 / (points - 1)) {
        for (int k = 0; k < nr; ++k) {
            const double x = k * h;
            r.push_back(dmax * x);
            p.push_back(amplitude * sphere(x));
        }
    }
};

// The sphere's intensity at n points s up to s R = 15, times 1 + 0.01 sign(k) for a pattern
// of signs, fitted by the exact intensity.
struct sphere_curve {
    vector s, j_exp, j_reg;
    sphere_curve(int n, const std::vector<int>& signs) {
        const double radius = sphere_grid::dmax / 2;
        for (int i = 0; i < n; ++i) {
            const double si = 0.001 + (15.0 / radius) * i / (n - 1);
            const double amplitude = numerics::sphamp(si * radius);
            const double intensity = amplitude * amplitude;
            s.push_back(si);
            j_reg.push_back(intensity);
            j_exp.push_back(intensity * (1 + 0.01 * signs[static_cast<std::size_t>(i) % signs.size()]));
        }
    }
};

TEST(CriteriaTable, ExactSphereMatchesTheLimitsOfItsSums) {
    const sphere_grid grid(201);
    const sphere_curve curve(101, {1, -1});
    criteria_table table = fresh_table();
    table.evaluate(curve.s, curve.j_exp, curve.j_reg, 1e-3, grid.r, grid.p, grid.p,
                   scaled_differences(grid.r, grid.p));
    const auto value = [&](int k) { return table.records[static_cast<std::size_t>(k)].value; };

    // Error terms of the sums by Euler-Maclaurin, f = p^2, g = p'^2: h sum p(k)^2 is the
    // trapezoid rule of f, exact to O(h^4) since f' vanishes at both ends. h sum dp(k)^2 is the
    // midpoint rule of the squared difference quotients p' + h^2/24 p''' at the midpoints:
    // the integral of g + h^2/12 p' p''' less h^2/24 (g'(1) - g'(0)) = 0, and the integral of
    // p' p''' is minus that of p''^2 as p' vanishes at both ends. So OSCILL is
    // sqrt((I' - h^2/12 I'') / I) / pi to O(h^4), with I = 23/9240 and I' = 19/630 (about
    // 1.10797 in the limit h = 0).
    const polynomial square = sphere.times(sphere);
    const polynomial slope = sphere.derivative();
    const polynomial curvature = slope.derivative();
    const double p2 = square.integral(0, 1);
    const double dp2 = slope.times(slope).integral(0, 1) -
                       grid.h * grid.h / 12 * curvature.times(curvature).integral(0, 1);
    // h^4 = 6.25e-10: a remainder of a few times that.
    EXPECT_NEAR(value(criteria_table::oscill), std::sqrt(dp2 / p2) / pi, 2e-8);

    // p >= 0 on the whole grid.
    EXPECT_DOUBLE_EQ(value(criteria_table::positv), 1.0);

    // One positive run over the points a = 50 .. b = 150 (1-based), x = 0.245 .. 0.745: the
    // trapezoid rule of f there, with the half end values it leaves out and its h^2 term.
    const double xa = 49 * grid.h;
    const double xb = 149 * grid.h;
    const polynomial square_slope = square.derivative();
    const double central = square.integral(xa, xb) + grid.h * (square(xa) + square(xb)) / 2 +
                           grid.h * grid.h / 12 * (square_slope(xb) - square_slope(xa));
    EXPECT_NEAR(value(criteria_table::valcen), std::sqrt(central / p2), 1e-9);

    // Near x = 1, p = 3/2 (1 - x)^2 (1 - 7/3 (1 - x) + ...): the further a line reaches back
    // from rmax, the steeper it is, so SMOOTH is the slope of the five points before the
    // last, u = 1 - x = h .. 5h. For equally spaced points that slope is sum (u - 3h) y /
    // sum (u - 3h)^2 with sum (u - 3h)^2 = 10 h^2; y = p / max p, max p on the grid.
    const double p_max = *std::max_element(grid.p.begin(), grid.p.end()) / sphere_grid::amplitude;
    double moment = 0.0;
    for (int j = 1; j <= 5; ++j) moment += (j - 3) * grid.h * sphere(1 - j * grid.h) / p_max;
    const double five_point_slope = moment / (10 * grid.h * grid.h);
    EXPECT_NEAR(value(criteria_table::smooth), five_point_slope, 1e-10 * five_point_slope);
    // To leading order 3/2 * 2 * 3h / max p, max p = 0.078512 near x = 0.5247; the cubic
    // term lowers it by about 13 h.
    EXPECT_NEAR(value(criteria_table::smooth), 9 * grid.h / 0.078512, 0.1 * 9 * grid.h / 0.078512);

    // Residuals alternating in sign at every point.
    EXPECT_EQ(value(criteria_table::sysdev), 2.0);
    // The same p at 1.01 alpha.
    EXPECT_EQ(value(criteria_table::stabil), 0.0);
    EXPECT_EQ(table.records[criteria_table::stabil].estimate, 1.0);
}

TEST(CriteriaTable, SysdevCountsTheSignChangesOfTheSphereResiduals) {
    const sphere_grid grid(41);
    const struct {
        const char* name;
        std::vector<int> signs;
        double sysdev;
        double estimate;
    } cases[] = {
        {"one sign", {1}, 0.0, std::exp(-std::pow(1.0 / 0.12, 2))},
        {"alternating", {1, -1}, 2.0, 1.0},
        {"pairs", {1, 1, -1, -1}, 1.0, 1.0},
        // 47 changes of 100: 0.94, within the band 1/sqrt(100) below the ideal.
        {"just below the ideal", {}, 0.94, 1.0},
        // 43 changes: 0.86, outside the band.
        {"below the band", {}, 0.86, std::exp(-std::pow(0.14 / 0.12, 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> signs = c.signs;
        if (signs.empty()) {
            // Changes at the first k pairs, then the sign of point k.
            const int changes = static_cast<int>(std::lround(c.sysdev * 50));
            for (int i = 0; i < 101; ++i) signs.push_back(std::min(i, changes) % 2 == 1 ? -1 : 1);
        }
        const sphere_curve curve(101, signs);
        criteria_table table = fresh_table();
        table.evaluate(curve.s, curve.j_exp, curve.j_reg, 1e-3, grid.r, grid.p, grid.p,
                       scaled_differences(grid.r, grid.p));
        EXPECT_NEAR(table.records[criteria_table::sysdev].value, c.sysdev, 1e-15);
        EXPECT_NEAR(table.records[criteria_table::sysdev].estimate, c.estimate, 1e-15);
    }
}

// ---------------------------------------------------------------------------------------
// The total and its veto

// A p that changes sign at every point on nr points (OSCILL far above 13) and residuals
// with the given sign pattern over 11 or 5 points.
struct veto_case {
    const char* name;
    bool oscillating;
    std::vector<int> residual_signs;
    bool vetoed;
};

TEST(CriteriaTable, TotalIsVetoedOnlyWhenBothOscillationAndDeviationAreHigh) {
    const veto_case cases[] = {
        // 3 changes of 10: SYSDEV 0.6.
        {"oscillating and deviating", true, {1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1}, true},
        // 2 changes of 10: SYSDEV 0.4.
        {"oscillating, not deviating", true, {1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        // 1 change of 4: SYSDEV exactly 0.5 is not below it.
        {"oscillating, deviation at the limit", true, {1, -1, -1, -1, -1}, true},
        {"deviating, smooth", false, {1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1}, false},
    };
    for (const veto_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nr = 40;
        vector r(nr), p(nr);
        for (int k = 0; k < nr; ++k) {
            r[static_cast<std::size_t>(k)] = k;
            p[static_cast<std::size_t>(k)] = c.oscillating ? (k % 2 == 0 ? 1.0 : -1.0) : std::sin(pi * k / (nr - 1));
        }
        vector s, j_exp, j_reg;
        for (std::size_t i = 0; i < c.residual_signs.size(); ++i) {
            s.push_back(0.01 * static_cast<double>(i + 1));
            j_reg.push_back(1.0);
            j_exp.push_back(1.0 + 0.1 * c.residual_signs[i]);
        }
        criteria_table table = fresh_table();
        table.evaluate(s, j_exp, j_reg, 1e-4, r, p, p, scaled_differences(r, p));
        ASSERT_EQ(table.records[criteria_table::oscill].value > 13, c.oscillating);
        double weighted = 0.0;
        for (int k = 0; k < criteria_table::criteria_count; ++k) {
            weighted += table.records[static_cast<std::size_t>(k)].weight * table.records[static_cast<std::size_t>(k)].estimate;
        }
        EXPECT_DOUBLE_EQ(table.total_estimate(), c.vetoed ? 0.0 : weighted / 15);
    }
}

TEST(CriteriaTable, ValuesThatAreNotNumbersFailTheVetoTests) {
    // p = 0 everywhere: every value divided by the norm of p is not a number.
    const vector r{0, 1, 2, 3, 4, 5, 6, 7};
    const vector p(8, 0.0);
    const vector s{0.1, 0.2, 0.3};
    const vector j_reg{1.0, 1.0, 1.0};
    criteria_table deviating = fresh_table();
    // Residuals +, -, +: SYSDEV 2, so neither test holds: 0.
    deviating.evaluate(s, vector{1.5, 0.5, 1.5}, j_reg, 1e-4, r, p, p, vector(7, 0.0));
    EXPECT_TRUE(std::isnan(deviating.records[criteria_table::oscill].value));
    EXPECT_EQ(deviating.total_estimate(), 0.0);
    // Residuals of one sign: SYSDEV 0 passes, and the mean takes the estimates that are not
    // numbers.
    criteria_table smooth_fit = fresh_table();
    smooth_fit.evaluate(s, vector{1.5, 1.5, 1.5}, j_reg, 1e-4, r, p, p, vector(7, 0.0));
    EXPECT_TRUE(std::isnan(smooth_fit.total_estimate()));
}

// ---------------------------------------------------------------------------------------
// The weights dialogue

TEST(CriteriaTableDeathTest, WeightsAreAskedUntilUsable) {
    using testing_support::answers_file;
    using testing_support::dots;
    using testing_support::use_console;
    const std::string answers = answers_file(
        "2 0.5\n"       // DISCRP
        "-1 0.5\n\n"    // OSCILL: a negative weight, asked again; kept
        "1 0\n4\n"      // STABIL: no width, asked again; only the weight
        ", 0.2\n"       // SYSDEV: only the sigma
        "abc\n0 1\n"    // POSITV: not a number; then weight 0
        "\n"            // VALCEN kept
        "5 0.25\n");    // SMOOTH
    // askans's prompt line of 57 characters: the question, a blank, dots, a blank and the
    // 25 characters of the two defaults between "< " and " >".
    const auto prompt = [](const std::string& name, const std::string& defaults) {
        const std::string question = "Weight/sigma of " + name;
        return " " + question + " " + dots(57 - question.size() - 2 - 29) + " < " + defaults + " >: ";
    };
    const std::string invalid = " ASKDNUM2 -E- Invalud input, please enter again\n";
    const std::string printed = prompt("DISCRP", "       1.000,      0.3000") +
                                prompt("OSCILL", "       3.000,      0.6000") +
                                prompt("OSCILL", "       3.000,      0.6000") +
                                prompt("STABIL", "       3.000,      0.1200") +
                                prompt("STABIL", "       3.000,      0.1200") +
                                prompt("SYSDEV", "       3.000,      0.1200") +
                                prompt("POSITV", "       1.000,      0.1200") + invalid +
                                prompt("POSITV", "       1.000,      0.1200") +
                                prompt("VALCEN", "       1.000,      0.1200") +
                                prompt("SMOOTH", "       3.000,      0.1200");
    EXPECT_EXIT(
        {
            use_console(answers);
            criteria_table table = fresh_table();
            table.query_weights();
            for (int k = 0; k <= criteria_table::criteria_count; ++k) {
                const criterion& c = table.records[static_cast<std::size_t>(k)];
                std::printf("[%g %g]", c.weight, c.sigma);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        testing::Eq(printed + "[2 0.5][3 0.6][4 0.12][3 0.2][0 1][1 0.12][5 0.25][0 1]"));
}

TEST(CriteriaTableDeathTest, EndOfInputEndsTheDialogue) {
    const std::string answers = testing_support::answers_file("2 0.5\n");
    EXPECT_EXIT(
        {
            testing_support::use_console(answers);
            criteria_table table = fresh_table();
            table.query_weights();
            std::exit(0);
        },
        testing::ExitedWithCode(1), testing::ContainsRegex("Weight/sigma of OSCILL"));
}

}  // namespace
}  // namespace vard5
