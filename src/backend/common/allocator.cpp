/*
 * Sets glibc's trim threshold to 64 MiB and its mmap threshold to 8 MiB.
 */
#include "common/allocator.h"

#include <malloc.h>

namespace quorvel {

void tune_allocator() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
}

}  // namespace quorvel
