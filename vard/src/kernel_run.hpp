#pragma once

#include <optional>
#include <string>
#include <vector>

#include "job_state.hpp"
#include "numerics/beam_profile.hpp"
#include "numerics/smearing.hpp"

// The smearing of one run of a job, set up from the keywords of that run.

namespace vard::detail {

// A run's wavelength distribution after normalisation, as the output file lists it.
struct WavelengthListing {
    numerics::WavelengthMoments moments{};
    std::vector<double> tl;
    std::vector<double> wl;
};

struct RunSmearing {
    numerics::SmearingProfiles sefun;
    // The beam of IDET 2: a point beam unless a beam-profile file was read.
    numerics::BeamProfile beam;
    numerics::RadialProfile prof{};
    // Present when the run has a spread of more than one wavelength.
    std::optional<WavelengthListing> wavelength;
    // The beam-profile file the beam was read from; empty for a point beam.
    std::string beam_file;
};

// Asks the run's keywords for the experimental set-up `idet` (FWHM, then AH, LH, AW, LW for
// IDET 1 or SPOT for IDET 2), tabulates the profiles and writes the run's experimental
// conditions into the output file (all but the wavelength listing, which the caller writes).
// A beam-profile file that is the job's output file or the kernel file it writes is refused.
RunSmearing set_up_run_smearing(int idet, int run, const JobState& job);

// The largest s the kernels of the run reach once the smearing has spread it: the run's last s
// widened by the slit width and height and divided by the smallest relative wavelength, or for
// a beam profile widened by the beam's extent.
double smeared_s_top(int idet, int run, const RunSmearing& smearing, const Curve& curve);

}  // namespace vard::detail
