/*
 * Drives a FormatVisitor through a parsed format list. Walk::items repeats each item and recurses
 * into groups; one() passes data descriptors to data_field while values remain and all other items
 * to control, keeping the last status and whether a value was taken. walk_format walks the whole
 * list once; then, while values remain, it starts a new record with next_record and walks again
 * from the reversion point.
 */
#include "format_walk.hpp"

#include <span>

#include "record_status.hpp"

namespace util {

namespace {

// values_done stops at a data descriptor that has no value left; failed carries the visitor's
// nonzero status.
enum class Flow { go_on, values_done, failed };

class Walk {
public:
    explicit Walk(FormatVisitor& visitor) : visitor_(visitor) {}

    Flow items(std::span<const FormatItem> items) {
        for (const FormatItem& item : items) {
            for (int r = 0; r < item.repeat; ++r) {
                const Flow flow = one(item);
                if (flow != Flow::go_on) return flow;
            }
        }
        return Flow::go_on;
    }

    // Whether a data descriptor took a value since the last call.
    bool took_value() {
        // Resetting the flag makes each pass answer only for itself.
        const bool took = took_value_;
        took_value_ = false;
        return took;
    }

    int status() const { return status_; }

private:
    FormatVisitor& visitor_;
    int status_ = 0;
    bool took_value_ = false;

    Flow one(const FormatItem& item) {
        if (item.kind == Descriptor::group) return items(item.group);
        if (is_data_descriptor(item.kind)) {
            if (!visitor_.values_left()) return Flow::values_done;
            took_value_ = true;
            status_ = visitor_.data_field(item);
        } else {
            status_ = visitor_.control(item);
        }
        return status_ == 0 ? Flow::go_on : Flow::failed;
    }
};

}  // namespace

int walk_format(const FormatList& list, FormatVisitor& visitor) {
    Walk walk(visitor);
    Flow flow = walk.items(list.items);
    const std::span<const FormatItem> reversion =
        std::span<const FormatItem>(list.items).subspan(list.reversion_start);
    while (flow == Flow::go_on && visitor.values_left()) {
        // A pass that took no value would repeat forever.
        if (!walk.took_value()) {
            return record_status::fail(
                record_status::bad_format,
                "Format list has no data descriptor for the remaining values");
        }
        if (const int status = visitor.next_record()) return status;
        flow = walk.items(reversion);
    }
    return flow == Flow::failed ? walk.status() : 0;
}

}  // namespace util
