#include <cstdio>
#include <cstring>
#include <memory>

#include "mex/mex.hpp"

// position = quarn(file name, search string): the byte position of the first line of a text file
// that holds the search string, or -1 when no line does.

namespace {

// Texts and lines are handled in buffers of this size: at most 199 characters and a NUL.
constexpr int buffer_size = 200;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Where the first line piece holding the text starts, or -1. Lines longer than the buffer are
// searched piece by piece, and a match gives the position of its piece.
long first_line_with(std::FILE* file, const char* text) {
    char line[buffer_size];
    for (;;) {
        const long position = std::ftell(file);
        if (std::fgets(line, buffer_size, file) == nullptr) return -1;
        if (std::strstr(line, text) != nullptr) return position;
    }
}

}  // namespace

extern "C" void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs != 2) mexErrMsgTxt("Syntax: <filepos>=quarn(<filename>,<search string>)");
    char file_name[buffer_size];
    char text[buffer_size];
    mxGetString(prhs[0], file_name, buffer_size);
    mxGetString(prhs[1], text, buffer_size);

    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(file_name, "r"));
    if (!file) mexErrMsgTxt("Data file not found.");
    const long position = first_line_with(file.get(), text);
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    *mxGetPr(plhs[0]) = static_cast<double>(position);
}
