#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"
#include "runvard/loader.hpp"
#include "test_support/reader_agreement.hpp"

namespace {

using runvard_test::TempFolder;
using runvard_test::write_file;
using test_support::ReaderAgreementCase;

// The front end counts skips on its loader's points, the engine applies them to its own reader's
// points: the loader must see the points that the engine's reader sees (checked against the same
// table in the engine's tests).
class ReadersAgree : public ::testing::TestWithParam<ReaderAgreementCase> {};

TEST_P(ReadersAgree, LoaderSeesTheAgreedPoints) {
    const ReaderAgreementCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("curve.dat");
    write_file(path, c.file);

    std::vector<double> s(100), intensity(100), error(100);
    std::string title(256, ' ');
    int n = 0, columns = 0, header_lines = 0, status = 0;
    runvard::loadatfmy(runvard::LoadMode::read_sas, 2, path, title, s, intensity, error, n, columns, header_lines, 2,
                       status);
    ASSERT_EQ(status, 0);

    ASSERT_EQ(static_cast<std::size_t>(n), c.points.size());
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        EXPECT_DOUBLE_EQ(s[k], c.points[k].s) << k;
        EXPECT_DOUBLE_EQ(intensity[k], c.points[k].intensity) << k;
        EXPECT_DOUBLE_EQ(error[k], c.points[k].error) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadersAgree, ::testing::ValuesIn(test_support::reader_agreement_cases()));

}  // namespace
