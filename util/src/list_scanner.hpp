#pragma once

#include <cstddef>
#include <string>

#include "record_io.hpp"

// Splits list-directed input into values, over as many records as needed.

namespace util {

struct ListEntry {
    enum class Kind { value, null, slash };
    Kind kind = Kind::null;
    std::string text;     // the value's characters, quotes removed
    bool quoted = false;  // a quoted text, which only a text variable takes
};

class ListScanner {
public:
    explicit ListScanner(RecordSource& source) : source_(source) {}

    // Reads the first record: a read always starts at a new record.
    int start();
    // The entry for item `item` (1-based, for messages): a value, a null value (leave the
    // variable as it is) or the "/" that ends the read.
    int next(ListEntry& entry, std::size_t item);

private:
    RecordSource& source_;
    std::string record_;
    std::size_t position_ = 0;
    // Set after a value: the comma that follows it is its separator, not a null value.
    bool comma_expected_ = false;
    // Copies of an "r*v" or "r*" still to hand out.
    std::size_t repeats_left_ = 0;
    ListEntry repeated_;

    int scan_value(ListEntry& entry, std::size_t item);
};

}  // namespace util
