#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

enum class Copied { whole, cut, with_nul };

// Copies the text of a character array into the buffer, cut to its first 199 characters, and tells
// whether it was cut or held a NUL (which would end it early). The whole text is fetched first
// because a host may copy nothing when it does not fit (GNU Octave does so).
// Nothing allocated here outlives the call, so an error that the host ends by unwinding or by
// jumping out of the plug-in leaves nothing behind.
Copied copy_text(const mxArray* input, char (&text)[buffer_size]) {
    const std::size_t length = mxGetNumberOfElements(input);
    std::vector<char> whole(std::max<std::size_t>(length + 1, buffer_size), '\0');
    const bool fetched = mxGetString(input, whole.data(), whole.size()) == 0;
    std::strncpy(text, whole.data(), buffer_size - 1);
    text[buffer_size - 1] = '\0';
    if (fetched && std::strlen(whole.data()) != length) return Copied::with_nul;
    return std::strlen(whole.data()) < buffer_size ? Copied::whole : Copied::cut;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a readable regular file, or gives null. A FIFO, a directory or a device is no data file:
// one could block the call or never end it. The open does not wait for a FIFO's writer.
OwnedFile open_regular_file(const char* name) {
    const int descriptor = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    OwnedFile file(::fdopen(descriptor, "r"));
    if (!file) ::close(descriptor);
    return file;
}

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
    // Both inputs are texts. A number or a cell in their place is a call of the wrong form: read as
    // text it would be empty, a false match at 0 or a file that is not found.
    if (nrhs != 2 || !mxIsChar(prhs[0]) || !mxIsChar(prhs[1]))
        mexErrMsgTxt("Syntax: <filepos>=quarn(<filename>,<search string>)");
    char file_name[buffer_size];
    char text[buffer_size];
    // A cut file name could name another file that exists.
    switch (copy_text(prhs[0], file_name)) {
        case Copied::cut: mexErrMsgTxt("File name longer than 199 characters."); break;
        case Copied::with_nul: mexErrMsgTxt("File name holds a NUL character."); break;
        case Copied::whole: break;
    }
    copy_text(prhs[1], text);

    long position = -1;
    bool read_failed = false;
    {
        const OwnedFile file = open_regular_file(file_name);
        if (!file) mexErrMsgTxt("Data file not found.");
        position = first_line_with(file.get(), text);
        // A read that failed half-way has not searched the file: that is no "not found".
        read_failed = std::ferror(file.get()) != 0;
    }
    if (read_failed) mexErrMsgTxt("Data file not found.");
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    *mxGetPr(plhs[0]) = static_cast<double>(position);
}
