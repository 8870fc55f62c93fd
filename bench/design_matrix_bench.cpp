// Design-matrix build for 512 measured points by 256 knots: without smearing, with each
// slit smearing type and with a two-dimensional beam. The smeared elements dominate the
// cost of a job, so these figures say how long the "Please wait..." lasts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "numerics/beam_profile.hpp"
#include "numerics/design_matrix.hpp"
#include "numerics/numerical_helpers.hpp"
#include "numerics/smearing.hpp"

namespace {

using namespace numerics;

constexpr int points = 512;
constexpr int knots = 256;
// s from 0.005 to 0.5 and r from 0 to 600: s*r reaches 300, so the slit kernels use all
// three profile strides.
constexpr double smin = 0.005;
constexpr double smax = 0.5;
constexpr double rmax = 600.0;
// Smearing set-up in s units: wavelength FWHM 10%, slit height and width trapezoids.
constexpr double fwhm = 0.1;
constexpr double height_a = 0.05;
constexpr double height_l = 0.02;
constexpr double width_a = 0.01;
constexpr double width_l = 0.004;

struct Problem {
    std::vector<double> s = std::vector<double>(points);
    std::vector<double> r = std::vector<double>(knots);
    std::vector<double> a = std::vector<double>(static_cast<std::size_t>(points) * knots);
    BasisFunctionTable form;
    EndConditions zero;

    Problem() {
        for (int i = 0; i < points; ++i) s[i] = smin + i * (smax - smin) / (points - 1);
        for (int k = 0; k < knots; ++k) r[k] = k * rmax / (knots - 1);
        // Room for the smearing offsets and the shortest relative wavelength.
        const double xmax = (smax + height_a + width_a) / (1 - fwhm) * rmax;
        form.step = xmax / (form.ntab - 1);
        form.rstep = 1 / form.step;
        for (int i = 0; i < form.ntab; ++i)
            form.tab[i] = static_cast<double>(12.5664f) * sinxx(i * form.step);
    }
};

// Wavelength triangle of 11 points, normalised, as tabulated from a FWHM value.
void tabulate_wavelengths(SmearingProfiles& sefun) {
    sefun.nl = 11;
    for (int k = 0; k < 11; ++k) {
        sefun.tl[k] = (1 - fwhm) + k * fwhm / 5;
        sefun.wl[k] = g0(fwhm, sefun.tl[k]);
    }
    const auto tl = std::span(sefun.tl).first(11);
    const auto wl = std::span(sefun.wl).first(11);
    wavnor(tl, wl, tl, wl);
}

// Slit trapezoid of 31 points over [first, first + 30 step], scaled to `area`.
void tabulate_slit(std::span<double> t, std::span<double> weights, double a, double l, double first,
                   double step, double area) {
    double tabulated = 0.0;
    for (int k = 0; k < 31; ++k) {
        t[k] = first + k * step;
        weights[k] = w(a, l, t[k]);
        if (k > 0) tabulated += (t[k] - t[k - 1]) * (weights[k] + weights[k - 1]) / 2;
    }
    for (int k = 0; k < 31; ++k) weights[k] *= area / tabulated;
}

struct Smearing {
    bool wavelength;
    bool height;
    bool width;
};

Smearing smearing_of_type(int ismear) {
    switch (ismear) {
        case 2: return {true, false, false};
        case 3: return {false, true, false};
        case 4: return {false, false, true};
        case 5: return {true, true, false};
        case 6: return {true, false, true};
        case 7: return {false, true, true};
        case 8: return {true, true, true};
        default: return {false, false, false};
    }
}

// Slit profiles tabulated and resampled as the kernel set-up does it.
SmearingProfiles slit_profiles(int ismear) {
    const Smearing smearing = smearing_of_type(ismear);
    SmearingProfiles sefun;
    if (smearing.wavelength) tabulate_wavelengths(sefun);
    if (smearing.height) {
        sefun.nh = 31;
        tabulate_slit(sefun.th, sefun.wh, height_a, height_l, 0.0, (height_a + height_l) / 60, 0.5);
    }
    if (smearing.width) {
        sefun.nx = 31;
        tabulate_slit(sefun.tx, sefun.wx, width_a, width_l, -(width_a + width_l) / 2,
                      (width_a + width_l) / 30, 1.0);
    }
    grid(sefun, smearing.height, smearing.wavelength);
    sefun.ismear = ismear;
    return sefun;
}

void BM_NoSmearing(benchmark::State& state) {
    Problem problem;
    for (auto _ : state) {
        pticrk(problem.a, problem.r, problem.s, knots, points, 1, problem.form, problem.zero);
        benchmark::DoNotOptimize(problem.a.data());
    }
}
BENCHMARK(BM_NoSmearing)->Unit(benchmark::kMillisecond);

// Argument: the smearing type 2..8.
void BM_SlitSmearing(benchmark::State& state) {
    Problem problem;
    const SmearingProfiles sefun = slit_profiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pticrd(problem.a, problem.r, problem.s, knots, points, 1, problem.form, sefun,
               problem.zero);
        benchmark::DoNotOptimize(problem.a.data());
    }
}
BENCHMARK(BM_SlitSmearing)->DenseRange(2, 8)->Unit(benchmark::kMillisecond);

// Arguments: the beam size and the number of wavelength points (1, or an 11-point triangle).
void BM_BeamProfile(benchmark::State& state) {
    const int nbeam = static_cast<int>(state.range(0));
    const int wavelengths = static_cast<int>(state.range(1));
    Problem problem;
    BeamProfile beam;
    beam.nbeam = nbeam;
    beam.bstep = 1.0;
    const double centre = (nbeam + 1) / 2.0;
    for (int i = 0; i < nbeam; ++i) {
        for (int j = 0; j < nbeam; ++j) {
            const double di = (i + 1 - centre) / (nbeam / 4.0);
            const double dj = (j + 1 - centre) / (nbeam / 4.0);
            beam.beam[i][j] = std::exp(-(di * di + dj * dj));
        }
    }
    RadialProfile prof{};
    if (avbeam(beam, prof)) {
        state.SkipWithError("beam refused");
        return;
    }
    // The beam kernel walks the wavelength points as tabulated, without resampling.
    SmearingProfiles sefun;
    if (wavelengths > 1) {
        tabulate_wavelengths(sefun);
    } else {
        sefun.nl = 1;
        sefun.tl[0] = 1.0;
        sefun.wl[0] = 1.0;
    }
    for (auto _ : state) {
        pticrf(problem.a, problem.r, problem.s, knots, points, 1, beam.nbeam, prof, beam.bstep,
               problem.form, sefun, problem.zero);
        benchmark::DoNotOptimize(problem.a.data());
    }
}
BENCHMARK(BM_BeamProfile)
    ->Args({9, 1})
    ->Args({21, 1})
    ->Args({9, 11})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
