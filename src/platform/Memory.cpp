/*
 * Shrinks a buffer inward to whole 2 MB blocks and gives the kernel huge-page advice for those
 * blocks alone.
 */
#include "platform/Memory.h"

#include <cstdint>
#include <sys/mman.h>

void adviseHugePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = 2u << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Example: a 5 MB buffer at 0x1F0000 gives first 0x200000 and last 0x600000, so two whole
    // blocks are advised.
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
    if (data != nullptr && last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first,
                  MADV_HUGEPAGE); // advice only: a refusal changes nothing
    }
#else
    (void)data;
    (void)bytes;
#endif
}
