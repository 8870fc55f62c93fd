#pragma once

// The few behaviours in which the programs' builds of the library differ.
// Each program links exactly one variant object (variant_interactive, variant_batch,
// variant_modular or variant_outplot); library code asks build_variant() and never
// checks which program it is in by any other means.

namespace util {

enum class Program { interactive_engine, batch_engine, modular_engine, outplot };

struct BuildVariant {
    Program program;
    // outplot's console messages break lines at every "/&@" mark.
    bool split_message_marks;
    // The modular engine's command line also takes options written "/name" or "/letter".
    bool slash_options;
};

const BuildVariant& build_variant();

}  // namespace util
