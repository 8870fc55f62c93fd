/*
 * Gives the expected text for a comparison against a golden file.
 */
#include "test_support/golden_file.hpp"

#include <cstdlib>

#include "test_support/program_run.hpp"

namespace test_support {

std::string expected_golden(const std::string& golden_path, const std::string& written) {
    // With SAS_RENEW_GOLDEN set to any value, the new output is written first, so the comparison
    // that follows passes and the golden file now holds this run's output.
    if (std::getenv("SAS_RENEW_GOLDEN") != nullptr) write_file(golden_path, written);
    return read_file(golden_path);
}

}  // namespace test_support
