#pragma once
// Large buffers: asking the system to back them with huge pages, so that filling them for the first time
// costs a page fault per 2 MB rather than per 4 KB (on some machines a fault is dear).
#include <cstddef>

// Advises huge pages for the whole 2 MB blocks inside [data, data + bytes); call before the first write.
// Does nothing for small buffers or where the system has no such advice.
void adviseHugePages(void* data, std::size_t bytes);
