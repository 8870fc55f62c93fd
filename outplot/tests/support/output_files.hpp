#pragma once

#include <string>

// Engine output files written by hand for outplot's tests.

namespace outplot_test {

// Two runs of layout 4.x, the second with a 2-column distribution ended by the Rg lines.
inline const std::string two_runs =
    "  VARD banner\n"
    "      S          J EXP       ERROR       J REG       I REG\n"
    "\n"
    "  0.0000E+00                                      0.1000E+03\n"
    "  0.1000E-01  0.9000E+02  0.1000E+01  0.9100E+02  0.9200E+02\n"
    "           Distance distribution  function of particle  \n"
    "       R          P(R)      ERROR\n"
    "\n"
    "  0.0000E+00  0.0000E+00  0.0000E+00\n"
    "  0.1000E+01  0.3000E+01  0.1000E+00\n"
    "  0.2000E+01  0.0000E+00  0.0000E+00\n"
    "          Reciprocal space: Rg =   11.11     , I(0) =   0.1000E+03\n"
    "     Real space: Rg =   12.34 +- 0.028  I(0) =   0.1000E+03 +-  0.2697E+01\n"
    "      S          J EXP       ERROR       J REG       I REG\n"
    "  0.2000E-01  0.8000E+02  0.2000E+01  0.8100E+02  0.8200E+02\n"
    "  0.3000E-01  0.7000E+02  0.3000E+01  0.7100E+02  0.7200E+02\n"
    "       R          P(R)      ERROR\n"
    "  0.0000E+00  0.1000E+01\n"
    "  0.2000E+01  0.1000E+01\n"
    "          Reciprocal space: Rg =   21.5      , I(0) =   0.1000E+03\n"
    "     Real space: Rg =   22.5 +- 0.028  I(0) =   0.1000E+03 +-  0.2697E+01\n";

// One run of layout 5.0: a section title of five words, the low rows of the extrapolated part,
// and the distribution table at the end of the file.
inline const std::string layout_five =
    "           ####      Experimental Data and Fit                     ####\n"
    "\n"
    "      S          J EXP       ERROR       J REG       I REG\n"
    "\n"
    "   0.500000E-02                                                  0.100000E+03\n"
    "   0.100000E-01   0.900000E+02   0.100000E+01   0.910000E+02   0.920000E+02\n"
    "\n"
    "           ####      Real Space Data                               ####\n"
    "\n"
    "           Distance distribution  function of particle  \n"
    "\n\n"
    "      R          P(R)      ERROR\n"
    "\n"
    "  0.0000E+00  0.0000E+00  0.0000E+00\n"
    "  0.1000E+01  0.3000E+01  0.1000E+00\n"
    "  0.2000E+01  0.0000E+00  0.0000E+00\n";

}  // namespace outplot_test
