#pragma once

// The few behaviours in which the programs' builds of the library differ.
// Each program links exactly one variant object (variant_interactive, variant_batch,
// variant_modular or variant_outplot); library code asks build_variant() for a named
// switch and never checks which program it is in.

namespace util {

struct BuildVariant {
    // The interactive engine reports its progress on the console; the batch form and the
    // other builds stay silent.
    bool engine_console_output;
    // outplot's console messages break lines at every "/&@" mark.
    bool split_message_marks;
    // The modular engine's command line also takes options written "/name" or "/letter".
    bool slash_options;
};

const BuildVariant& build_variant();

}  // namespace util
