#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "mex/mex.hpp"

namespace {

// Thrown by mexErrMsgTxt and caught by the host: it unwinds the plug-in's call.
struct CallEnded {
    std::string message;
};

// The arrays the plug-in created during the current call.
std::vector<std::unique_ptr<mxArray>>& call_arena() {
    static std::vector<std::unique_ptr<mxArray>> arena;
    return arena;
}

}  // namespace

// The interface calls below have C linkage through their declarations in mex.h, so a plug-in that
// imports them by their plain names finds them in this library, which the test programs link.

void mexErrMsgTxt(const char* message) { throw CallEnded{message == nullptr ? "" : message}; }

bool mxIsChar(const mxArray* array) { return array != nullptr && array->kind == mxArray::Kind::character; }

int mxGetString(const mxArray* array, char* buffer, mwSize size) {
    if (buffer == nullptr || size == 0) return 1;
    buffer[0] = '\0';
    if (array == nullptr || array->kind != mxArray::Kind::character) return 1;
    const std::size_t length = std::min(array->text.size(), size - 1);
    std::memcpy(buffer, array->text.data(), length);
    buffer[length] = '\0';
    return length == array->text.size() ? 0 : 1;
}

size_t mxGetNumberOfElements(const mxArray* array) {
    if (array == nullptr) return 0;
    return array->kind == mxArray::Kind::character ? array->text.size() : array->rows * array->columns;
}

mxArray* mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity /*complexity*/) {
    auto array = std::make_unique<mxArray>();
    array->rows = rows;
    array->columns = columns;
    array->values.assign(rows * columns, 0.0);
    call_arena().push_back(std::move(array));
    return call_arena().back().get();
}

double* mxGetPr(const mxArray* array) {
    if (array == nullptr || array->kind != mxArray::Kind::real_double) return nullptr;
    return const_cast<double*>(array->values.data());
}

namespace mex {

// The plug-in's imports of the interface are bound, as in MATLAB and Octave, to the host's global
// symbols: here those of this library, loaded with the test program.
Plugin::Plugin(const std::string& path) : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) throw std::runtime_error("cannot load the plug-in " + path + ": " + dlerror());
    gateway_ = reinterpret_cast<Gateway>(dlsym(library_, "mexFunction"));
    version_query_ = reinterpret_cast<VersionQuery>(dlsym(library_, "mexVersion"));
    if (gateway_ == nullptr || version_query_ == nullptr) {
        dlclose(library_);
        throw std::runtime_error(path + " is no plug-in: it lacks mexFunction or mexVersion");
    }
}

Plugin::~Plugin() { dlclose(library_); }

std::string Plugin::version() const { return version_query_(); }

CallResult Plugin::call(int nlhs, const std::vector<mxArray>& inputs) const {
    std::vector<const mxArray*> prhs;
    for (const mxArray& input : inputs) prhs.push_back(&input);
    // MATLAB always offers room for one output, even when none is asked for.
    std::vector<mxArray*> plhs(std::max(nlhs, 1), nullptr);
    CallResult result;
    call_arena().clear();
    try {
        gateway_(nlhs, plhs.data(), static_cast<int>(prhs.size()), prhs.data());
        for (const mxArray* output : plhs) {
            result.outputs.push_back(output == nullptr ? std::nullopt : std::optional<mxArray>(*output));
        }
    } catch (const CallEnded& ended) {
        result.error = ended.message;
    }
    call_arena().clear();
    return result;
}

mxArray character_array(const std::string& text) {
    mxArray array;
    array.kind = mxArray::Kind::character;
    array.text = text;
    array.rows = 1;
    array.columns = text.size();
    return array;
}

mxArray scalar(double value) {
    mxArray array;
    array.rows = 1;
    array.columns = 1;
    array.values = {value};
    return array;
}

}  // namespace mex
