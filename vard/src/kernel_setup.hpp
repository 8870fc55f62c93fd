#pragma once

#include "job_state.hpp"
#include "numerics/smearing.hpp"

// The kernel set-up of a job: the design matrix of the problem, computed with the smearing of
// the experimental set-up (IDET 0 none, 1 slits and wavelength spread, 2 a two-dimensional
// beam profile and wavelength spread) and stored in the kernel-storage file, or read back from
// that file; then the data are transformed for the system type and divided by their largest
// intensity.

namespace vard {

// The set-up after the problem definition (job.problem, job.zero and session.form as it left
// them). KERNEL is asked and the kernel-storage file opened; the matrix is computed and written
// there, or read with the problem it belongs to. False when the file cannot be opened or read:
// `flag` is then set, and the problem definition must start again at LKERN, which it reports
// as an invalid input; a file to be written that cannot be says why first (explain_refusal).
// A matrix that cannot be written to the file fails the job (fail_job).
bool set_up_kernel(EngineSession& session, JobState& job, int& flag);

// The smearing profiles of one run, as the set-up tabulates them in `sefun`.

// A triangular wavelength distribution of relative full width at half maximum `fwhm`
// (0 < fwhm < 1): 11 abscissae from 1 - fwhm to 1 + fwhm with weights of peak 1 / fwhm.
void tabulate_wavelength_spread(double fwhm, numerics::SmearingProfiles& sefun);

// The slit-height trapezoid of the parameters ah and lh at 31 offsets from 0 to (ah + lh) / 2,
// scaled to a trapezoid area of 0.5. False (and no profile) when ah is 0.
bool tabulate_slit_height(double ah, double lh, numerics::SmearingProfiles& sefun);

// The slit-width trapezoid of the parameters aw and lw at 31 offsets from -(aw + lw) / 2 to
// (aw + lw) / 2, scaled to unit area. False (and no profile) when aw is 0 or the weights have
// no positive area.
bool tabulate_slit_width(double aw, double lw, numerics::SmearingProfiles& sefun);

// The smearing type (`ismear`, 1 to 8) of the profiles present.
int smearing_type(bool wavelength, bool height, bool width);

// The data of the job made ready for the solve: for JOB 3 and 4, and JOB 5 with a cylinder
// radius, the intensities and errors are multiplied by the system type's factor; then all are
// divided by the largest intensity, which is returned.
double prepare_data_for_solve(int job, double rad56, Curve& curve);

}  // namespace vard
