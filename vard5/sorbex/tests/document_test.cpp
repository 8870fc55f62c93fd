/*
 * Tests reading plain data files through the C API with its own small helpers instead of the
 * shared ones. Each test writes into a file of the gtest temporary folder whose name joins the
 * test name and the process id, so tests running at the same time do not share a file. The fixture
 * removes the file when the test ends. Points are compared on x, y and the y error only.
 */
#include "sorbex/document.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// No x error here, so these comparisons do not look at it.
struct Point {
    double x, y, y_err;
    bool operator==(const Point&) const = default;
};

// A document that frees itself.
struct Document {
    std::unique_ptr<sorbex_document, void (*)(sorbex_document*)> handle{sorbex_document_create(),
                                                                          sorbex_document_free};
    sorbex_document* get() const { return handle.get(); }
};

std::vector<Point> walk(sorbex_curve* curve) {
    std::vector<Point> points;
    for (sorbex_data* p = sorbex_curve_data(curve); p != nullptr; p = sorbex_data_next(p)) {
        points.push_back({sorbex_data_x(p), sorbex_data_y(p), sorbex_data_y_err(p)});
    }
    return points;
}

class DocumentFile : public testing::Test {
protected:
    std::string path_ = testing::TempDir() + "sorbex_" +
                        testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                        std::to_string(getpid()) + ".dat";
    // The stream is a temporary, so it is closed and flushed before write returns and the read
    // sees the whole content.
    void write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    ~DocumentFile() override { std::filesystem::remove(path_); }
};

TEST_F(DocumentFile, PointsOfAFileFormOneMeasuredCurveInFileOrder) {
    write("Lysozyme, 2 mg/ml\n  s  I  err\n\n0.01 100 2\r\n0.02 90\n0.015 95 1 extra\n# end\n");
    Document document;
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    sorbex_curve* curve = sorbex_document_curve_find(document.get(), sorbex_measured_curve);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve, sorbex_document_curve(document.get()));
    EXPECT_EQ(sorbex_curve_next(curve), nullptr);
    EXPECT_EQ(sorbex_document_curve_find(document.get(), 2), nullptr);
    EXPECT_EQ(sorbex_curve_data_count(curve), 3);
    EXPECT_EQ(walk(curve), (std::vector<Point>{{0.01, 100, 2}, {0.02, 90, 0}, {0.015, 95, 1}}));
}

TEST_F(DocumentFile, FileWithoutPointsGivesNoCurve) {
    // An empty format string is taken like a null one: the format is chosen by the file. Each case
    // has fewer than two numbers on any line after the first.
    for (const std::string content : {"", "Title only\n", "1\n2\n"}) {
        write(content);
        Document document;
        ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), ""), 0);
        EXPECT_EQ(sorbex_document_curve(document.get()), nullptr);
        EXPECT_EQ(sorbex_document_curve_find(document.get(), sorbex_measured_curve), nullptr);
        EXPECT_EQ(sorbex_curve_data_count(nullptr), 0);
        EXPECT_EQ(sorbex_curve_data(nullptr), nullptr);
    }
}

TEST_F(DocumentFile, ReadFailuresGiveTheirStatus) {
    // The explicit length keeps the NUL inside the string, where a plain C string would end.
    write(std::string("0.1 5 1\n0.2 4\0 1\n", 18));
    Document binary;
    EXPECT_EQ(sorbex_document_read(binary.get(), path_.c_str(), nullptr), sorbex_not_text);

    Document missing;
    EXPECT_EQ(sorbex_document_read(missing.get(), (path_ + ".none").c_str(), nullptr), sorbex_cannot_open);
    EXPECT_EQ(sorbex_document_curve(missing.get()), nullptr);

    Document folder;
    // Only a nonzero status is checked for a folder, not which one.
    EXPECT_NE(sorbex_document_read(folder.get(), testing::TempDir().c_str(), nullptr), 0);
}

TEST_F(DocumentFile, ASecondReadReplacesTheFirst) {
    Document document;
    write("0.1 5 1\n0.2 4 1\n");
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    write("0.3 3 1\n");
    ASSERT_EQ(sorbex_document_read(document.get(), path_.c_str(), nullptr), 0);
    EXPECT_EQ(walk(sorbex_document_curve(document.get())), (std::vector<Point>{{0.3, 3, 1}}));
}

TEST(Document, DashReadsStandardInput) {
    // The first line is the title; the two following lines are the points.
    std::istringstream input("From a pipe\n0.1 5 0.5\n0.2 4 0.4\n");
    std::streambuf* const saved = std::cin.rdbuf(input.rdbuf());
    Document document;
    const int status = sorbex_document_read(document.get(), "-", nullptr);
    // Restored before the ASSERT, so std::cin never keeps the buffer of the destroyed local
    // stream.
    std::cin.rdbuf(saved);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(walk(sorbex_document_curve(document.get())), (std::vector<Point>{{0.1, 5, 0.5}, {0.2, 4, 0.4}}));
}

TEST(Document, NullHandlesAreNone) {
    // Null handles must give null or a failing status, and freeing null must do nothing.
    EXPECT_EQ(sorbex_document_curve(nullptr), nullptr);
    EXPECT_EQ(sorbex_curve_next(nullptr), nullptr);
    EXPECT_EQ(sorbex_data_next(nullptr), nullptr);
    EXPECT_NE(sorbex_document_read(nullptr, "x", nullptr), 0);
    sorbex_document_free(nullptr);
}

}  // namespace
