#include <cmath>
#include <span>
#include <string>

#include "engine_console.hpp"
#include "expert_parameters.hpp"
#include "kernel_run.hpp"
#include "kernel_setup.hpp"
#include "keyword_table.hpp"
#include "problem_report.hpp"
#include "util/channels.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard::detail {

namespace {

using numerics::SmearingProfiles;

// FWHM1, AH2 and the like: the keyword of the run.
std::string run_keyword(std::string_view stem, int run) { return std::string(stem) + static_cast<char>('0' + run); }

double ask_run_value(std::string_view stem, int run) {
    int flag = 0;
    return rtable(run_keyword(stem, run), flag);
}

// A relative width of 1 or more would reach wavelengths of zero or below, and a negative one
// gives a distribution without area: both are asked for again.
double ask_fwhm(int run) {
    int flag = 0;
    for (;;) {
        const double fwhm = rtable(run_keyword("FWHM", run), flag);
        if (fwhm >= 0.0 && fwhm < 1.0) return fwhm;
        console_record("(A)", {" The relative FWHM must lie from 0 up to below 1!"});
        flag = 1;
    }
}

void set_up_wavelength(int run, SmearingProfiles& sefun) {
    const double fwhm = ask_fwhm(run);
    if (fwhm != 0.0) {
        tabulate_wavelength_spread(fwhm, sefun);
        return;
    }
    sefun.nl = 0;
    sefun.tl[0] = 1.0;
    sefun.wl[0] = 1.0;
}

std::optional<WavelengthListing> normalise_wavelength(SmearingProfiles& sefun) {
    if (sefun.nl <= 1) return std::nullopt;
    const auto count = static_cast<std::size_t>(sefun.nl);
    const std::span<double> tl = std::span(sefun.tl).first(count);
    const std::span<double> wl = std::span(sefun.wl).first(count);
    const numerics::WavelengthMoments moments = numerics::wavnor(tl, wl, tl, wl);
    return WavelengthListing{moments, {tl.begin(), tl.end()}, {wl.begin(), wl.end()}};
}

// IDET 1: the slit height and width, written as tabulated, then the profiles brought to the
// grid of the kernels.
void set_up_slits(int run, const Curve& curve, RunSmearing& smearing) {
    SmearingProfiles& sefun = smearing.sefun;
    double ah = ask_run_value("AH", run);
    double lh = ask_run_value("LH", run);
    // A negative parameter stands for a slit as high as the measured range.
    if (ah < 0.0 || lh < 0.0) {
        ah = curve.s.back();
        lh = 0.0;
    }
    const bool height = tabulate_slit_height(ah, lh, sefun);
    if (height) write_slit_height(sefun);
    const double aw = ask_run_value("AW", run);
    const double lw = ask_run_value("LW", run);
    const bool width = tabulate_slit_width(aw, lw, sefun);
    if (width) write_slit_width(sefun);

    const bool wavelength = sefun.nl > 1;
    smearing.wavelength = normalise_wavelength(sefun);
    numerics::grid(sefun, height, wavelength);
    sefun.ismear = smearing_type(wavelength, height, width);
}

// A file the job writes: its output file and the kernel-storage file being written.
bool written_by_job(const std::string& name, const JobState& job) {
    return same_file(name, job.output) || (!job.kernel_file.empty() && same_file(name, job.kernel_file));
}

// A beam-profile file that cannot be used is asked for again; a blank name is a point beam.
void read_beam(int run, const JobState& job, RunSmearing& smearing) {
    int flag = 0;
    for (;;) {
        const std::string name = ctable(run_keyword("SPOT", run), flag);
        if (util::lencs(name) == 0) return;
        if (written_by_job(util::file_name(name), job)) {
            console_record("(A)", {" The beam-profile file must not be the output or kernel file!"});
            flag = 1;
            continue;
        }
        flag = util::open_channel(side_file_channel, name, util::OpenMode::read);
        if (flag != 0) continue;
        numerics::BeamProfile beam;
        SmearingProfiles sefun = smearing.sefun;
        numerics::RadialProfile prof{};
        numerics::BeamRefusal refusal = numerics::reabm(side_file_channel, beam, sefun);
        if (!refusal) refusal = numerics::avbeam(beam, prof);
        util::close_channel(side_file_channel);
        if (refusal) {
            util::i05mes(*refusal);
            flag = 1;
            continue;
        }
        smearing.beam = beam;
        smearing.sefun = sefun;
        smearing.prof = prof;
        smearing.beam_file = util::file_name(name);
        write_beam_profile(name, beam, prof);
        return;
    }
}

// IDET 2: the beam profile, and at least a single wavelength for the beam kernel to integrate.
void set_up_beam(int run, const JobState& job, RunSmearing& smearing) {
    SmearingProfiles& sefun = smearing.sefun;
    if (sefun.nl == 0) sefun.nl = 1;
    read_beam(run, job, smearing);
    if (sefun.nl == 0) sefun.nl = 1;
    smearing.wavelength = normalise_wavelength(sefun);
}

}  // namespace

RunSmearing set_up_run_smearing(int idet, int run, const JobState& job) {
    RunSmearing smearing;
    if (idet == 0) return smearing;
    write_conditions_heading(run);
    set_up_wavelength(run, smearing.sefun);
    if (idet == 1) set_up_slits(run, job.curve, smearing);
    if (idet == 2) set_up_beam(run, job, smearing);
    return smearing;
}

double smeared_s_top(int idet, int run, const RunSmearing& smearing, const Curve& curve) {
    const SmearingProfiles& sefun = smearing.sefun;
    const std::size_t n = curve.size();
    double s_top = run == 1 ? curve.s[curve.n1 - 1] : curve.s[n - 1];
    if (idet == 2) {
        if (sefun.nl > 1) s_top /= sefun.tl[0];
        const numerics::BeamProfile& beam = smearing.beam;
        if (beam.nbeam > 1) s_top += beam.nbeam * beam.bstep * (curve.s[n - 1] - curve.s[n - 2]);
        return s_top;
    }
    if (sefun.nx > 0) s_top -= sefun.tx[0];
    double squared = s_top * s_top;
    if (sefun.nh > 0) squared += sefun.th2[SmearingProfiles::grid_points - 1];
    s_top = std::sqrt(squared);
    if (sefun.nl > 1) s_top /= sefun.tl[0];
    return s_top;
}

}  // namespace vard::detail
