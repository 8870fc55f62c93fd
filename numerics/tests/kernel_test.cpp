#include "numerics/kernel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "kernel_test_tables.hpp"

namespace numerics {
namespace {

using test::gaussian;
using test::make_table;

// ---------------------------------------------------------------------------------------
// Closed forms for the Gaussian curve I(q) = exp(-(q / lambda)^2), lambda a relative
// wavelength, smeared by trapezoid slit profiles w(a, l, t).

// Integral of exp(-((t - s) / lambda)^2) over t in [t1, t2].
double gauss_integral(double s, double lambda, double t1, double t2) {
    return lambda * std::sqrt(std::numbers::pi) / 2 *
           (std::erf((t2 - s) / lambda) - std::erf((t1 - s) / lambda));
}

// Integral of t * exp(-((t - s) / lambda)^2) over t in [t1, t2].
double gauss_first_moment(double s, double lambda, double t1, double t2) {
    const auto g = [&](double t) { return std::exp(-std::pow((t - s) / lambda, 2)); };
    return s * gauss_integral(s, lambda, t1, t2) + lambda * lambda / 2 * (g(t1) - g(t2));
}

// Integral of w(a, l, t) * exp(-((s - t) / lambda)^2) over all t: plateau and two ramps.
double trapezoid_smeared(double s, double lambda, double a, double l) {
    const double inner = (a - l) / 2;
    const double outer = (a + l) / 2;
    const double plateau = gauss_integral(s, lambda, -inner, inner) / a;
    const double right = outer * gauss_integral(s, lambda, inner, outer) -
                         gauss_first_moment(s, lambda, inner, outer);
    const double left = outer * gauss_integral(s, lambda, -outer, -inner) +
                        gauss_first_moment(s, lambda, -outer, -inner);
    return plateau + (right + left) / (a * l);
}

struct Smearing {
    bool wavelength;
    bool height;
    bool width;
};

// Parameters of the profiles, chosen so that the trapezoids' corners fall on the points
// of the tabulated profiles: the tables then hold the exact profile shapes.
constexpr double fwhm = 0.2;
constexpr double slit_a = 1.0;
constexpr double slit_l = 0.5;

// The smeared Gaussian: width and height factorise for a Gaussian (exp(-(s-t)^2 - u^2));
// the wavelength triangle is integrated numerically (Simpson, 4000 intervals).
double smeared_gaussian(double s, Smearing smearing) {
    const auto at_wavelength = [&](double lambda) {
        const double along = smearing.width ? trapezoid_smeared(s, lambda, slit_a, slit_l)
                                            : std::exp(-std::pow(s / lambda, 2));
        const double across =
            smearing.height ? trapezoid_smeared(0.0, lambda, slit_a, slit_l) : 1.0;
        return along * across;
    };
    if (!smearing.wavelength) return at_wavelength(1.0);
    constexpr int intervals = 4000;
    const double h = 2 * fwhm / intervals;
    double sum = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double lambda = 1 - fwhm + i * h;
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0);
        sum += weight * g0(fwhm, lambda) * at_wavelength(lambda);
    }
    return sum * h / 3;
}

SmearingProfiles profiles_for(int ismear, Smearing smearing) {
    SmearingProfiles sefun;
    if (smearing.wavelength) test::set_wavelength_profile(sefun, fwhm);
    if (smearing.height) test::set_height_profile(sefun, slit_a, slit_l);
    if (smearing.width) test::set_width_profile(sefun, slit_a, slit_l);
    sefun.ismear = ismear;
    return sefun;
}

// The stride that the slit kernels use for s*r (every 4th, 2nd or every profile point).
int expected_stride(double sr) {
    const int k = static_cast<int>(0.5 * sr);
    return k <= 77 ? 4 : (k <= 146 ? 2 : 1);
}

// ---------------------------------------------------------------------------------------

TEST(SlitKernel, NoSmearingIsTheBasisFunctionAtSR) {
    const BasisFunctionTable form = make_table(gaussian, 10.0);
    for (const int ismear : {1, 0, 9, -3}) {
        SmearingProfiles sefun;
        sefun.ismear = ismear;
        EXPECT_EQ(ak(0.7, 2.0, form, sefun), fp(form, 1.4));
        EXPECT_EQ(ak(-0.7, 2.0, form, sefun), fp(form, 1.4));
    }
}

// With K0 = 1 and a height profile whose only weight sits at point 4 (0-based), which
// every stride samples, akh = 2 * m * hh * weight reveals the stride m.
SmearingProfiles stride_probe() {
    SmearingProfiles sefun;
    sefun.ismear = 3;
    sefun.nh = 31;
    for (int k = 0; k < 257; ++k) sefun.th[k] = k * 0.01;
    sefun.wh[4] = 1.0;
    return sefun;
}

TEST(SlitKernel, StrideFollowsTheSizeOfSR) {
    const BasisFunctionTable form = make_table([](double) { return 1.0; }, 1000.0);
    const SmearingProfiles sefun = stride_probe();
    const double hh = sefun.th[1] - sefun.th[0];
    struct Case {
        double sr;
        int stride;
    };
    for (const Case c : {Case{31.9, 4}, Case{155.0, 4}, Case{156.0, 2}, Case{293.0, 2},
                         Case{294.0, 1}, Case{600.0, 1}, Case{0.0, 4}}) {
        SCOPED_TRACE(c.sr);
        EXPECT_NEAR(ak(c.sr / 2, 2.0, form, sefun), 2 * c.stride * hh, 1e-15);
    }
}

TEST(SlitKernel, StrideChangesExactlyAtTheLimitsForEveryIntegerPart) {
    const BasisFunctionTable form = make_table([](double) { return 1.0; }, 1000.0);
    const SmearingProfiles sefun = stride_probe();
    const double hh = sefun.th[1] - sefun.th[0];
    for (int k = 0; k <= 300; ++k) {
        SCOPED_TRACE(k);
        const double sr = 2.0 * k + 0.5;
        EXPECT_NEAR(ak(sr, 1.0, form, sefun), 2 * expected_stride(sr) * hh, 1e-15);
    }
}

TEST(SlitKernel, StrideSamplesOnlyEveryMthPoint) {
    const BasisFunctionTable form = make_table([](double) { return 1.0; }, 1000.0);
    SmearingProfiles sefun = stride_probe();
    sefun.wh[4] = 0.0;
    sefun.wh[2] = 1.0;  // seen by strides 1 and 2 only
    EXPECT_EQ(ak(10.0, 1.0, form, sefun), 0.0);
    EXPECT_GT(ak(200.0, 1.0, form, sefun), 0.0);
    sefun.wh[2] = 0.0;
    sefun.wh[1] = 1.0;  // seen by stride 1 only
    EXPECT_EQ(ak(200.0, 1.0, form, sefun), 0.0);
    EXPECT_GT(ak(300.0, 1.0, form, sefun), 0.0);
}

struct SmearingCase {
    int ismear;
    Smearing smearing;
    // Largest difference from the closed form relative to the unsmeared I(0) that the
    // profiles' sampling allows: the 31-point width profile (step 0.05) and the thinned
    // 257-point height profile (step 4 * 0.75/256) give trapezoid-rule errors of order
    // h^2/12 times the curvature of the integrand.
    double tolerance;
};

void PrintTo(const SmearingCase& c, std::ostream* out) {
    *out << "type " << c.ismear << ":" << (c.smearing.wavelength ? " wavelength" : "")
         << (c.smearing.height ? " height" : "") << (c.smearing.width ? " width" : "");
}

class SmearedGaussian : public testing::TestWithParam<SmearingCase> {};

// K0 = exp(-(x/scale)^2) and r = scale give exp(-s^2) for every scale; scale 100 drives
// s*r through all three strides.
TEST_P(SmearedGaussian, AgreesWithTheClosedForm) {
    const SmearingCase c = GetParam();
    const SmearingProfiles sefun = profiles_for(c.ismear, c.smearing);
    for (const double scale : {1.0, 100.0}) {
        const BasisFunctionTable form =
            make_table([&](double x) { return gaussian(x / scale); }, 12 * scale);
        for (int i = 0; i <= 60; ++i) {
            const double s = i * 0.05;
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", s " << s);
            EXPECT_NEAR(ak(s, scale, form, sefun), smeared_gaussian(s, c.smearing), c.tolerance);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySlitType, SmearedGaussian,
                         testing::Values(SmearingCase{2, {true, false, false}, 1e-5},
                                         SmearingCase{3, {false, true, false}, 1e-4},
                                         SmearingCase{4, {false, false, true}, 6e-4},
                                         SmearingCase{5, {true, true, false}, 1e-4},
                                         SmearingCase{6, {true, false, true}, 6e-4},
                                         SmearingCase{7, {false, true, true}, 6e-4}),
                         [](const testing::TestParamInfo<SmearingCase>& info) {
                             return "Type" + std::to_string(info.param.ismear);
                         });

// The two-stage element of all three profiles gives the first point of its height sum
// half of the already halved weight at t = 0, so that point counts a quarter of its
// tabulated weight instead of a half. The closed form less that missing quarter (the
// width- and wavelength-smeared curve times 2 * M * hh * wh(0) / 2, wh(0) tabulated)
// agrees to the sampling accuracy; without the correction the difference is about 1.3%.
TEST(SmearedGaussianAllThree, AgreesWithTheClosedFormLessTheQuarterWeightOfTheFirstHeightPoint) {
    const SmearingProfiles sefun = profiles_for(8, {true, true, true});
    const double hh = sefun.th[1] - sefun.th[0];
    const double tabulated_first_weight = 2 * sefun.wh[0];
    double largest_uncorrected = 0.0;
    for (const double scale : {1.0, 100.0}) {
        const BasisFunctionTable form =
            make_table([&](double x) { return gaussian(x / scale); }, 12 * scale);
        for (int i = 0; i <= 60; ++i) {
            const double s = i * 0.05;
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", s " << s);
            const int outer_stride = 2 * expected_stride(s * scale);
            const double missing = 0.5 * outer_stride * hh * tabulated_first_weight *
                                   smeared_gaussian(s, {true, false, true});
            const double closed_form = smeared_gaussian(s, {true, true, true});
            const double element = ak(s, scale, form, sefun);
            EXPECT_NEAR(element, closed_form - missing, 3e-4);
            largest_uncorrected = std::max(largest_uncorrected, std::abs(element - closed_form));
        }
    }
    EXPECT_GT(largest_uncorrected, 0.01);
    EXPECT_LT(largest_uncorrected, 0.015);
}

TEST(SlitKernel, WidthWithEqualWeightsIsThePlainAverageTimes31Over30) {
    const BasisFunctionTable form = make_table(gaussian, 10.0);
    SmearingProfiles sefun;
    sefun.nx = 31;
    const double hx = 0.02;
    double average = 0.0;
    for (int i = 0; i < 31; ++i) {
        sefun.tx[i] = (i - 15) * hx;
        sefun.wx[i] = 1.0 / (30 * hx);
        average += fp(form, (0.4 - sefun.tx[i]) * 1.5) / 31;
    }
    EXPECT_NEAR(akx(0.4, 1.5, form, sefun), average * 31 / 30, 1e-14);
}

TEST(SlitKernel, HeightAtZeroAngleEvaluatesTheOffsetsAlone) {
    // K0(x) = x is interpolated exactly, so akh(0, r) = 2 m hh sum of wh(j) r th(j).
    const BasisFunctionTable form = make_table([](double x) { return x; }, 10.0);
    SmearingProfiles sefun;
    test::set_height_profile(sefun, slit_a, slit_l);
    const double hh = sefun.th[1] - sefun.th[0];
    double sum = 0.0;
    for (int j = 0; j < 257; j += 4) sum += sefun.wh[j] * 2.0 * sefun.th[j];
    EXPECT_NEAR(akh(0.0, 2.0, 4, form, sefun), 2 * 4 * hh * sum, 1e-14);
}

// ---------------------------------------------------------------------------------------
// Beam kernel.

SmearingProfiles single_wavelength() {
    SmearingProfiles sefun;
    sefun.nl = 1;
    sefun.tl[0] = 1.0;
    sefun.wl[0] = 1.0;
    return sefun;
}

TEST(BeamKernel, PointBeamWithOneWavelengthIsTheBasisFunction) {
    const BasisFunctionTable form = make_table(gaussian, 10.0);
    const SmearingProfiles sefun = single_wavelength();
    const std::vector<double> prof(21, 0.0);
    for (const int nbeam : {1, 0}) {
        for (const double s : {0.0, 0.3, 1.7}) {
            EXPECT_NEAR(ak2(s, 1.2, 0.1, nbeam, prof, form, sefun), fp(form, s * 1.2), 1e-16);
        }
    }
}

TEST(BeamKernel, NoWavelengthPointsGiveZero) {
    const BasisFunctionTable form = make_table(gaussian, 10.0);
    SmearingProfiles sefun = single_wavelength();
    sefun.nl = 0;
    const std::vector<double> prof(21, 0.0);
    EXPECT_EQ(ak2(0.3, 1.0, 0.1, 1, prof, form, sefun), 0.0);
}

TEST(BeamKernel, WavelengthPointsAreSummedAsReadTimesTheirSpacing) {
    const BasisFunctionTable form = make_table(gaussian, 10.0);
    SmearingProfiles sefun;
    sefun.nl = 3;
    sefun.tl = {0.9, 1.0, 1.1};
    sefun.wl = {2.0, 5.0, 3.0};
    const std::vector<double> prof(21, 0.0);
    const double s = 0.6;
    double expected = 0.0;
    for (int j = 0; j < 3; ++j) expected += sefun.wl[j] * fp(form, s / sefun.tl[j]);
    EXPECT_NEAR(ak2(s, 1.0, 0.1, 1, prof, form, sefun), expected * 0.1, 1e-14);
}

// A beam of one ring (nbeam 2, profile (0, 2) as the radial averaging gives it) averages
// K0 over the circle of radius rho = 0.75 bs about s. For K0 = exp(-x^2) that average is
// exp(-(s^2 + rho^2)) I0(2 s rho). The pixel sizes select the three angular samplings:
// 5, 11 and 42 points on the half circle.
TEST(BeamKernel, OneRingIsTheCircularAverage) {
    const double scale = 100.0;
    const BasisFunctionTable form =
        make_table([&](double x) { return gaussian(x / scale); }, 12 * scale);
    const SmearingProfiles sefun = single_wavelength();
    std::vector<double> prof(21, 0.0);
    prof[1] = 2.0;
    for (const double bs : {0.01, 0.05, 0.2}) {
        const double rho = 0.75 * bs;
        for (const double s : {0.0, 0.1, 0.5, 1.2}) {
            SCOPED_TRACE(testing::Message() << "bs " << bs << ", s " << s);
            const double average =
                std::exp(-(s * s + rho * rho)) * std::cyl_bessel_i(0.0, 2 * s * rho);
            EXPECT_NEAR(ak2(s, scale, bs, 2, prof, form, sefun), average, 2e-5);
        }
    }
}

TEST(BeamKernel, LastRingHasHalfWeight) {
    const BasisFunctionTable form = make_table([](double) { return 1.0; }, 10.0);
    const SmearingProfiles sefun = single_wavelength();
    std::vector<double> prof(21, 0.0);
    prof[1] = 1.0;
    prof[2] = 1.0;
    prof[3] = 1.0;
    // K0 = 1: every ring integrates to pi, so the result is the profile sum with the
    // last ring (k = nbeam - 1 = 3) halved.
    EXPECT_NEAR(ak2(0.5, 1.0, 0.1, 4, prof, form, sefun), 2.5, 1e-6);
}

TEST(BeamKernel, RejectsAProfileShorterThanTheBeam) {
    const BasisFunctionTable form = make_table(gaussian, 10.0);
    const SmearingProfiles sefun = single_wavelength();
    const std::vector<double> prof(3, 0.0);
    EXPECT_THROW(ak2(0.5, 1.0, 0.1, 5, prof, form, sefun), std::invalid_argument);
}

}  // namespace
}  // namespace numerics
