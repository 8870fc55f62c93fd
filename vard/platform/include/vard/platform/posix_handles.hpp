#pragma once

#include <spawn.h>

// The owner of the file actions used to start programs: it releases them at the end of its
// scope (util/file_descriptor.hpp owns the descriptors).

namespace vard {

// The file actions of one posix_spawn call.
class SpawnFileActions {
public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace vard
