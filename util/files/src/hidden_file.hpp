#pragma once

#include <sys/types.h>

#include <string>

// The new file that a result is written to before it takes the target's name.

namespace util::detail {

// Creates a new file under an unused hidden name (".sas-new-" and six letters or digits) in the
// folder of `target`, open for reading and writing (a name that refuses the rename takes the
// contents read back from it), with `mode` handed to the system as any program hands it, so
// that the process's umask or the folder's default ACL applies. Never opens a file or follows
// a link that was there. The descriptor (close-on-exec), or -1 with errno set; `name` receives
// the file's name.
int create_hidden_file(const std::string& target, mode_t mode, std::string& name);

}  // namespace util::detail
