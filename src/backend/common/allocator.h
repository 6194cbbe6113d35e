#pragma once

namespace quorvel {

// Tunes the C allocator for this program's work, once at start: requests (PDF drawing above
// all) free and allocate the same few megabytes again and again, and giving them back to the
// system after each one costs page faults and TLB flushes every time. Up to 64 MiB of freed
// memory is kept for reuse; blocks of 8 MiB or more still go to and from the system directly.
void tune_allocator();

}  // namespace quorvel
