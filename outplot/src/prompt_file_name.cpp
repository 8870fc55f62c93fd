/*
 * Asks for a file name with a default and returns the answer completed from that default. The
 * default held in file_name is parsed once with R02PFS. Each answer read with i05rsl is parsed,
 * filled by complete_from_default and composed back with R02CFS, and the question is asked again
 * when parsing or composing fails. Status is 0 when all goes well, 2 with no default, 3 with no
 * file system, -7 when input ends without an answer, -1 when the result is too long for file_name,
 * or a value passed on from the parse and compose routines.
 */
#include "file_spec_internal.hpp"
#include "outplot/file_spec.hpp"
#include "outplot/prompts.hpp"
#include "util/line_input.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// I05EFND: the file-name prompt, completing the answer from the default.

namespace outplot {

namespace {

constexpr std::size_t answer_length = 1024;

// The answer takes what it lacks from the default: the extension (and version) when it has
// none and no dot, or "*"; node, device, directory and name when its name is blank or "*".
void complete_from_default(FileSpecElements& answer, const FileSpecElements& defaults, bool answer_has_dot) {
    // Element codes are 1-based, so the arrays are indexed by code-1.
    const auto element = [&answer](int code) { return file_spec::trimmed(answer[static_cast<std::size_t>(code - 1)]); };
    const auto take = [&answer, &defaults](int code) {
        answer[static_cast<std::size_t>(code - 1)] = defaults[static_cast<std::size_t>(code - 1)];
    };
    const std::string extension = element(element_extension);
    // Example with the default "*.out": the answer "run1" gets the extension out, while "run1."
    // has a dot and keeps an empty extension.
    if ((extension.empty() && !answer_has_dot) || extension == "*") {
        take(element_extension);
        take(element_other);
    }
    const std::string name = element(element_name);
    // A blank or "*" name also takes node, device and directory from the default, replacing any
    // typed directory. For example, "*.dat" gets the default's location and name with the
    // extension dat.
    if (name.empty() || name == "*") {
        for (const int code : {element_node, element_device, element_directory, element_name}) take(code);
    }
}

}  // namespace

void I05EFND(std::string_view prompt, std::string& file_name, std::string_view comment_marks, int width,
             int& status) {
    fill_outplot_system_information();
    const util::SystemInformation& record = util::system_information();
    status = 0;
    const std::string default_text = file_spec::trimmed(file_name);
    std::string file_system = file_spec::trimmed(record.file_system);
    FileSpecElements defaults = blank_file_spec_elements();
    if (default_text.empty()) {
        util::i05mes(util::message_head("I05EFND", 'W') + "No default name string specified.");
        // Later steps can overwrite this status: with no default and no file system it ends as 3.
        status = 2;
        util::r02clear(file_name);
    }
    if (file_system.empty()) {
        util::i05mes(util::message_head("I05EFND", 'W') + "No file system specified, FAT will be used.");
        file_system = "FAT32";
        status = 3;
    }
    if (!default_text.empty()) {
        int default_status = 0;
        // A negative status from parsing the default ends the call with file_name blank; a
        // positive one is kept as the status.
        R02PFS(default_text, defaults, file_system, default_status);
        if (default_status != 0) status = default_status;
        if (default_status < 0) {
            util::r02clear(file_name);
            return;
        }
    }
    std::string composed(answer_length, ' ');
    for (;;) {
        I05ASKD(prompt, default_text, width);
        std::string answer(answer_length, ' ');
        int length = 0;
        int read_status = 0;
        util::i05rsl(record.input_channel, answer, length, comment_marks, read_status);
        const std::string typed = file_spec::trimmed(answer);
        // When there is no answer and input has ended, the call returns -7 and leaves file_name
        // unchanged; this is the end-of-input value the caller tests.
        if (typed.empty() && answers_ended(read_status)) {
            status = -7;
            return;
        }
        // An empty answer or "." leaves file_name as it stands: the default, or blank when there
        // was none.
        if (typed.empty() || typed == ".") return;
        FileSpecElements elements = blank_file_spec_elements();
        int parse_status = 0;
        R02PFS(typed, elements, file_system, parse_status);
        // Any nonzero parse status, even a positive one, asks again. Composing asks again only on
        // a negative status, and a positive one is kept.
        if (parse_status != 0) continue;
        complete_from_default(elements, defaults, typed.find('.') != std::string::npos);
        int compose_status = 0;
        R02CFS(composed, elements, file_system, compose_status);
        if (compose_status < 0) continue;
        if (compose_status > 0) status = compose_status;
        break;
    }
    const std::string result = file_spec::trimmed(composed);
    // A result that does not fit in file_name is reported and gives status -1.
    if (!file_spec::store(file_name, result)) {
        util::i05mes(" -E-I05EFND- File name truncated, check dimensions!");
        status = -1;
    }
}

}  // namespace outplot
