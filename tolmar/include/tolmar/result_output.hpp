#pragma once

// Where tolmar writes its results: standard output, or the result file named by -o. A result file
// is written under a new name in its folder and moved over its own name only when the run is
// complete, so that a reader of that name sees the old file or the whole new one, never a mixture
// of two runs nor the half of a failed one; a symbolic link at the name is replaced, not written
// through. A name that leads to no file to replace, a device, a pipe or a descriptor of the
// process (/dev/null, /dev/stdout), is written in place, as a device or a redirection needs.
//
// A FIFO is opened only once the run is known to give a table: what is written before that is
// held in memory. A run that gives none writes nothing there and never waits for the reader of
// the FIFO, which opening it for writing would do. A device (a terminal, /dev/null) takes the
// records as they come, the header first.

#include <cstdio>
#include <memory>
#include <string>

#include "util/safe_output.hpp"

namespace tolmar {

class ResultOutput {
public:
    // Standard output for an empty name, else the result file. Throws FatalError with the name and
    // the cause (the file or the folder that keeps it from being written) when it cannot be.
    explicit ResultOutput(const std::string& file_name);
    // An output given up before release() tells the reader waiting at a FIFO that its input ended,
    // without waiting for one that is not there.
    ~ResultOutput();
    ResultOutput(const ResultOutput&) = delete;
    ResultOutput& operator=(const ResultOutput&) = delete;

    std::FILE* stream() const;
    // Throws FatalError when what was written so far has not reached the stream (a full disk, a
    // closed pipe): results that never arrived must not end with status 0.
    void check_written() const;
    // The run gives a table: a FIFO is opened and takes what was held for it, and what follows as
    // it comes. Throws FatalError when it cannot be opened or written.
    void release();
    // Completes the results (releasing them first): a new result file takes the place of the old
    // one. Throws FatalError when that fails, the old file then left as it was. An output
    // destroyed unfinished leaves the old file as it was too.
    void finish();

private:
    struct HeldRecords;

    // Takes the result file, or throws FatalError with the cause that keeps it from being written.
    void open_result_file(std::unique_ptr<util::ReplacementFile> file);

    std::string file_name_;
    std::string name_;  // the name used in messages
    std::unique_ptr<HeldRecords> held_;  // for a FIFO until release()
    std::unique_ptr<util::ReplacementFile> replacement_;  // none for standard output
};

}  // namespace tolmar
