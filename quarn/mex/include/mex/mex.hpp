#pragma once

// The part of MATLAB's external interface that a plug-in of this suite uses, with a small host that
// calls a plug-in's gateway the way MATLAB does: inputs in, outputs back, and an error message that
// ends the call without returning to the plug-in.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A MATLAB value: a character array or a real double matrix.
struct mxArray {
    enum class Kind { character, real_double };
    Kind kind = Kind::real_double;
    std::string text;            // a character array's characters
    std::size_t rows = 0;        // a matrix's size
    std::size_t columns = 0;
    std::vector<double> values;  // a matrix's values, by columns
};

enum mxComplexity { mxREAL, mxCOMPLEX };

// The gateway every plug-in exports, and the version query that the plug-in build adds to it.
extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
extern "C" const char* mexVersion();

// Shows the message and ends the plug-in's call; never returns to the plug-in.
[[noreturn]] void mexErrMsgTxt(const char* message);

// Copies a character array into the buffer as a NUL-terminated text of at most size - 1
// characters, cutting longer texts. Gives 0 when the whole text fitted, 1 when it was cut or the
// array holds no characters (the buffer then holds what fitted, or an empty text).
int mxGetString(const mxArray* array, char* buffer, std::size_t size);

// A new rows-by-columns matrix of zeros, owned by the host for the rest of the call.
mxArray* mxCreateDoubleMatrix(std::size_t rows, std::size_t columns, mxComplexity complexity);

// The address of a matrix's real values.
double* mxGetPr(const mxArray* array);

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
