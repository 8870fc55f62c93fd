/*
 * Runs each data-input writer against the output channel and compares the file it leaves byte for
 * byte, so field widths, trailing blanks and overflow stars are pinned. written_by opens
 * output_channel on a scratch file, runs one writer, closes the channel and returns the file's
 * text. input_files_line, which builds the text that write_input_files prints, is also checked for
 * how it joins two names and where it cuts at 78 characters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data_input.hpp"
#include "output_file.hpp"
#include "support/console.hpp"
#include "support/engine_run.hpp"
#include "util/channels.hpp"
#include "util/text.hpp"

// The blocks of the engine output file that data input writes, byte for byte.

namespace vard {
namespace {

using testing_support::read_file;
using testing_support::scratch_path;

std::string written_by(const std::function<void()>& write) {
    const std::string path = scratch_path("out");
    // The open must return status 0; the channel is closed again before returning, so the next
    // case can reopen the same channel.
    EXPECT_EQ(util::open_channel(output_channel, path, util::OpenMode::write), 0);
    write();
    util::close_channel(output_channel);
    return read_file(path);
}

// Among the cases, the run title loses its trailing blanks, and 150.0 does not fit the
// five-character percent field, so it prints as five stars.
TEST(OutputFileTest, BlocksOfDataInput) {
    const struct {
        std::string name;
        std::function<void()> write;
        std::string text;
    } cases[] = {
        {"banner", [] { write_banner(interactive_version, "  05-Mar-2013   09:05:07"); },
         "\n           ####    V A R D   ---   Version 4.6                       ####\n\n" + std::string(50, ' ') +
             "  05-Mar-2013   09:05:07\n"},
        {"run header", [] { write_run_header(2, " Run title:  water   "); },
         "           ===    Run No   2   ===\n Run title:  water\n\n\n"},
        {"points omitted at the beginning", [] { write_points_omitted_at_beginning(5); },
         "  Number of points omitted at the beginning:           5\n"},
        {"points omitted at the end", [] { write_points_omitted_at_end(12); },
         "  Number of points omitted at the end:          12\n"},
        {"constant error", [] { write_constant_error_source(2.5); },
         "\n Constant relative error  2.50 percent is taken\n\n"},
        {"constant error too wide for its field", [] { write_constant_error_source(150.0); },
         "\n Constant relative error ***** percent is taken\n\n"},
        {"smoothed errors", [] { write_smoothed_error_source(); },
         " Standard deviations are estimated by polynomial smoothing\n\n"},
        {"points joined", [] { write_points_joined(256); },
         "\n          To optimize the performance, some input data points \n"
         "           have been joined. New number of points equals to 256\n\n"},
        {"angular factor", [] { write_angular_factor(6.2831852); },
         " Angular units have been multiplied by     6.283\n"},
        {"working directory", [] { write_working_directory(); }, "   *******   Working Directory :\n"},
        {"input files", [] { write_input_files(input_files_line("a.dat", "b.dat", 2)); },
         "   *******    Input file(s) : a.dat + b.dat\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written_by(c.write), c.text);
    }
}

// The prefix " Input file(s) : " is 17 characters, so 61 of the 100 'n's fill the 78. With a count
// of 2, the full first line leaves no room for " + b.dat". Here 55 'a's plus " + " reach 75,
// leaving three 'b's. A count of 1 drops the second name, and the first name's trailing blanks are
// not carried.
TEST(OutputFileTest, InputFilesLineIsCutAt78Characters) {
    const std::string long_name(100, 'n');
    EXPECT_EQ(input_files_line("a.dat" + std::string(250, ' '), "none", 1), util::fixed_text(" Input file(s) : a.dat", 78));
    EXPECT_EQ(input_files_line(long_name, "b.dat", 1), " Input file(s) : " + std::string(61, 'n'));
    // The second name is appended after the first line's significant part and cut again.
    EXPECT_EQ(input_files_line(long_name, "b.dat", 2), " Input file(s) : " + std::string(61, 'n'));
    EXPECT_EQ(input_files_line(std::string(55, 'a'), "bbbbbbbbbb", 2),
              " Input file(s) : " + std::string(55, 'a') + " + bbb");
}

}  // namespace
}  // namespace vard
