#pragma once
// Writes a whole file so that a reader finds either the complete old content
// or the complete new content, even when the process dies during the write
// or other writers, in this process or another, write the same file: the
// bytes go to a temporary file of the writer's own in the same folder
// ("<path>.<process>.<n>.tmp") in one write, are flushed to the disk and the
// temporary file is renamed over the old one.
#include <sys/stat.h>

#include <string>

namespace Tesmi {

// True when the new content is in place. On failure the old file is
// untouched and the temporary file is removed. Temporary files of the same
// path left by a dead process are removed at the process's first write of
// the path. `written`, when given,
// receives the status of the file written (now under `path`).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, struct stat* written = nullptr);

// Removes the temporary files that writers of `path` left behind when their
// process died during a write. A temporary file of a process still running,
// this one included, is left alone: it may be in the middle of its write.
void RemoveStaleTemporaries(const std::string& path);

// The same for the temporary files of every file in `folder` (a path ending
// in "/", or "" for the current folder).
void RemoveStaleTemporariesIn(const std::string& folder);

// Tests only: called with a running step number before each piece of work
// (opening, every block of bytes, the flush, the rename), so that a test can
// stop the process at a chosen point. While a hook is set the bytes are
// written in blocks of 512, each a step. Null (the default) calls nothing.
using AtomicWriteHook = void (*)(int step);
void SetAtomicWriteHook(AtomicWriteHook hook);

// Tests only: the step with this number fails as a failed write would;
// -1 (the default) fails none.
void SetAtomicWriteFailure(int step);

// Tests only: how many writes of files of that name (a path, or a name that
// ends a written path after a "/") this process completed.
int CompletedAtomicWrites(const std::string& fileName);

}  // namespace Tesmi
