#pragma once

namespace core {

// Large pixel buffers (frame buffers, decoded pictures) then come from the heap, whose first stretch is
// backed by transparent huge pages where the system allows: one page fault per 2 MB touched instead of one
// per 4 KB. Call it first thing in main, before the first large buffer. Does nothing under a malloc that is
// not glibc's.
void preferHugePagesForLargeBuffers();

} // namespace core
