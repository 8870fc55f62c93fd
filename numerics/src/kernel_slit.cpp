#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/kernel.hpp"
#include "numerics/numerical_helpers.hpp"

// Slit-geometry kernel elements: rectangle-rule sums over the tabulated profiles, each
// point weighted by its profile value, times the profile spacing and the stride. Slit
// width shifts s, slit height lifts it to sqrt(s^2 + t^2), and a relative wavelength
// divides it, acting last. The height profile is symmetric: its sums are doubled, with the
// t = 0 point already at half weight.

namespace numerics {

namespace {

constexpr int last_point = SmearingProfiles::grid_points - 1;

// Profile stride for an element: the kernel oscillates faster as s*r grows, so the
// profiles are sampled more finely: every 4th point while s*r/2 stays below 78, every
// 2nd up to 146, every point beyond.
int profile_stride(double s, double r) {
    const double x = 0.5 * s * r;
    if (!(x >= 16.0)) return 4;
    if (x >= 257.0) return 1;
    const int k = static_cast<int>(x);
    // The logarithm is taken at single precision, the rest in double precision.
    const double log_k = std::log(static_cast<float>(k));
    const int exponent = 8 - static_cast<int>(log_k / 0.631 + 0.1);
    return std::min(1 << exponent, 4);
}

double width_spacing(const SmearingProfiles& sefun) { return sefun.tx[1] - sefun.tx[0]; }
double height_spacing(const SmearingProfiles& sefun) { return sefun.th[1] - sefun.th[0]; }
double wavelength_spacing(const SmearingProfiles& sefun) { return sefun.tl[1] - sefun.tl[0]; }

// Sum over every m-th wavelength point of wl * K0(q / tl), with q = s*r already formed.
double wavelength_sum(double q, int m, const BasisFunctionTable& form,
                      const SmearingProfiles& sefun) {
    double sum = 0.0;
    for (int j = 0; j <= last_point; j += m) sum += sefun.wl[j] * fp(form, q / sefun.tl[j]);
    return sum;
}

}  // namespace

double ak(double s, double r, const BasisFunctionTable& form, const SmearingProfiles& sefun) {
    // The profile stride only for the smearings that sum over a profile: an unsmeared kernel
    // is a table lookup, and the stride would cost it a logarithm.
    switch (sefun.ismear) {
        case 2: return akl(s, r, profile_stride(s, r), form, sefun);
        case 3: return akh(s, r, profile_stride(s, r), form, sefun);
        case 4: return akx(s, r, form, sefun);
        case 5: return akhl(s, r, profile_stride(s, r), form, sefun);
        case 6: return akxl(s, r, profile_stride(s, r), form, sefun);
        case 7: return akxh(s, r, profile_stride(s, r), form, sefun);
        case 8: return akxhl(s, r, 2 * profile_stride(s, r), form, sefun);
        default: return fp(form, s * r);
    }
}

double akl(double s, double r, int m, const BasisFunctionTable& form,
           const SmearingProfiles& sefun) {
    return m * wavelength_spacing(sefun) * wavelength_sum(s * r, m, form, sefun);
}

double akh(double s, double r, int m, const BasisFunctionTable& form,
           const SmearingProfiles& sefun) {
    double sum = 0.0;
    for (int j = 0; j <= last_point; j += m) {
        sum += sefun.wh[j] * fp(form, r * std::sqrt(sefun.th2[j] + s * s));
    }
    return 2 * m * height_spacing(sefun) * sum;
}

double akx(double s, double r, const BasisFunctionTable& form, const SmearingProfiles& sefun) {
    double sum = 0.0;
    for (int i = 0; i < sefun.nx; ++i) sum += sefun.wx[i] * fp(form, (s - sefun.tx[i]) * r);
    return width_spacing(sefun) * sum;
}

double akhl(double s, double r, int m, const BasisFunctionTable& form,
            const SmearingProfiles& sefun) {
    double sum = 0.0;
    for (int i = 0; i <= last_point; i += m) {
        const double lifted = r * std::sqrt(sefun.th2[i] + s * s);
        sum += sefun.wh[i] * wavelength_sum(lifted, m, form, sefun);
    }
    return 2 * (m * wavelength_spacing(sefun)) * (m * height_spacing(sefun)) * sum;
}

double akxl(double s, double r, int m, const BasisFunctionTable& form,
            const SmearingProfiles& sefun) {
    double sum = 0.0;
    for (int i = 0; i < sefun.nx; ++i) {
        sum += sefun.wx[i] * wavelength_sum((s - sefun.tx[i]) * r, m, form, sefun);
    }
    return width_spacing(sefun) * m * wavelength_spacing(sefun) * sum;
}

double akxh(double s, double r, int m, const BasisFunctionTable& form,
            const SmearingProfiles& sefun) {
    double sum = 0.0;
    for (int i = 0; i < sefun.nx; ++i) {
        const double shifted = s - sefun.tx[i];
        double inner = 0.0;
        for (int j = 0; j <= last_point; j += m) {
            inner += sefun.wh[j] * fp(form, r * std::sqrt(sefun.th2[j] + shifted * shifted));
        }
        sum += sefun.wx[i] * inner;
    }
    return 2 * width_spacing(sefun) * m * height_spacing(sefun) * sum;
}

double akxhl(double s, double r, int stride, const BasisFunctionTable& form,
             const SmearingProfiles& sefun) {
    if (sefun.nx < 1) return 0.0;
    // Range of the effective scattering vector that the width and height offsets reach.
    const double qmin = std::max(s - sefun.tx[sefun.nx - 1], 0.0);
    const double shifted_top = s - sefun.tx[0];
    const double qmax = std::sqrt(sefun.th2[last_point] + shifted_top * shifted_top);
    const double dq = (qmax - qmin) / last_point;

    // Wavelength-smeared kernel over that range, its first wavelength point at half weight.
    const double hl = wavelength_spacing(sefun);
    std::array<double, SmearingProfiles::grid_points> smeared{};
    for (int k = 0; k <= last_point; ++k) {
        const double qr = (qmin + k * dq) * r;
        double sum = 0.5 * sefun.wl[0] * fp(form, qr / sefun.tl[0]);
        for (int j = stride; j <= last_point; j += stride)
            sum += sefun.wl[j] * fp(form, qr / sefun.tl[j]);
        smeared[k] = hl * stride * sum;
    }
    const auto smeared_at = [&](double q) {
        const int k = clamped_index((q - qmin) / dq, last_point - 1);
        return smeared[k] + (smeared[k + 1] - smeared[k]) * (q - qmin - k * dq) / dq;
    };

    // Height sum for every width point, the shift stepped by the width spacing.
    const double hx = width_spacing(sefun);
    const double hh = height_spacing(sefun);
    std::array<double, SmearingProfiles::width_points> along_width{};
    for (int i = 0; i < sefun.nx; ++i) {
        const double d = shifted_top - i * hx;
        double sum = 0.5 * sefun.wh[0] * smeared_at(std::abs(d));
        for (int j = stride; j <= last_point; j += stride) {
            sum += sefun.wh[j] * smeared_at(std::sqrt(sefun.th2[j] + d * d));
        }
        along_width[i] = 2 * sum * hh * stride * sefun.wx[i];
    }
    return simps(hx, std::span<const double>(along_width).first(sefun.nx));
}

}  // namespace numerics
