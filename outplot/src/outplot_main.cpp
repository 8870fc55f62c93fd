#include "outplot/outplot_main.hpp"

#include <optional>
#include <string>
#include <vector>

#include "outplot/curve_files.hpp"
#include "outplot/file_spec.hpp"
#include "outplot/outplot_arguments.hpp"
#include "outplot/outplot_flags.hpp"
#include "outplot/outplot_plots.hpp"
#include "outplot/outplot_usage.hpp"
#include "outplot/platform.hpp"
#include "outplot/prompts.hpp"
#include "outplot/run_distribution.hpp"
#include "outplot/run_intensity.hpp"
#include "outplot/run_lines.hpp"
#include "outplot/run_scan.hpp"
#include "util/channels.hpp"
#include "util/messages.hpp"
#include "util/record.hpp"
#include "util/system_information.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

constexpr int input_channel = util::outplot_channels::input;
constexpr int prompt_width = 45;
constexpr int end_of_console_input = -7;
constexpr std::string_view cannot_write =
    " Error: the curve files cannot be written in the current directory.";

// The engine output file, its lines, and whether its name was asked for on the console.
struct InputFile {
    std::string name;
    std::vector<std::string> lines;
    bool name_from_prompt = false;
};

// Asks for the input file name until one is given; nullopt when the console input ends.
std::optional<std::string> ask_input_name() {
    for (;;) {
        std::string name = util::fixed_text("*.out", file_name_length);
        int status = 0;
        I05EFND("Enter input file name", name, "!", prompt_width, status);
        if (status == 0) return std::string(util::significant_part(name));
        if (status == end_of_console_input) return std::nullopt;
    }
}

// The run to show among `runs`: from the options, else asked for when the name was asked
// for too, else the last one.
int choose_run(const Arguments& arguments, bool name_from_prompt, int runs) {
    if (!arguments.options.empty()) return run_from_options(arguments.options, runs);
    if (!name_from_prompt) return runs;
    int status = 0;
    I05SHOWI(util::console_output, "Number of data runs", runs, prompt_width, '-', status);
    int run = runs;
    I05ASKI("Enter the run number", run, "!", prompt_width);
    return bounded_run(run, runs);
}

// The input's name without directory and extension, for the names of the curve files.
std::string base_name(const std::string& input_name) {
    std::string element(file_spec_text_length, ' ');
    int length = 0;
    int status = 0;
    R02FSE(element, input_name, "NAME", util::system_information().file_system, length, status);
    return std::string(util::significant_part(element));
}

void write_line(std::string_view text) {
    util::write_record(util::console_output, "(A)", {text});
}

// The engine output file named on the command line or, without one, asked for after the
// usage text until a file opens. nullopt ends the program with `exit_status`: 0 when the
// named file cannot be opened or its name is too long, 1 when the console input ends before
// a file opens.
std::optional<InputFile> open_input(const Arguments& arguments, int& exit_status) {
    const bool name_from_prompt = arguments.input_name.empty();
    // Cut to its first characters, the name could open another file: it ends the program as
    // a name that cannot be opened does.
    if (input_name_too_long(arguments)) {
        util::i05mes(" Input file name longer than " + std::to_string(file_name_length) + " characters.");
        exit_status = 0;
        return std::nullopt;
    }
    for (;;) {
        InputFile input{arguments.input_name, {}, name_from_prompt};
        if (name_from_prompt) {
            write_usage();
            const std::optional<std::string> answer = ask_input_name();
            if (!answer) {
                exit_status = 1;
                return std::nullopt;
            }
            input.name = *answer;
        }
        int open_error = 0;
        std::optional<std::vector<std::string>> lines = read_output_file(input.name, input_channel, open_error);
        if (lines) {
            input.lines = std::move(*lines);
            return input;
        }
        util::i05mes(" Input file open error: \"" + input.name + "\"");
        if (!name_from_prompt) {
            exit_status = 0;
            return std::nullopt;
        }
    }
}

// Writes the curve files of the run and shows them; the files are removed at the end
// unless the options keep them (and after a file that cannot be written in any case).
void write_and_show(const InputFile& input, int run, int header_line, const Arguments& arguments) {
    const IntensitySection section = read_intensity_section(input.lines, header_line);
    const CurveFileNames names = curve_file_names(base_name(input.name), section.distribution);
    const CurveSource source{input.name, run};
    if (!write_intensity_files(names, source, section.curves)) {
        write_line(cannot_write);
        remove_curve_files(names);
        return;
    }
    const PlotFlags flags = plot_flags(arguments.options);
    look_for_plotter();

    if (section.distribution == DistributionKind::none) {
        write_line(" Note: run " + std::to_string(run) + " holds no distribution table.");
    } else {
        const DistributionTable table =
            read_distribution_table(input.lines, section.table_start, section.last_word_count);
        if (!write_distribution_files(names, source, table)) {
            write_line(cannot_write);
            if (!flags.keep) remove_curve_files(names);
            return;
        }
    }
    show_plots(names, section.distribution, flags);
    if (!flags.keep) remove_curve_files(names);
}

}  // namespace

int outplot_main() {
    fill_outplot_system_information("UNIX");
    const Arguments arguments = read_arguments();
    int exit_status = 0;
    const std::optional<InputFile> input = open_input(arguments, exit_status);
    if (!input) return exit_status;

    const std::vector<int> run_headers = find_run_headers(input->lines);
    if (run_headers.empty()) {
        util::write_list(util::console_output, {std::string_view(" Error: input is not a VARD log-file.")});
        return 0;
    }
    const int runs = static_cast<int>(run_headers.size());
    const int run = choose_run(arguments, input->name_from_prompt, runs);
    write_and_show(*input, run, run_headers[static_cast<std::size_t>(run - 1)], arguments);
    return 0;
}

}  // namespace outplot
