#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document_support.hpp"
#include "sorbex/document.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"

// A bounded mutation loop over the reader: damaged data files and documents must give a
// status or a document that holds only what the formats allow, and whatever was read must
// write and read back unchanged. The loop is seeded, so every run sees the same files; run
// under the sanitizer build it also checks every read for memory and undefined-behaviour
// faults. Each file is read three ways (format chosen by the file, plain, document). The
// number of files is 4000, or SAS_FUZZ_EXECUTIONS for a longer run:
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/sorbex_tests --gtest_filter='ReaderFuzz.*'

namespace {

using sorbex_test::Document;

const std::vector<std::string> seeds = {
    "2024 5 sphere run\n"
    "   s [1/A]        I(s)          err\n"
    " 8.00000D-03  9.66389D+02  1.45084D+01\n"
    " 9.71859e-03, 9.70569E+02; 1.18554d+01\n"
    " 1.14372-02\t9.62150+02   .5\r\n"
    "\n# comment 1 2\n0.1 5\n",
    "# sorbex curve document\n"
    "# property \"sample\" \"sphere \\\"A\\\", R = 50\"\n"
    "# property \"\" \"line\\nbreak\\\\\"\n"
    "# curve 3 \"measured\"\n"
    "0.01 100 2 0.001\n"
    "1e-05 1e+20 -0 5e-324\n"
    "# curve -2 \"\"\n"
    "# curve 1 \"fit\\r\"\n"
    "1.7976931348623157e+308 0.1 0.2 0.3\n",
};

// Pieces that the formats give meaning to, for the mutations to insert.
const std::vector<std::string> pieces = {
    "D",  "d",  "E-", "e+", "+", "-", ".", "\"", "\\", "\\n", "\n", "\r", std::string(1, '\0'), ",", ";",
    "\t", " ",  "# curve ", "# property ", "1e309", "nan", "inf", "99999999999", "3*", "# sorbex curve document\n",
    "0",  "9",  "-0", "1.5-3", "2+4", "\"\" \"\""};

class ReaderFuzz : public testing::Test {
protected:
    test_support::TempFolder folder_{"sorbex_fuzz"};
    std::string input_ = folder_.file("input");
    std::string written_ = folder_.file("written");
    std::string again_ = folder_.file("again");

    // Truncating a file flushes it to the disk first on some file systems: the loop writes
    // new files instead, which keeps it fast.
    void clear_files() const {
        std::filesystem::remove(written_);
        std::filesystem::remove(again_);
    }

    // Everything that a successful read must give.
    void check_document(sorbex_document* document) const {
        for (sorbex_curve* c = sorbex_document_curve(document); c != nullptr; c = sorbex_curve_next(c)) {
            int count = 0;
            for (sorbex_data* p = sorbex_curve_data(c); p != nullptr; p = sorbex_data_next(p)) {
                ++count;
                for (const double value : {sorbex_data_x(p), sorbex_data_x_err(p), sorbex_data_y(p), sorbex_data_y_err(p)}) {
                    ASSERT_TRUE(std::isfinite(value));
                }
            }
            ASSERT_EQ(count, sorbex_curve_data_count(c));
        }
        ASSERT_EQ(static_cast<int>(sorbex_test::properties_of(document).size()),
                  sorbex_document_property_count(document));

        clear_files();
        ASSERT_EQ(sorbex_document_write(document, written_.c_str(), nullptr), 0);
        Document read;
        ASSERT_EQ(sorbex_document_read(read.get(), written_.c_str(), nullptr), 0);
        ASSERT_EQ(sorbex_test::curves_of(read.get()), sorbex_test::curves_of(document));
        ASSERT_EQ(sorbex_test::properties_of(read.get()), sorbex_test::properties_of(document));
        ASSERT_EQ(sorbex_document_write(read.get(), again_.c_str(), nullptr), 0);
        ASSERT_EQ(test_support::read_file(again_), test_support::read_file(written_));
    }
};

TEST_F(ReaderFuzz, DamagedFilesGiveAStatusOrADocumentThatWritesAndReadsBack) {
    for (const std::string& seed : seeds) {
        test_support::write_file(input_, seed);
        Document document;
        ASSERT_EQ(sorbex_document_read(document.get(), input_.c_str(), nullptr), 0);
        ASSERT_NE(sorbex_document_curve(document.get()), nullptr);
    }

    const long iterations = test_support::fuzz_executions(4000);
    test_support::Mutator mutator(20240514u, pieces);
    long read = 0;
    for (long i = 0; i < iterations; ++i) {
        const std::string text = mutator.mutated(seeds[static_cast<std::size_t>(i) % seeds.size()]);
        std::filesystem::remove(input_);
        test_support::write_file(input_, text);
        for (const char* format : {static_cast<const char*>(nullptr), "plain", "sorbex"}) {
            const std::string_view format_name = format == nullptr ? "none" : format;
            SCOPED_TRACE(testing::Message() << "iteration " << i << ", format " << format_name);
            Document document;
            sorbex_document_add_property(document.get(), "marker", "before");
            const int status = sorbex_document_read(document.get(), input_.c_str(), format);
            if (status != 0) {
                ASSERT_TRUE(status == sorbex_not_text || (status == sorbex_bad_document && format_name != "plain"))
                    << status;
                ASSERT_EQ(sorbex_test::properties_of(document.get()),
                          (std::vector<sorbex_test::Property>{{"marker", "before"}}));
                continue;
            }
            ++read;
            check_document(document.get());
            if (testing::Test::HasFatalFailure()) return;
        }
    }
    RecordProperty("files", std::to_string(iterations));
    RecordProperty("reads", std::to_string(read));
    // The loop must reach the readers' inner paths, not stop at their first checks.
    EXPECT_GT(read, iterations);
}

}  // namespace
