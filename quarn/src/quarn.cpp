#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "mex.h"

// position = quarn(file name, search string): the byte position of the first line of a text file
// that holds the search string, or -1 when no line does.

namespace {

// Texts and lines are handled in buffers of this size: at most 199 characters and a NUL.
constexpr int buffer_size = 200;

// Copies the text of an input into the buffer, cut to its first 199 characters. The whole text is
// fetched first because a host may copy nothing when it does not fit (GNU Octave does so), and it
// may also leave the buffer untouched when the input is no character array: that gives "".
// Nothing allocated here outlives the call, so an error that the host ends by unwinding or by
// jumping out of the plug-in leaves nothing behind.
void copy_text(const mxArray* input, char (&text)[buffer_size]) {
    std::vector<char> whole(std::max<std::size_t>(mxGetNumberOfElements(input) + 1, buffer_size), '\0');
    mxGetString(input, whole.data(), whole.size());
    std::strncpy(text, whole.data(), buffer_size - 1);
    text[buffer_size - 1] = '\0';
}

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
    copy_text(prhs[0], file_name);
    copy_text(prhs[1], text);

    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(file_name, "r"));
    if (!file) mexErrMsgTxt("Data file not found.");
    const long position = first_line_with(file.get(), text);
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    *mxGetPr(plhs[0]) = static_cast<double>(position);
}
