#pragma once
// The calling thread's caches of the candidate check, cleared at once: the
// next check on this thread takes every full path, as a new thread would.
// For tests and benchmarks; nothing in the core calls it.

namespace persist {

void clear_thread_caches();

}  // namespace persist
