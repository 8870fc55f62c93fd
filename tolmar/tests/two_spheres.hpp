#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program_support.hpp"
#include "sphere_curve.hpp"

// The two data files whose results the whole-program tests pin: spheres of radius 20 and 50,
// 200 points up to s·R = 8, from different noise seeds, and their rows in the table format.

namespace tolmar_test {

inline const std::string table_header = "  Rg  stdev       I(0)   Guinier points  Quality  File\n";

// The table rows of the two curves under the name they were given.
inline std::string s20_row(const std::string& name = "s20.dat") {
    return " 15.52   2%        996    4 -  36 ( 33)    95%    " + name + "\n";
}
inline std::string s50_row(const std::string& name = "s50.dat") {
    return " 39.13   2%        250   10 -  40 ( 31)    88%    " + name + "\n";
}

// s20.dat and s50.dat in a folder of their own.
class TwoSphereFiles : public ::testing::Test {
protected:
    void SetUp() override {
        write_curve(folder.file("s20.dat"), sphere_curve(20.0, 1000.0));
        write_curve(folder.file("s50.dat"), sphere_curve(50.0, 250.0, 200, 8.0, 7));
    }
    TempFolder folder;
};

}  // namespace tolmar_test
