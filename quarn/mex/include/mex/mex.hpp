#pragma once

// A small MEX host for the tests: it exports the external-interface calls of mex.h with C linkage,
// as MATLAB and GNU Octave do, and loads a plug-in and calls its gateway the way they do: inputs
// in, outputs back, and an error message that ends the call without returning to the plug-in.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mex.h"

// The host's value behind the interface's opaque mxArray: a character array or a real double
// matrix.
struct mxArray {
    enum class Kind { character, real_double };
    Kind kind = Kind::real_double;
    std::string text;            // a character array's characters
    std::size_t rows = 0;        // a matrix's size
    std::size_t columns = 0;
    std::vector<double> values;  // a matrix's values, by columns
};

namespace mex {

// What one call of a plug-in gave: its outputs (null where it set none), or the message that
// ended it.
struct CallResult {
    std::vector<std::optional<mxArray>> outputs;
    std::optional<std::string> error;
};

// A plug-in file loaded as the host loads it, unloaded with this object.
class Plugin {
public:
    // Loads the file; throws std::runtime_error when it is no plug-in.
    explicit Plugin(const std::string& path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Calls the gateway as the host does: nlhs outputs asked for, the given inputs.
    CallResult call(int nlhs, const std::vector<mxArray>& inputs) const;
    std::string version() const;

private:
    using Gateway = void (*)(int, mxArray*[], int, const mxArray*[]);
    using VersionQuery = const char* (*)();
    void* library_;
    Gateway gateway_;
    VersionQuery version_query_;
};

mxArray character_array(const std::string& text);
mxArray scalar(double value);

}  // namespace mex
