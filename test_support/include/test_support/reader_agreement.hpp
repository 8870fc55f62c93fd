#pragma once

#include <ostream>
#include <string>
#include <vector>

// Data files on which the classic runvard's loader and the engine's reader must see the same
// points in the same order: the front end counts skips on its loader's points, the engine
// applies them to its own reader's points. The files are sorted by s, without duplicate s and
// without rows the loader drops. The tests of each reader check it against these points, so
// the two readers agree through one table without either test reaching into the other's
// subsystem.

namespace test_support {

struct AgreedPoint {
    double s;
    double intensity;
    double error;
};

struct ReaderAgreementCase {
    std::string file;  // the data file, title line first
    std::vector<AgreedPoint> points;
};

inline void PrintTo(const ReaderAgreementCase& c, std::ostream* out) { *out << '"' << c.file << '"'; }

inline const std::vector<ReaderAgreementCase>& reader_agreement_cases() {
    static const std::vector<ReaderAgreementCase> cases = {
        {"Title line\n0.01 100 1\n0.02 90 1\n0.03 80 1\n0.04 70 1\n",
         {{0.01, 100, 1}, {0.02, 90, 1}, {0.03, 80, 1}, {0.04, 70, 1}}},
        // A second header line, blank lines among the data and negative intensities.
        {"Title\nsecond header 1 2\n\n0.01 100 1\n0.02 90 1\n\n0.03 80 1\n0.04 -5 1\n0.05 -7 1\n",
         {{0.01, 100, 1}, {0.02, 90, 1}, {0.03, 80, 1}, {0.04, -5, 1}, {0.05, -7, 1}}},
        // A first line of numbers as wide as the rows: the title for both readers, not a point.
        {"0.005 200 2\n0.01 100 1\n0.02 90 1\n0.03 80 1\n", {{0.01, 100, 1}, {0.02, 90, 1}, {0.03, 80, 1}}},
        // A fourth column that neither reader takes.
        {"Title\n0.01 100 1 7\n0.02 90 1 7\n0.03 80 1 7\n0.04 70 1 7\n",
         {{0.01, 100, 1}, {0.02, 90, 1}, {0.03, 80, 1}, {0.04, 70, 1}}},
    };
    return cases;
}

}  // namespace test_support
