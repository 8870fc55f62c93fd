/*
 * Runs a seeded mutation loop over reabm and avbeam. Each execution takes the next seed text in
 * turn, mutates it with the listed pieces and writes it to a temporary file. It reads the file on
 * a fixed channel and, only if reabm accepts it, passes the beam to avbeam. A refusal must carry a
 * non-empty reason; accepted output must pass check_accepted, and the first fatal failure stops
 * the loop and prints the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "numerics/beam_profile.hpp"
#include "test_support/mutation.hpp"
#include "util/channels.hpp"

// A bounded mutation loop over the classic engine's beam-profile reader: every damaged file is
// refused with a reason, or gives a beam, a radial profile and a wavelength distribution that
// the kernel set-up can use (finite values, counts within the arrays, a normalisation that
// stays finite). Under the sanitizer build it also checks every read for memory and
// undefined-behaviour faults.

namespace numerics {
namespace {

// The channel is opened and closed around every read, so no execution sees a channel left open by
// the one before.
constexpr int beam_channel = 3;

// Execution k uses seed k mod 4, so all four starting texts are mutated equally often.
const std::vector<std::string> seeds = {
    "3 0.5\n1 2 1\n2 4 2\n1 2 1\n",
    "1\n1.0\nwavelengths\n1 1.0 0.01\n1.0\n",
    "5 1.0\n0 1 1 1 0\n1 2 3 2 1\n1 3 9 3 1\n1 2 3 2 1\n0 1 1 1 0\nwavelengths\n5 0.9 0.05\n0 1 2 1 0\n",
    "4\n1 1\n1 1\n1 2 2 1\n1 2 2 1\n1 1 1 1\nw\n3 0.8,0.2\n0, 1, 0\n",
};

// Separators, counts next to the 21 and 257 limits named in the reader's refusals, extreme and
// non-finite numbers, and integer-overflow spellings that the mutator splices into the seeds.
const std::vector<std::string> pieces = {
    " ",    ",",       "\n",      "/",      "3*",     "0",     "1",      "-1",   "2",     "21",   "22",  "257",
    "258",  "1e308",   "-1e308",  "1e-308", "1e-320", "nan",   "inf",    "-inf", "0.5",   "1e9",  "'x'", "1.0d0",
    "2147483647", "-2147483648", "99999999999", "1e-300", "1e300", "\n1 1e300 1e300\n1e-300 1e300\n"};

// Returns false at the first NaN or infinity; an empty span counts as finite.
bool all_finite(std::span<const double> values) {
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

class BeamProfileFuzz : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }

    // The stale file is removed and the text is written in binary, so the reader sees exactly the
    // mutated bytes. The channel is closed before avbeam, which works only on the structures that
    // were read.
    BeamRefusal read(const std::string& contents) {
        std::filesystem::remove(path_);
        std::ofstream(path_, std::ios::binary) << contents;
        EXPECT_EQ(util::open_channel(beam_channel, path_.string(), util::OpenMode::read), 0);
        BeamRefusal refusal = reabm(beam_channel, beam_, sefun_);
        util::close_channel(beam_channel);
        if (!refusal) refusal = avbeam(beam_, prof_);
        return refusal;
    }

    // What the kernel set-up takes from an accepted file.
    void check_accepted() {
        // The counts are bounded first because the loops below take spans of nbeam and nl entries
        // from fixed-size arrays.
        ASSERT_GE(beam_.nbeam, 0);
        ASSERT_LE(beam_.nbeam, BeamProfile::max_size);
        ASSERT_TRUE(std::isfinite(beam_.bstep) && beam_.bstep > 0.0);
        for (int i = 0; i < beam_.nbeam; ++i) {
            ASSERT_TRUE(all_finite(std::span(beam_.beam[static_cast<std::size_t>(i)]).first(
                static_cast<std::size_t>(beam_.nbeam))));
        }
        ASSERT_TRUE(all_finite(prof_));
        ASSERT_GE(sefun_.nl, 0);
        ASSERT_LE(sefun_.nl, SmearingProfiles::grid_points);
        // With one wavelength point or none, there is no distribution to normalise.
        if (sefun_.nl <= 1) return;
        const auto count = static_cast<std::size_t>(sefun_.nl);
        const std::span<double> tl = std::span(sefun_.tl).first(count);
        const std::span<double> wl = std::span(sefun_.wl).first(count);
        ASSERT_TRUE(all_finite(tl) && all_finite(wl));
        for (const double x : tl) ASSERT_GT(x, 0.0);
        // The same arrays are given as both input and output, so they are checked again for finite
        // values after the call.
        const WavelengthMoments moments = wavnor(tl, wl, tl, wl);
        ASSERT_TRUE(std::isfinite(moments.mean) && moments.mean > 0.0) << moments.mean;
        ASSERT_TRUE(std::isfinite(moments.spread)) << moments.spread;
        ASSERT_TRUE(all_finite(tl) && all_finite(wl));
    }

    // The random seed and the fixture's address are part of the name, so concurrently running
    // copies of this test write separate files.
    std::filesystem::path path_ = std::filesystem::path(testing::TempDir()) /
                                  ("beam_fuzz_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                   "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    BeamProfile beam_;
    SmearingProfiles sefun_;
    RadialProfile prof_{};
};

TEST_F(BeamProfileFuzz, DamagedFilesAreRefusedOrUsable) {
    // A fixed seed makes the mutation sequence repeat from run to run, so a failing file can be
    // reproduced.
    test_support::Mutator mutator(20261215u, pieces);
    const long executions = test_support::fuzz_executions(3000);
    long accepted = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string text = mutator.mutated(seeds[static_cast<std::size_t>(k) % seeds.size()]);
        // Each execution starts from default structures, so values read from one file cannot make
        // the next one look valid.
        beam_ = BeamProfile{};
        sefun_ = SmearingProfiles{};
        prof_ = RadialProfile{};
        const BeamRefusal refusal = read(text);
        if (refusal) {
            ASSERT_FALSE(refusal->empty()) << text;
            continue;
        }
        ++accepted;
        check_accepted();
        // An ASSERT inside check_accepted only leaves that helper, so the loop checks for the
        // failure here and reports the execution number and the text.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "execution " << k << ", file:\n" << text;
            return;
        }
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("accepted", std::to_string(accepted));
    // Integer division: 3000 executions need more than 300 accepted files, so the accepted path is
    // really exercised and not only the refusals.
    EXPECT_GT(accepted, executions / 10);
}

}  // namespace
}  // namespace numerics
