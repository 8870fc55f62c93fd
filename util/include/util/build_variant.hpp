#pragma once

// The few behaviours in which the programs' builds of the library differ.
// Each program links exactly one variant object (variant_interactive, variant_batch,
// variant_modular or variant_outplot); library code asks build_variant() for a named
// switch and never checks which program it is in. Every switch defaults to the interactive
// engine's build; a variant states only where it differs.

namespace util {

struct BuildVariant {
    // The interactive engine reports its progress on the console; the batch form and the
    // other builds stay silent.
    bool engine_console_output = true;
    // outplot's console messages break lines at every "/&@" mark.
    bool split_message_marks = false;
    // The modular engine's command line also takes options written "/name" or "/letter".
    bool slash_options = false;
    // The batch engine starts the criteria DISCRP and SYSDEV from its own ideal values, widths
    // and weights.
    bool batch_criteria_start = false;
    // The batch engine's total estimate also scores how steeply p(r) ends at rmax and has its
    // own override rules; the others only veto solutions that oscillate and deviate.
    bool end_slope_total = false;
    // The batch engine's keyword table: 39 keywords with 25-character values and its own
    // defaults, every entry ready, no configuration file and never a question; the others
    // carry the interactive table with the configuration file and the console dialogue.
    bool batch_keyword_table = false;
    // The classic engines' solver steps clamp the reduction's elements and norms at 1e30 and
    // stop the data transform's and back-transformation's inner products past 1e30; the
    // modular engine's copies sum every term and clamp nothing.
    bool solver_overflow_guards = true;
    // The modular engine's scaled norm of the reduction starts its running maximum of the
    // magnitudes below every value rather than at the first magnitude; the two differ only
    // when the first magnitude is not a number (which the classic start keeps as the maximum).
    bool norm_maximum_from_lowest = false;
    // Most knots of p(r) a job may have: 256 in the interactive engine, 101 in the batch form
    // (whose defaults and messages follow the same limit).
    int real_space_point_limit = 256;
    // The interactive engine keeps each job's design matrix in the kernel-storage file; the
    // batch form computes it anew in every call and neither reads nor writes that file.
    bool kernel_storage_file = true;
    // outplot's machine-constant probes round every operand through memory and check the
    // floating roundoff (warning, or ending the program when it cannot be controlled); the
    // check's results also give the left precision, real code 10 and integer code 17.
    bool roundoff_guards = false;
    // outplot's line splitter names the severity first in its messages ("-E-R02GEL- ...") and
    // words some of them its own way.
    bool splitter_severity_first_messages = false;
    // outplot's line reader reports a failed read as "-E-I05RSL- A fatal read error." rather
    // than with the error code.
    bool line_reader_fatal_read_message = false;
    // outplot's line reader tells two more cases by the status: 2 for a line that holds only
    // a comment, 3 for a last line that ends without a line end.
    bool line_reader_comment_and_unended_statuses = false;
    // outplot's text-to-number conversion takes a comma as the decimal point too.
    bool decimal_comma = false;
};

const BuildVariant& build_variant();

}  // namespace util
