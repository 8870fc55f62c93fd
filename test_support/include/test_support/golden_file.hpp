#pragma once

#include <string>

// Golden files hold what a program wrote at a reference commit. A deliberate change of the
// numbers renews them: with SAS_RENEW_GOLDEN set in the environment (scripts/renew-golden.sh),
// expected_golden() first writes what the program wrote now over the golden file, so that the
// comparison that follows passes and the new file can be reviewed and committed.

namespace test_support {

// The golden file's contents, renewed from `written` when SAS_RENEW_GOLDEN is set.
std::string expected_golden(const std::string& golden_path, const std::string& written);

}  // namespace test_support
