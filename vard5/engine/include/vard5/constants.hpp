#pragma once

// The modular engine's own numbers. It writes pi with ten significant digits rather than the
// full double value, and takes 2^-52 as the magnitude below which a value counts as zero;
// its kernels, Rg and I(0) constants, criteria and front end all use these, so results stay
// those of the engine's established builds.

namespace vard5 {

inline constexpr double pi = 3.141592654;
inline constexpr double two_pi = 6.283185308;
inline constexpr double four_pi = 12.566370616;
inline constexpr double four_pi_ninths = 1.3962634017777777;

// 2^-52, the spacing of doubles at 1.0.
inline constexpr double zero_threshold = 2.220446049250313e-16;

}  // namespace vard5
