#pragma once

#include "format_list.hpp"

// The walk of a format list shared by the record writer and the record reader.

namespace util {

// The writer or reader driven by walk_format(). Each callback returns a status; a nonzero
// one stops the walk and is passed on.
class FormatVisitor {
public:
    virtual ~FormatVisitor() = default;
    // Whether a value (or variable) is left for the next data descriptor.
    virtual bool values_left() const = 0;
    // One repetition of a data descriptor, taking the next value.
    virtual int data_field(const FormatItem& item) = 0;
    // One repetition of a literal, position or control item.
    virtual int control(const FormatItem& item) = 0;
    // Ends the current record when the list is used up and values remain.
    virtual int next_record() = 0;
};

// Takes the items from left to right, repeats and groups included. When no value is left,
// the walk stops at the next data descriptor or at the closing parenthesis; when the list
// is used up and values remain, a new record begins and the walk resumes at the list's
// reversion point. The caller ends the last record.
int walk_format(const FormatList& list, FormatVisitor& visitor);

}  // namespace util
